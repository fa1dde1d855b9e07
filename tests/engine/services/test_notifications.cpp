#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/services/cloud_messaging.h"
#include "engine/services/haptics.h"
#include "engine/services/local_notifications.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

LocalNotification Reminder() {
    LocalNotification n;
    n.title = "Snipwell";
    n.text = "Clients are waiting ! Get back and make it a 5 Star Salon";
    n.color = Color(1, 1, 1, 1);
    n.smallIcon = "notification_icon";
    n.largeIcon = "notification_icon";
    return n;
}

class NotificationsTest : public ServiceTest {
protected:
    LocalNotifications& Notifications() { return world->GetSystem<LocalNotifications>(); }
};

TEST_F(NotificationsTest, AScheduledNotificationShowsWhenItsDelayHasPassed) {
    Tick();
    const int id = Notifications().ScheduleNotification(Reminder(), 1500);
    EXPECT_GT(id, 0);
    ASSERT_EQ(Notifications().Pending().size(), 1u);
    auto onDisk = ReadJson("notifications.json");
    ASSERT_EQ(onDisk["pending"].size(), 1u);
    EXPECT_EQ(onDisk["pending"][0]["title"], "Snipwell");
    EXPECT_EQ(onDisk["pending"][0]["color"], nlohmann::json({255, 255, 255, 255}));
    EXPECT_EQ(onDisk["pending"][0]["delayMilliseconds"], 1500);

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
    EXPECT_NEAR(shown.shownAt, 1.0 / 60.0 + 1.5, 1.0 / 60.0 + 1e-9);
    onDisk = ReadJson("notifications.json");
    EXPECT_TRUE(onDisk["pending"].empty());
    EXPECT_EQ(onDisk["shown"][0]["text"], Reminder().text);

    // Game time paused: the device's clock goes on.
    world->SetTimeScale(0.0f);
    Notifications().ScheduleNotification(Reminder(), 100);
    world->StepFrames(7, kStep);
    EXPECT_EQ(Notifications().Shown().size(), 2u);
}

TEST_F(NotificationsTest, CancelAndClearAndRefusal) {
    Notifications().ScheduleNotification(Reminder(), 0);
    Tick();
    Notifications().ScheduleNotification(Reminder(), 60000);
    Notifications().ScheduleNotification(Reminder(), -5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative delay"));
    Tick();
    EXPECT_EQ(Notifications().Shown().size(), 2u) << "a negative delay shows at once";

    Notifications().CancelAllNotifications();
    AdvanceSeconds(61.0);
    EXPECT_TRUE(Notifications().Pending().empty());
    EXPECT_EQ(Notifications().Shown().size(), 2u) << "cancelling leaves shown ones";
    Notifications().ClearShownNotifications();
    EXPECT_TRUE(Notifications().Shown().empty());
    const auto onDisk = ReadJson("notifications.json");
    EXPECT_TRUE(onDisk["pending"].empty() && onDisk["shown"].empty());

    ServiceSettings::Set("notifications", "permission", false);
    EXPECT_EQ(Notifications().ScheduleNotification(Reminder(), 10), 0);
    EXPECT_TRUE(Notifications().Pending().empty());

    std::vector<std::string> what;
    for (const auto& r : Notifications().Records()) what.push_back(r.what);
    EXPECT_EQ(what, (std::vector<std::string>{"scheduled", "shown", "scheduled", "scheduled", "shown", "cancelled_all",
                                              "cleared_shown", "refused"}));
}

// The reminder as the game sets it: scheduled when the game shuts down.
class ReminderOnShutdown : public Behaviour {
public:
    void OnDestroy() override { LocalNotifications::DefaultInstance().ScheduleNotification(Reminder(), 86400000); }
};

TEST_F(NotificationsTest, PendingNotificationsOutliveTheRunOnDisk) {
    Make("reminder")->AddComponent<ReminderOnShutdown>();
    Tick();
    world.reset();  // the game shuts down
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
    EXPECT_GT(Notifications().ScheduleNotification(Reminder(), 10), firstId) << "ids stay unique across runs";
}

TEST_F(NotificationsTest, ADamagedRecordIsKeptAside) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "notifications.json") << R"({"pending": [{"id": "seven"}]})";
    EXPECT_TRUE(Notifications().Pending().empty());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "notifications.json.damaged"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside as notifications.json.damaged"));
}

class MessagingTest : public ServiceTest {
protected:
    static constexpr const char* kToken = "tok-3f9a-secret";
    CloudMessaging& Messaging() { return world->GetSystem<CloudMessaging>(); }
};

TEST_F(MessagingTest, TheTokenArrivesOnceAfterInitialisationAndIsNeverWritten) {
    ServiceSettings::Set("messaging", "token", kToken);
    ServiceSettings::Set("messaging", "token_delay_seconds", 0.5);
    std::vector<std::string> tokens;
    Messaging().TokenReceived.Add([&](const std::string& t) { tokens.push_back(t); });
    AdvanceSeconds(1.0);
    EXPECT_TRUE(tokens.empty()) << "nothing before Initialize";

    Messaging().Initialize();
    Messaging().Initialize();
    AdvanceSeconds(0.45);
    EXPECT_TRUE(tokens.empty());
    AdvanceSeconds(0.1);
    EXPECT_EQ(tokens, std::vector<std::string>{kToken});
    AdvanceSeconds(5.0);
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_TRUE(Messaging().TokenDelivered());
    EXPECT_EQ(log.Text().find(kToken), std::string::npos);
    EXPECT_EQ(ReadText("messaging.json").find(kToken), std::string::npos);
    EXPECT_EQ(ReadJson("messaging.json")["tokenDelivered"], true);
}

