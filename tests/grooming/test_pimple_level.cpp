/*
 * Plays two skin levels through the fixture's scripted moves; in the longer one each task must be
 * done before the next is checked and played.
 */
#include <gtest/gtest.h>

#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, EveryPimpleIsLockedOnSqueezedAndPoppedInTurn) {
    Play("Teen_Spots");
    EXPECT_EQ(client->Pimple.size(), 3u);
    PlayPimples();
    EXPECT_TRUE(Finished(8.0));
    // The count must reach the 3 pimples found at the start.
    EXPECT_EQ(client->pimpleCount, 3);
}

TEST_F(SkinLevelTest, ABackIsWaxedCleanOfSpotsAndTreatedInOneVisit) {
    Play("Back_Triple");
    PlayWaxStrip();
    ASSERT_TRUE(TaskDone());
    AtTask(TaskType::Pimple);
    PlayPimples();
    ASSERT_TRUE(TaskDone(8.0));
    AtTask(TaskType::Spa);
    PlaySpa();
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test
