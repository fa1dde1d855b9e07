#include <gtest/gtest.h>

#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, TheSpaIsPlayedByPulsingTheNeedleIntoTheGreen) {
    Play("Spa_Day");
    PlaySpa();
    EXPECT_TRUE(Finished());
}

TEST_F(SkinLevelTest, BrowsThenAMaskThatShowsOnlyWhileTheSpaRuns) {
    Play("Brow_Spa");
    EXPECT_FALSE(client->DirtHair->activeInHierarchy()) << "the mask waits for its task";
    PlayPluck();
    ASSERT_TRUE(TaskDone());
    AtTask(TaskType::Spa);
    PlaySpa();
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test
