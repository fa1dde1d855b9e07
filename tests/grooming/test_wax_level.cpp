/*
 * Each test plays one wax level through the shared fixture's gestures and expects it to finish:
 * back and chest by strip, brows by plucking.
 */
#include <gtest/gtest.h>

#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, ABackIsWaxedAndTheStripPulledOffInFourSwipes) {
    Play("Back_Wax");
    PlayWaxStrip();
    EXPECT_TRUE(Finished());
}

TEST_F(SkinLevelTest, AChestIsWaxedTheSameWay) {
    Play("Chest_Wax");
    PlayWaxStrip();
    EXPECT_TRUE(Finished());
}

TEST_F(SkinLevelTest, TwoBrowHairsArePluckedWithTheTweezers) {
    Play("Brow_Wax");
    PlayPluck();
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test
