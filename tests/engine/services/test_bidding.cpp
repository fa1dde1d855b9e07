#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/bidding_service.h"
#include "tests/engine/services/ads_analytics_fixture.h"

namespace snip::test {
namespace {

class BiddingTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // With the jitter at zero an answer is due exactly 0.3 seconds after its request, and the
        // waits in the tests are measured against that.
        ServiceSettings::Set("bidding", "latency", 0.3);
        ServiceSettings::Set("bidding", "latency_jitter", 0.0);
        bidding = &world->GetSystem<BiddingService>();
    }

    /// Sends one request and keeps whichever answer comes.
    void Send(const BidRequest& request) {
        bidding->Request(request, [this](const BidResponse& r) { responses.push_back(r); },
                         [this](const BidError& e) { failures.push_back(e); });
    }

    // Taken from the fixture's world, so it is no longer valid once that world is reset.
    BiddingService* bidding = nullptr;
    std::vector<BidResponse> responses;
    std::vector<BidError> failures;
};

TEST_F(BiddingTest, AnswersWithABidOrAnErrorAfterItsLatency) {
    ASSERT_TRUE(bidding->Initialize("app-key"));
    bidding->SetMediationNetwork("mediation");
    EXPECT_EQ(bidding->MediationNetwork(), "mediation");
    ServiceSettings::Set("bidding", "error_rate", 0.0);
    ServiceSettings::Set("bidding", "price_min", 0.002);
    ServiceSettings::Set("bidding", "price_max", 0.004);
    Send({"slot-v", BidFormat::Video, 320, 480});
    EXPECT_TRUE(responses.empty()) << "never inside the call";
    // 0.28 seconds falls short of the 0.3 latency and 0.28 + 0.05 = 0.33 is past it, which
    // brackets the moment of the answer.
    AdvanceSeconds(0.28);
    EXPECT_TRUE(responses.empty());
    AdvanceSeconds(0.05);
    ASSERT_EQ(responses.size(), 1u);
    const BidResponse& r = responses[0];
    EXPECT_EQ(r.slotId, "slot-v");
    EXPECT_EQ(r.format, BidFormat::Video);
    EXPECT_EQ(r.width, 320);
    // Starting at 0, rfind can match at the front alone, so this is a prefix test. The rest counts
    // price steps of 0.0001: "pp27" would mean 0.0027, and the configured 0.002 to 0.004 gives 20
    // to 40 steps.
    EXPECT_EQ(r.pricePoints.rfind("pp", 0), 0u);
    const int steps = std::stoi(r.pricePoints.substr(2));
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 40) << "the price lies within the configured range, in steps of 0.0001";
    EXPECT_FALSE(r.bid.empty());
    ASSERT_EQ(bidding->Outcomes().size(), 1u);
    EXPECT_NEAR(bidding->Outcomes()[0].price, steps * 0.0001, 1e-12);

    struct Case {
        const char* codeSetting;
        BidErrorCode expected;
    };
    // An error_rate of 1.0 makes the request fail and error_code picks the error; an unknown word
    // falls back to NoFill with a warning. Clearing failures lets the count of one speak for its
    // own round.
    for (const Case& c : {Case{"NoFill", BidErrorCode::NoFill}, Case{"NetworkTimeout", BidErrorCode::NetworkTimeout},
                          Case{"Gibberish", BidErrorCode::NoFill}}) {
        SCOPED_TRACE(c.codeSetting);
        ServiceSettings::Set("bidding", "error_rate", 1.0);
        ServiceSettings::Set("bidding", "error_code", c.codeSetting);
        failures.clear();
        Send({"slot-i", BidFormat::Interstitial});
        AdvanceSeconds(0.35);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].code, c.expected);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown error_code \"Gibberish\""));
    EXPECT_EQ(responses.size(), 1u) << "a failed request never also answers with a bid";
}

TEST_F(BiddingTest, RefusesRequestsItCannotServe) {
    struct Case {
        const char* label;
        bool initialise;
        BidRequest request;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"before initialisation", false, {"slot", BidFormat::Video, 320, 480}, "not initialised"},
        {"without a slot", true, {"", BidFormat::Video, 320, 480}, "names no slot"},
        {"banner without a size", true, {"slot", BidFormat::Banner, 0, 50}, "needs a size"},
    };
    // The order of the cases matters: the service stays initialised once a case has called
    // Initialize, so the one that needs it uninitialised must come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.initialise) bidding->Initialize("app-key");
        failures.clear();
        log.Clear();
        Send(c.request);
        EXPECT_TRUE(failures.empty()) << "answered on a later frame";
        Tick();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].code, BidErrorCode::RequestError);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << log.Text();
    }
    EXPECT_FALSE(BiddingService().Initialize("")) << "an empty app key is refused";
    EXPECT_TRUE(responses.empty());
}

