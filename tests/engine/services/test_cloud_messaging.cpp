/*
 * Runs push messaging in a simulated world and checks token delivery, incoming messages and topic
 * subscriptions. Tokens, messages and subscription results arrive through listeners or callbacks
 * once the world has moved on, not inside the call that causes them, so listeners are added first
 * and time is advanced afterwards. The token and the scripted messages come from settings that
 * must be in place before Initialize. State is kept in messaging.json and received messages in
 * messaging.jsonl.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/services/cloud_messaging.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

class MessagingTest : public ServiceTest {
  protected:
    // A distinctive value, so that searching the log and the state file for it gives a meaningful
    // answer.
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
    // The repeated call must neither restart the delay nor bring a second token. The checks at
    // 0.45 and 0.55 seconds straddle the configured 0.5.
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
    // The state file notes only that a token was delivered, not the token itself.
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
    // The number 3 under "n" is there to be turned into text, since message data holds strings.
    // The second entry is not an object and must not stop the first from being scheduled.
    ServiceSettings::Set("messaging", "messages",
                         nlohmann::json::array({{{"after_seconds", 2.0},
                                                 {"title", "Hi"},
                                                 {"body", "Come back"},
                                                 {"data", {{"k", "v"}, {"n", 3}}}},
                                                "not a message"}));
    std::vector<CloudMessage> got;
    Messaging().MessageReceived.Add([&](const CloudMessage& m) { got.push_back(m); });
    // A message received before Initialize is dropped, not queued, so it does not appear in the
    // counts below.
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
    // A message without an id is given a numbered one. It is m1, so the message refused earlier
    // did not use up a number.
    EXPECT_EQ(got[0].messageId, "m1");
    AdvanceSeconds(2.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].body, "Come back");
    EXPECT_EQ(got[1].data.at("k"), "v");
    EXPECT_EQ(got[1].data.at("n"), "3");
    EXPECT_EQ(Messaging().Received().size(), 2u);
    const std::vector<nlohmann::json> kept = ReadJsonLines("messaging.jsonl");
    // Lines are written in order of delivery, which puts the scripted message at index 1.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1]["title"], "Hi");
    EXPECT_FALSE(ReadJson("messaging.json").contains("messages")) << "the state file stays small";
}

TEST_F(MessagingTest, TopicSubscriptions) {
    Messaging().Initialize();
    std::vector<TaskResult> results;
    auto keep = [&](const TaskResult& r) { results.push_back(r); };
    Messaging().SubscribeAsync("Qorvel", keep);
    // Dots, tildes and percent signs are allowed in a topic. A space or exclamation mark, or an
    // empty name, gives a faulted result rather than an exception.
    Messaging().SubscribeAsync("news.daily~1%", keep);
    Messaging().SubscribeAsync("bad topic!", keep);
    Messaging().SubscribeAsync("", keep);
    EXPECT_TRUE(results.empty());
    Tick();
    // Results come in the order of the calls, so the indices below match the four subscriptions
    // above.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].IsCompletedSuccessfully());
    EXPECT_TRUE(results[1].IsCompletedSuccessfully());
    EXPECT_TRUE(results[2].IsFaulted());
    EXPECT_TRUE(results[3].IsFaulted());
    EXPECT_EQ(Messaging().Topics(), (std::set<std::string>{"Qorvel", "news.daily~1%"}));
    // The callback is optional, and the state file is already up to date when the call returns,
    // with no frame in between.
    Messaging().UnsubscribeAsync("news.daily~1%");
    EXPECT_EQ(ReadJson("messaging.json")["topics"], nlohmann::json::array({"Qorvel"}));
}

}  // namespace
}  // namespace snip::test
