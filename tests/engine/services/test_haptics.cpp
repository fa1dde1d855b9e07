/*
 * Plays haptic patterns and compares three records of them: the list in memory, the running counts
 * and the haptics.jsonl file, which gains one line for each accepted play. The list is bounded,
 * while the counts and the file are complete.
 */
#include <gtest/gtest.h>

#include "engine/services/haptics.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

using HapticsTest = ServiceTest;

TEST_F(HapticsTest, EveryPatternIsRecordedWithItsTimeAndFrame) {
    const std::pair<HapticPattern, const char*> patterns[] = {
        {HapticPattern::Selection, "selection"},      {HapticPattern::Success, "success"},
        {HapticPattern::Warning, "warning"},          {HapticPattern::Failure, "failure"},
        {HapticPattern::LightImpact, "light_impact"}, {HapticPattern::MediumImpact, "medium_impact"},
        {HapticPattern::HeavyImpact, "heavy_impact"}, {HapticPattern::Default, "default"},
        {HapticPattern::Vibrate, "vibrate"},
    };
    Haptics& haptics = world->GetSystem<Haptics>();
    for (auto [pattern, name] : patterns) {
        // Ticking before each play puts pattern i on frame i + 1, so the first is on frame 1 at
        // one kStep; the loop below depends on this.
        Tick();
        EXPECT_TRUE(haptics.Play(pattern));
    }
    // A repeat of one pattern separates its own count, 2, from the total, 9 + 1 = 10.
    haptics.Play(HapticPattern::MediumImpact);
    ASSERT_EQ(haptics.Played().size(), std::size(patterns) + 1);
    const auto lines = ReadJsonLines("haptics.jsonl");
    ASSERT_EQ(lines.size(), std::size(patterns) + 1);
    for (size_t i = 0; i < std::size(patterns); ++i) {
        SCOPED_TRACE(patterns[i].second);
        EXPECT_EQ(haptics.Played()[i].pattern, patterns[i].first);
        EXPECT_EQ(haptics.Played()[i].frame, static_cast<int64_t>(i + 1));
        EXPECT_NEAR(haptics.Played()[i].time, static_cast<double>(i + 1) * kStep, 1e-6);
        EXPECT_STREQ(Haptics::Name(patterns[i].first), patterns[i].second);
        EXPECT_EQ(lines[i]["pattern"], patterns[i].second);
        EXPECT_EQ(lines[i]["frame"], i + 1);
    }
    EXPECT_EQ(haptics.Count(HapticPattern::MediumImpact), 2);
    EXPECT_EQ(haptics.TotalCount(), 10);

    // On an unsupported device Play returns false and the refused play is not counted.
    ServiceSettings::Set("haptics", "supported", false);
    EXPECT_FALSE(haptics.Play(HapticPattern::HeavyImpact));
    EXPECT_EQ(haptics.TotalCount(), 10);
}

TEST_F(HapticsTest, PerFramePulsesKeepMemoryBoundedAndCountsWhole) {
    Haptics& haptics = world->GetSystem<Haptics>();
    // Enough plays to force trimming more than once. With a limit of 100 this would be 307 plays,
    // of which between 100 and 200 may remain in memory, while the total and the file must still
    // show 307.
    const int plays = static_cast<int>(Haptics::kMemoryLimit) * 3 + 7;
    for (int i = 0; i < plays; ++i) haptics.Play(HapticPattern::MediumImpact);
    EXPECT_GE(haptics.Played().size(), Haptics::kMemoryLimit);
    EXPECT_LE(haptics.Played().size(), 2 * Haptics::kMemoryLimit);
    EXPECT_EQ(haptics.TotalCount(), plays);
    EXPECT_EQ(ReadJsonLines("haptics.jsonl").size(), static_cast<size_t>(plays))
        << "the file keeps every play";
}

}  // namespace
}  // namespace snip::test