TEST_F(BiddingTest, BidsRedeemOnceCanExpireAndRequestsCanBeCancelled) {
    bidding->Initialize("app-key");
    ServiceSettings::Set("bidding", "error_rate", 0.0);
    ServiceSettings::Set("bidding", "bid_ttl", 5.0);
    ServiceSettings::Set("bidding", "network_name", "Header Bidder");
    Send({"slot", BidFormat::Banner, 320, 50});
    Send({"slot", BidFormat::Video});
    // Calls Request directly because Cancel needs the id; both callbacks fail the test if the
    // cancelled request still answers.
    const BidRequestId cancelled = bidding->Request({"slot", BidFormat::Video}, [](const BidResponse&) { FAIL(); },
                                                    [](const BidError&) { FAIL(); });
    EXPECT_EQ(bidding->PendingCount(), 3u);
    EXPECT_TRUE(bidding->Cancel(cancelled));
    EXPECT_FALSE(bidding->Cancel(cancelled));
    AdvanceSeconds(0.4);
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_NE(responses[0].bid, responses[1].bid);

    std::optional<RedeemedBid> first = bidding->Redeem(responses[0].bid);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->format, BidFormat::Banner);
    EXPECT_EQ(first->networkName, "Header Bidder");
    EXPECT_NEAR(first->price, bidding->Outcomes()[0].price, 1e-12);
    EXPECT_FALSE(bidding->Redeem(responses[0].bid).has_value()) << "a bid is good for one load";
    EXPECT_FALSE(bidding->Redeem("NoFill").has_value()) << "an error text handed on is no bid";

    // This bid was not redeemed before, so its age alone rules it out: 6 more seconds exceed the
    // bid_ttl of 5.
    AdvanceSeconds(6.0);
    EXPECT_FALSE(bidding->Redeem(responses[1].bid).has_value());
    EXPECT_TRUE(log.Contains("an expired bid"));
}

TEST_F(BiddingTest, SlotSettingsOverrideTheSection) {
    bidding->Initialize("app-key");
    ServiceSettings::Set("bidding", "error_rate", 0.0);
    // Values under a slot's name replace the section's for that slot. "slow-broken" fails after
    // 2.0 seconds while "fine" keeps the 0.3 latency and no errors, so at 0.4 seconds one bid is
    // in, and at 2.4 the error has followed.
    ServiceSettings::Set("bidding", "slots", {{"slow-broken", {{"error_rate", 1.0}, {"latency", 2.0}}}});
    Send({"slow-broken", BidFormat::Interstitial});
    Send({"fine", BidFormat::Interstitial});
    AdvanceSeconds(0.4);
    EXPECT_EQ(responses.size(), 1u);
    EXPECT_TRUE(failures.empty());
    AdvanceSeconds(2.0);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(bidding->Outcomes()[0].request.slotId, "fine") << "answers go out in time order";
}

// Every answer of one run as text.
std::vector<std::string> BidRun(uint32_t seed) {
    WorldOptions options;
    options.seed = seed;
    World w(options);
    BiddingService& b = w.GetSystem<BiddingService>();
    b.Initialize("key");
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i)
        b.Request({"slot", BidFormat::Video}, [&](const BidResponse& r) { out.push_back(r.pricePoints + r.bid); },
                  [&](const BidError& e) { out.push_back(BidErrorCodeName(e.code)); });
    // 120 steps of 1/60 make 2 seconds, enough for all 20 answers with latency 0.3 and jitter 0.5,
    // as the caller's size check confirms.
    for (int i = 0; i < 120; ++i) w.Step(1.0f / 60.0f);
    return out;
}

TEST_F(BiddingTest, SameSeedRepeatsEveryAnswer) {
    ServiceSettings::Set("bidding", "error_rate", 0.3);
    ServiceSettings::Set("bidding", "latency_jitter", 0.5);
    // The fixture's world goes before BidRun builds its own, so bidding must not be used from here
    // on. The last line gives the fixture a world again.
    world.reset();
    const std::vector<std::string> a = BidRun(3);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a, BidRun(3));
    EXPECT_NE(a, BidRun(4));
    world = std::make_unique<World>();
}

}  // namespace
}  // namespace snip::test
