/*
 * Drives the local notification system through a world's frames and checks what it holds in memory
 * against what it writes to notifications.json. The tests schedule the same Reminder() with
 * different delays, step time with Tick or AdvanceSeconds, then read Pending, Shown, Records or
 * the file. Replacing the world plays a restart: the next World picks up the record left on disk,
 * so a planted file has to be written before that world is made. The restart tests cover
 * carried-over entries, records that cannot be used, and ids at the top of their range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "engine/services/local_notifications.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

LocalNotification Reminder() {
    LocalNotification n;
    n.title = "Snipwell";
    n.text = "Clients are waiting ! Get back and make it a 5 Star Salon";
    // Each channel given as 1 here is expected in the file as 255.
    n.color = Color(1, 1, 1, 1);
    n.smallIcon = "notification_icon";
    n.largeIcon = "notification_icon";
    return n;
}

class NotificationsTest : public ServiceTest {
  protected:
    // Looked up through the world at each call because tests replace the world; a reference kept
    // across world.reset() would dangle.
    LocalNotifications& Notifications() { return world->GetSystem<LocalNotifications>(); }
};

TEST_F(NotificationsTest, AScheduledNotificationShowsWhenItsDelayHasPassed) {
    // One frame passes before scheduling, so the delay counts from 1/60 s and not from zero. The
    // expected shownAt below adds that frame.
    Tick();
    const int id = Notifications().ScheduleNotification(Reminder(), 1500);
    // Zero is what a refused call returns, so an accepted id has to be above it.
    EXPECT_GT(id, 0);
    ASSERT_EQ(Notifications().Pending().size(), 1u);
    auto onDisk = ReadJson("notifications.json");
    ASSERT_EQ(onDisk["pending"].size(), 1u);
    EXPECT_EQ(onDisk["pending"][0]["title"], "Snipwell");
    EXPECT_EQ(onDisk["pending"][0]["color"], nlohmann::json({255, 255, 255, 255}));
    EXPECT_EQ(onDisk["pending"][0]["delayMilliseconds"], 1500);

    // 1.45 s is 50 ms short of the 1500 ms delay; the next 0.1 s brings the total to 1.55 s and
    // past it.
    AdvanceSeconds(1.45);
    EXPECT_TRUE(Notifications().Shown().empty());
    AdvanceSeconds(0.1);
    ASSERT_EQ(Notifications().Shown().size(), 1u);
    EXPECT_TRUE(Notifications().Pending().empty());
    const ShownNotification& shown = Notifications().Shown()[0];
    EXPECT_EQ(shown.id, id);
    EXPECT_EQ(shown.content.text, Reminder().text);
    EXPECT_EQ(shown.content.smallIcon, "notification_icon");
    EXPECT_EQ(shown.content.largeIcon, "notification_icon");
    // Scheduled at 1/60 s plus 1.5 s gives about 1.517 s. Notifications show on a frame, so the
    // time may be off by up to one frame, and 1e-9 absorbs rounding.
    EXPECT_NEAR(shown.shownAt, 1.0 / 60.0 + 1.5, 1.0 / 60.0 + 1e-9);
    onDisk = ReadJson("notifications.json");
    EXPECT_TRUE(onDisk["pending"].empty());
    EXPECT_EQ(onDisk["shown"][0]["text"], Reminder().text);

    // Game time paused: the device's clock goes on.
    world->SetTimeScale(0.0f);
    Notifications().ScheduleNotification(Reminder(), 100);
    // At 1/60 s a frame, seven frames make about 117 ms, just past the 100 ms delay. With the time
    // scale at zero, a delay counted in game time would never run out.
    world->StepFrames(7, kStep);
    EXPECT_EQ(Notifications().Shown().size(), 2u);
}

TEST_F(NotificationsTest, CancelAndClearAndRefusal) {
    Notifications().ScheduleNotification(Reminder(), 0);
    Tick();
    Notifications().ScheduleNotification(Reminder(), 60000);
    // A negative delay is accepted with a warning and treated as already due. After the next Tick
    // the shown list holds this one and the zero-delay one, while the 60000 ms one still waits.
    Notifications().ScheduleNotification(Reminder(), -5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative delay"));
    Tick();
    EXPECT_EQ(Notifications().Shown().size(), 2u) << "a negative delay shows at once";

    Notifications().CancelAllNotifications();
    // 61 s passes the 60 s at which the cancelled notification was due, so an unchanged count of
    // two shows that it was really dropped.
    AdvanceSeconds(61.0);
    EXPECT_TRUE(Notifications().Pending().empty());
    EXPECT_EQ(Notifications().Shown().size(), 2u) << "cancelling leaves shown ones";
    Notifications().ClearShownNotifications();
    EXPECT_TRUE(Notifications().Shown().empty());
    const auto onDisk = ReadJson("notifications.json");
    EXPECT_TRUE(onDisk["pending"].empty() && onDisk["shown"].empty());

    // The permission is changed while the system is already running, so it has to be looked up
    // when scheduling. A refusal returns 0 and adds nothing to the pending list.
    ServiceSettings::Set("notifications", "permission", false);
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 0);
    EXPECT_TRUE(Notifications().Pending().empty());

    std::vector<std::string> what;
    for (const auto& r : Notifications().Records()) what.push_back(r.what);
    // The third "scheduled" is the negative delay, which counts as a normal schedule. The call
    // without permission leaves "refused" in place of "scheduled", so the history also shows
    // attempts that had no effect.
    EXPECT_EQ(what, (std::vector<std::string>{"scheduled", "shown", "scheduled", "scheduled", "shown",
                                              "cancelled_all", "cleared_shown", "refused"}));
}

// The reminder as the game sets it: scheduled when the game shuts down.
class ReminderOnShutdown : public Behaviour {
  public:
    // Runs while the world is being torn down, so the notification system must still accept and
    // save a schedule at that point. The delay of 86400000 ms is 24 hours.
    void OnDestroy() override {
        LocalNotifications::DefaultInstance().ScheduleNotification(Reminder(), 86400000);
    }
};

TEST_F(NotificationsTest, PendingNotificationsOutliveTheRunOnDisk) {
    Make("reminder")->AddComponent<ReminderOnShutdown>();
    Tick();
    world.reset();  // the game shuts down
    // No world is alive here, so the file must already be complete when the teardown ends.
    auto onDisk = ReadJson("notifications.json");
    ASSERT_EQ(onDisk["pending"].size(), 1u);
    EXPECT_EQ(onDisk["pending"][0]["delayMilliseconds"], 86400000);
    const int firstId = onDisk["pending"][0]["id"];

    world = std::make_unique<World>();
    ASSERT_EQ(Notifications().Pending().size(), 1u) << "the next start still sees the reminder";
    EXPECT_TRUE(Notifications().Pending()[0].fromPreviousRun);
    EXPECT_EQ(Notifications().Pending()[0].content.title, "Snipwell");
    AdvanceSeconds(2.0);
    EXPECT_TRUE(Notifications().Shown().empty()) << "an earlier run's notification never fires here";
    Notifications().CancelAllNotifications();
    // Cancelling has emptied the pending list, yet the next id must still be larger than the
    // earlier one: emptying the list may not restart the numbering.
    EXPECT_GT(Notifications().ScheduleNotification(Reminder(), 10), firstId) << "ids stay unique across runs";
}

TEST_F(NotificationsTest, EachDamagedRecordIsKeptAsideUnderItsOwnName) {
    // Two damaged records in a row, the second within the same second: neither copy may replace
    // the other.
    const std::string damaged[] = {"{\"pending\": [", R"({"pending": [{"id": "seven"}]})"};
    std::filesystem::create_directories(dataDir);
    for (const std::string& text : damaged) {
        // The old world goes before the file is planted, so nothing it might write on its way out
        // can replace the damaged text.
        world.reset();  // a run ends and the next one starts
        std::ofstream(dataDir / "notifications.json") << text;
        world = std::make_unique<World>();
        EXPECT_TRUE(Notifications().Pending().empty());
        EXPECT_FALSE(std::filesystem::exists(dataDir / "notifications.json"));
    }
    std::vector<std::string> aside;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("notifications.json.damaged-", 0) == 0)
            aside.push_back(e.path().filename().string());
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 2u);
    // If both copies fall in the same second, the one whose name is the bare stamp sorts before a
    // longer name that begins with it, so aside[0] has the plain form. The literal serves only for
    // its length.
    EXPECT_EQ(aside[0].size(), std::string("notifications.json.damaged-20261222T231500").size()) << aside[0];
    std::vector<std::string> kept = {ReadText(aside[0]), ReadText(aside[1])};
    // Both sides are sorted because the order of the file names need not be the order in which the
    // records were damaged.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected(std::begin(damaged), std::end(damaged));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << "each copy holds the record it was made from";
    for (const std::string& name : aside)
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside as " + name));
}

TEST_F(NotificationsTest, RecordsWithNumbersThisFileNeverWritesAreKeptAside) {
    // 1e400 does not fit a double at all, while 1e300 does but is no possible id. 2147483648 is
    // one more than a signed 32-bit int can hold.
    const std::string damaged[] = {
        // The JSON library's range error, and numbers this file never writes.
        R"({"pending": [{"id": 1e400}]})",
        R"({"pending": [{"id": 1e300}]})",
        R"({"shown": [{"id": -4}]})",
        R"({"pending": [{"id": 3, "delayMilliseconds": 2.5}]})",
        R"({"nextId": 2147483648})",
        // Entries without their id: kept, they would be written back as id 0 and refused next time.
        R"({"pending": [{}]})",
        R"({"shown": [{"title": "Hi"}]})",
    };
    auto asideCopies = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("notifications.json.damaged-", 0) == 0) found.push_back(e.path());
        return found;
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        log.Clear();
        world.reset();
        std::filesystem::create_directories(dataDir);
        // Copies from earlier rounds are removed so that the count of one below belongs to this
        // text. The paths are collected first, so nothing is deleted while the directory is being
        // walked.
        for (const auto& old : asideCopies()) std::filesystem::remove(old);
        std::ofstream(dataDir / "notifications.json") << text;
        world = std::make_unique<World>();
        EXPECT_TRUE(Notifications().Pending().empty());
        EXPECT_TRUE(Notifications().Shown().empty());
        EXPECT_EQ(asideCopies().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside as notifications.json.damaged-"));
        // Nothing of a refused record survives, its ids included, so numbering starts at 1. Had
        // the entry with id 3 been taken in, for instance, the next id would have to avoid it.
        EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 1);
    }
}

TEST_F(NotificationsTest, IdsAtTheTopOfTheRangeStartAgainAtOneSkippingListedOnes) {
    std::filesystem::create_directories(dataDir);
    // The next id and a pending entry both hold 2147483647, the top of a signed 32-bit int. That
    // id is taken, so numbering wraps to 1, finds it held by the shown entry and gives 2.
    std::ofstream(dataDir / "notifications.json")
        << R"({"nextId": 2147483647, "pending": [{"id": 2147483647, "title": "old"}], "shown": [{"id": 1}]})";
    world = std::make_unique<World>();
    ASSERT_EQ(Notifications().Pending().size(), 1u);
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 2)
        << "past the top, and 1 is still listed";
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 3);

    Notifications().CancelAllNotifications();
    Notifications().ClearShownNotifications();
    // This file lists no entries, so no id is taken: the calls below give 2147483646, then the top
    // value, then 1.
    std::ofstream(dataDir / "notifications.json") << R"({"nextId": 2147483646})";
    world = std::make_unique<World>();
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 2147483646);
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 2147483647);
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 1);
    // The counter is saved already wrapped: after handing out 1 it stands at 2, not at a value
    // past the range that the next start would refuse.
    EXPECT_EQ(ReadJson("notifications.json")["nextId"], 2);
}

}  // namespace
}  // namespace snip::test