TEST_F(MessagingTest, WithoutATokenNoneArrives) {
    int tokens = 0;
    Messaging().TokenReceived.Add([&](const std::string&) { ++tokens; });
    Messaging().Initialize();
    AdvanceSeconds(1.0);
    EXPECT_EQ(tokens, 0);
    EXPECT_FALSE(Messaging().TokenDelivered());
}

TEST_F(MessagingTest, MessagesArriveOnTheMainThreadAndAreKept) {
    ServiceSettings::Set("messaging", "messages",
                         nlohmann::json::array({{{"after_seconds", 2.0}, {"title", "Hi"}, {"body", "Come back"}, {"data", {{"k", "v"}, {"n", 3}}}},
                                                "not a message"}));
    std::vector<CloudMessage> got;
    Messaging().MessageReceived.Add([&](const CloudMessage& m) { got.push_back(m); });
    Messaging().Receive({});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "before messaging was initialised"));
    Messaging().Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not an object; skipped"));

    CloudMessage pushed;
    pushed.title = "Now";
    Messaging().Receive(pushed);
    EXPECT_TRUE(got.empty()) << "delivered at the next dispatch, not inside the call";
    Tick();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].title, "Now");
    EXPECT_EQ(got[0].messageId, "m1");
    AdvanceSeconds(2.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].body, "Come back");
    EXPECT_EQ(got[1].data.at("k"), "v");
    EXPECT_EQ(got[1].data.at("n"), "3");
    EXPECT_EQ(Messaging().Received().size(), 2u);
    EXPECT_EQ(ReadJson("messaging.json")["messages"][1]["title"], "Hi");
}

TEST_F(MessagingTest, TopicSubscriptions) {
    Messaging().Initialize();
    std::vector<TaskResult> results;
    auto keep = [&](const TaskResult& r) { results.push_back(r); };
    Messaging().SubscribeAsync("Qorvel", keep);
    Messaging().SubscribeAsync("news.daily~1%", keep);
    Messaging().SubscribeAsync("bad topic!", keep);
    Messaging().SubscribeAsync("", keep);
    EXPECT_TRUE(results.empty());
    Tick();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].IsCompletedSuccessfully());
    EXPECT_TRUE(results[1].IsCompletedSuccessfully());
    EXPECT_TRUE(results[2].IsFaulted());
    EXPECT_TRUE(results[3].IsFaulted());
    EXPECT_EQ(Messaging().Topics(), (std::set<std::string>{"Qorvel", "news.daily~1%"}));
    Messaging().UnsubscribeAsync("news.daily~1%");
    EXPECT_EQ(ReadJson("messaging.json")["topics"], nlohmann::json::array({"Qorvel"}));
}

using HapticsTest = ServiceTest;

TEST_F(HapticsTest, EveryPatternIsRecordedWithItsTimeAndFrame) {
    const std::pair<HapticPattern, const char*> patterns[] = {
        {HapticPattern::Selection, "selection"},        {HapticPattern::Success, "success"},
        {HapticPattern::Warning, "warning"},            {HapticPattern::Failure, "failure"},
        {HapticPattern::LightImpact, "light_impact"},   {HapticPattern::MediumImpact, "medium_impact"},
        {HapticPattern::HeavyImpact, "heavy_impact"},   {HapticPattern::Default, "default"},
        {HapticPattern::Vibrate, "vibrate"},
    };
    Haptics& haptics = world->GetSystem<Haptics>();
    for (auto [pattern, name] : patterns) {
        Tick();
        EXPECT_TRUE(haptics.Play(pattern));
    }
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

    ServiceSettings::Set("haptics", "supported", false);
    EXPECT_FALSE(haptics.Play(HapticPattern::HeavyImpact));
    EXPECT_EQ(haptics.TotalCount(), 10);
}

TEST_F(HapticsTest, PerFramePulsesKeepMemoryBoundedAndCountsWhole) {
    Haptics& haptics = world->GetSystem<Haptics>();
    const int plays = static_cast<int>(Haptics::kMemoryLimit) * 3 + 7;
    for (int i = 0; i < plays; ++i) haptics.Play(HapticPattern::MediumImpact);
    EXPECT_GE(haptics.Played().size(), Haptics::kMemoryLimit);
    EXPECT_LE(haptics.Played().size(), 2 * Haptics::kMemoryLimit);
    EXPECT_EQ(haptics.TotalCount(), plays);
    EXPECT_EQ(ReadJsonLines("haptics.jsonl").size(), static_cast<size_t>(plays)) << "the file keeps every play";
}

}  // namespace
}  // namespace snip::test
