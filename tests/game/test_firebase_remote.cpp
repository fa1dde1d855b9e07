/*
 * Runs the remote config loader inside a small game world and checks three things it leaves
 * behind: the static parameter fields, the log lines and whether the splash screen was set going
 * again. Each loader case first writes its service settings, then adds the loader, then steps
 * frames, because the loader starts on the next frame and reads the settings from there. The
 * fields are static and shared between cases, so a case that needs a known starting value either
 * sets it itself or relies on the fixture. Bad input comes in three grades here: text that is no
 * number stops the reading, a number out of range is replaced and the reading goes on, and a
 * failed fetch applies nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_manager.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "game/splash_screen.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote.h"
#include "monetisation/firebase_remote_parameters.h"
#include "sdk/sdk_remote_config_loader.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using P = FirebaseRemoteParameters;
using Lines = std::vector<std::string>;

// Keeps a splash screen beside the loader under test. Its load handle is emptied after set-up, so
// a valid handle later on means that somebody asked for the game scene again.
class FirebaseRemoteTest : public GameTest {
  protected:
    snip::RemoteConfigService& Service() const { return world->GetSystem<snip::RemoteConfigService>(); }

    // The base set-up has to run first, since the world used below comes from it. The game scene
    // is registered before the splash is made, so that the splash has a scene to ask for.
    void SetUp() override {
        GameTest::SetUp();
        // A splash screen whose game scene takes far longer to load than any case runs.
        world->GetSystem<snip::SceneManager>().Register(
            SplashScreen::kGameScene, "Barber", [](snip::World&, snip::Scene&) {}, 1.0e6f);
        splash = Make("Splash")->AddComponent<SplashScreen>();
        splash->asyncLoad = {};  // forget its own first start
    }

    /// True when the loader started the splash's loading routine again since the last look: the
    /// routine asks for the game scene anew when the splash holds no load.
    bool SplashRestarted() {
        // Looking also clears the handle, so one restart is reported once: a second call with no
        // new restart in between gives false.
        const bool again = splash->asyncLoad.IsValid();
        splash->asyncLoad = {};
        return again;
    }

    // Call this before MakeLoader and the first tick after it, so that the values are in place
    // when the loader fetches.
    static void SetTemplate(const nlohmann::json& values) {
        snip::ServiceSettings::Set("remote_config", "template_values", values);
    }

    // The loader on an object of the scene; it starts on the next frame.
    FirebaseRemote* MakeLoader() { return Make("FirebaseRemote")->AddComponent<FirebaseRemote>(); }

    // The loader's own lines, without the key listing.
    Lines LoaderLines() const {
        Lines out;
        // With a start position of 0, rfind can match nowhere but at the beginning of the line,
        // which makes this a test for the prefix. The key listing carries that prefix and is
        // dropped; the remaining lines keep their order.
        for (const std::string& line : InfoLines())
            if (line.rfind("REMOTE CONFIG: ", 0) != 0) out.push_back(line);
        return out;
    }

    // A service time as the loaders print it.
    static std::string TimeText(double seconds) {
        // Without a precision argument to_chars writes the shortest text that reads back as the
        // same double, for example 0.5 as "0.5". It adds no terminating zero, so the string is
        // built from the buffer start and the end pointer it returns. 64 characters are more than
        // such a text can need.
        char buffer[64];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, seconds);
        return std::string(buffer, r.ptr);
    }

    snip::Handle<SplashScreen> splash;
};

// With nothing published, the loader still goes through the whole successful path, and the fields
// receive the defaults it registered with the service.
TEST_F(FirebaseRemoteTest, EmptyTemplateGivesTheRegisteredDefaults) {
    SetTemplate(nlohmann::json::object());
    FirebaseRemote* remote = MakeLoader();
    Tick(5);

    EXPECT_EQ(remote->dependencyStatus, snip::DependencyStatus::Available);
    EXPECT_TRUE(remote->isFirebaseInitialized);
    EXPECT_TRUE(FireBaseAnalyticsIntegration::IsFirebaseAvailable);
    // The whole list is compared, so an extra, missing or reordered line fails as well. The fetch
    // time is taken from the service after the run, since it can't be known beforehand, and the
    // final "3,5" is the line logged when the ad positions are split into two numbers.
    EXPECT_EQ(
        LoaderLines(),
        (Lines{"RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
               "Remote data loaded and ready (last fetch time " + TimeText(Service().Info().fetchTime) + ").",
               "Current Data:", "3,5"}));
    // The defaults map differs from the compiled defaults in exactly these two.
    EXPECT_TRUE(P::Camera_ZoomInOut);
    // Other cases show the compiled values to be false for the camera flag and 1.0 for this
    // multiplier. Finding true and 0.0 here therefore proves that the registered map was applied
    // and the fields weren't just left alone.
    EXPECT_EQ(P::Deform_Multiplier, 0.0f);
    EXPECT_EQ(P::Level_Sequence, remote->levesq);
    EXPECT_EQ(P::EarnMultiplier, 2);
    EXPECT_EQ(P::ClaimXMultiplier, 5);
    EXPECT_EQ(P::ToolUnlockCost, 100);
    EXPECT_TRUE(P::IsSpecialClientEnabled);
    EXPECT_EQ(P::Special_Client_Sequence, "1,2,3,4");
    EXPECT_EQ(P::AdsCount, 2);
    EXPECT_EQ(P::FirstLevelAd, 3);
    EXPECT_EQ(P::SecondLevelAd, 5);
    EXPECT_EQ(P::Tool_Loop_Controls, "500,800,1100");
    EXPECT_EQ(P::Decor_Items_Cost, "");
    EXPECT_EQ(P::TrainingStartPrice, 200);
    EXPECT_EQ(P::Cut_Count, 1.0f);
    EXPECT_EQ(P::Fail_Percentage, 30);
    EXPECT_EQ(P::ab_test_variant, "default");
    EXPECT_FALSE(P::Deform_OnOff);
    EXPECT_TRUE(SplashRestarted());
}

// The template holds text for every key, so this covers the conversion to whole numbers, floats,
// flags and plain strings. " 250 " shows that blanks around a whole number are accepted. The
// special client flag is true by default, so the false expected for "2" has to come from reading
// the value.
TEST_F(FirebaseRemoteTest, PublishedValuesAreReadByTheirKind) {
    SetTemplate({{"Level_Sequence", "3,1,2"},
                 {"Level_Earn_Multiplier", "4"},
                 {"Tool_unlock_coins", " 250 "},
                 {"IsSpecialClientEnabled", "2"},
                 {"InterstitialAds_Level_Position", "4,10"},
                 {"Cut_Count", "1.5"},
                 {"Deform_OnOff", "1"},
                 {"Deform_Multiplier", "12.5"},
                 {"ab_test_variant", "b"},
                 {"config_test_string", "x"}});
    MakeLoader();
    Tick(5);
    EXPECT_EQ(P::Level_Sequence, "3,1,2");
    EXPECT_EQ(P::EarnMultiplier, 4);
    EXPECT_EQ(P::ToolUnlockCost, 250);
    EXPECT_FALSE(P::IsSpecialClientEnabled) << "only 1 switches a flag on";
    EXPECT_EQ(P::FirstLevelAd, 4);
    EXPECT_EQ(P::SecondLevelAd, 10);
    EXPECT_TRUE(log.Contains("4,10"));
    EXPECT_EQ(P::Cut_Count, 1.5f);
    EXPECT_TRUE(P::Deform_OnOff);
    EXPECT_EQ(P::Deform_Multiplier, 12.5f);
    EXPECT_EQ(P::ab_test_variant, "b");

    const Lines lines = InfoLines();
    // Gives the position of a line, or the number of lines when it isn't there. A missing line
    // thus counts as standing after all the others.
    auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    EXPECT_LT(at("REMOTE CONFIG: Current Keys:"), at("REMOTE CONFIG:     Level_Sequence ---> 3,1,2"));
    EXPECT_LT(at("REMOTE CONFIG:     Level_Sequence ---> 3,1,2"),
              at("REMOTE CONFIG: GetKeysByPrefix(\"config_test_s\"):"));
    EXPECT_LT(at("REMOTE CONFIG: GetKeysByPrefix(\"config_test_s\"):"),
              at("REMOTE CONFIG:     config_test_string"));
    // This last comparison makes the chain above complete. It shows that the final line exists,
    // and since each earlier line has a strictly smaller position, none of those can be missing
    // either.
    EXPECT_LT(at("REMOTE CONFIG:     config_test_string"), static_cast<long>(lines.size()));
}

// The fields are filled in a fixed order and the first unreadable number ends the reading. Here 7
// and "2,1" are taken, "abc" stops the loader, and so 300, 50 and "4,10" never reach their fields,
// which stay at 100, 30 and "3,5". The order of the keys in the braces plays no part, since a JSON
// object of this library sorts them by name.
TEST_F(FirebaseRemoteTest, ValueThatIsNoNumberStopsTheReadingThere) {
    SetTemplate({{"Interstial_ads_level_count_int", "7"},
                 {"Level_Sequence", "2,1"},
                 {"Level_Earn_Multiplier", "abc"},
                 {"Tool_unlock_coins", "300"},
                 {"Fail_Percentage", "50"},
                 {"InterstitialAds_Level_Position", "4,10"},
                 {"Camera_ZoomInOut", "1"}});
    MakeLoader();
    Tick(5);
    EXPECT_EQ(P::AdsCount, 7);
    EXPECT_EQ(P::Level_Sequence, "2,1");
    EXPECT_EQ(P::EarnMultiplier, 2);
    EXPECT_EQ(P::ToolUnlockCost, 100);
    EXPECT_EQ(P::Fail_Percentage, 30);
    // False is the compiled value. Had the reading gone on, the published "1" would have made it
    // true.
    EXPECT_FALSE(P::Camera_ZoomInOut);
    EXPECT_EQ(P::InterstitialAds_Position, "3,5");
    EXPECT_EQ(P::FirstLevelAd, 3);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "\"Level_Earn_Multiplier\" is \"abc\""));
    EXPECT_FALSE(log.Contains("4,10"));
    EXPECT_FALSE(log.Contains("REMOTE CONFIG: Current Keys:"));
    EXPECT_FALSE(SplashRestarted()) << "the splash is not restarted after a value that could not be applied";
}

// The position text is stored first and split afterwards. The text field therefore already holds
// "7" when the split fails for want of a second number, while the two numbers stay at 3 and 5, and
// neither the key listing nor the splash restart follows.
TEST_F(FirebaseRemoteTest, BadInterstitialPositionsKeepThePreviousPair) {
    SetTemplate({{"InterstitialAds_Level_Position", "7"}, {"Fail_Percentage", "45"}});
    MakeLoader();
    Tick(5);
    EXPECT_EQ(P::Fail_Percentage, 45) << "fields before the split keep their new values";
    EXPECT_EQ(P::InterstitialAds_Position, "7");
    EXPECT_EQ(P::FirstLevelAd, 3);
    EXPECT_EQ(P::SecondLevelAd, 5);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "InterstitialAds_Level_Position \"7\""));
    EXPECT_FALSE(log.Contains("REMOTE CONFIG: Current Keys:"));
    EXPECT_FALSE(SplashRestarted());
}

// One published number that can be parsed but not played. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores. The check is a plain
// function pointer, which is why the lambdas in the table capture nothing and look at the static
// fields.
struct UnplayableValue {
    const char* name;
    const char* key;
    const char* text;
    bool (*atDefault)();
};

// GoogleTest finds this function through the parameter's namespace and uses it to describe the
// parameter in its output, so it has to stay in the same namespace as the struct.
void PrintTo(const UnplayableValue& v, std::ostream* os) {
    *os << v.key << " = " << v.text;
}

class FirebaseRemoteRangeTest : public FirebaseRemoteTest,
                                public ::testing::WithParamInterface<UnplayableValue> {};

// A refused number falls back to the compiled default, not to the one registered with the service.
// The deform multiplier shows the difference: it comes back as 1.0 here, while an empty template
// gives 0.0.
TEST_P(FirebaseRemoteRangeTest, TakesTheCompiledDefaultAndTheReadingGoesOn) {
    const UnplayableValue& v = GetParam();
    // Other values first, so a refusal that leaves the field alone is caught.
    P::EarnMultiplier = P::ToolUnlockCost = P::TrainingStartPrice = P::Fail_Percentage = 7;
    // Seven is none of the defaults checked afterwards (2, 100, 200, 30, 1.0, 3 and 5), so a field
    // still holding it makes the check fail.
    P::Cut_Count = P::Deform_Multiplier = 7.0f;
    P::FirstLevelAd = P::SecondLevelAd = 7;
    SetTemplate({{v.key, v.text}, {"ab_test_variant", "later"}});
    MakeLoader();
    Tick(5);
    EXPECT_TRUE(v.atDefault());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, v.key)) << log.Text();
    EXPECT_EQ(P::ab_test_variant, "later") << "a refused number does not stop the reading";
    EXPECT_TRUE(SplashRestarted());
}

// The float texts 3e38 and 1e30 still fit a finite float, so parsing accepts them and the range
// check has to catch them. In the ad position row one bad number resets the pair: both fields go
// from 7 back to 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    Remote, FirebaseRemoteRangeTest,
    ::testing::Values(
        // A negative multiplier took money at every level end; past the top the pay overflowed.
        UnplayableValue{"NegativeEarnMultiplier", "Level_Earn_Multiplier", "-300",
                        [] { return P::EarnMultiplier == 2; }},
        UnplayableValue{"OverflowingEarnMultiplier", "Level_Earn_Multiplier", "21474837",
                        [] { return P::EarnMultiplier == 2; }},
        UnplayableValue{"NegativeToolPrice", "Tool_unlock_coins", "-5",
                        [] { return P::ToolUnlockCost == 100; }},
        UnplayableValue{"NegativeTrainingPrice", "Training_start_price", "-1",
                        [] { return P::TrainingStartPrice == 200; }},
        UnplayableValue{"CutCountPastEveryInteger", "Cut_Count", "3e38", [] { return P::Cut_Count == 1.0f; }},
        UnplayableValue{"NegativeCutCount", "Cut_Count", "-2", [] { return P::Cut_Count == 1.0f; }},
        UnplayableValue{"FailPastAHundredPercent", "Fail_Percentage", "150",
                        [] { return P::Fail_Percentage == 30; }},
        UnplayableValue{"HugeDeform", "Deform_Multiplier", "1e30",
                        [] { return P::Deform_Multiplier == 1.0f; }},
        UnplayableValue{"AdPositionAtTheBottomOfTheRange", "InterstitialAds_Level_Position", "-2147483648,5",
                        [] { return P::FirstLevelAd == 3 && P::SecondLevelAd == 5; }}),
    [](const auto& p) { return std::string(p.param.name); });

// The counterpart to the refused values: the limits themselves are allowed. A fail percentage of
// 100 passes where 150 is refused, a cut count of 0 passes where -2 is refused, and the second ad
// position may be as large as an int32_t can hold.
TEST_F(FirebaseRemoteTest, NumbersAtTheEdgesOfTheirRangesArePlayedAsTheyAre) {
    SetTemplate({{"Level_Earn_Multiplier", "1000000"},
                 {"Cut_Count", "0"},
                 {"Fail_Percentage", "100"},
                 {"InterstitialAds_Level_Position", "0,2147483647"}});
    MakeLoader();
    Tick(5);
    EXPECT_EQ(P::EarnMultiplier, 1000000);
    EXPECT_EQ(P::Cut_Count, 0.0f);
    EXPECT_EQ(P::Fail_Percentage, 100);
    EXPECT_EQ(P::FirstLevelAd, 0);
    EXPECT_EQ(P::SecondLevelAd, 2147483647);
    EXPECT_FALSE(log.Contains(snip::LogLevel::Warning, "Remote value"));
}

TEST_F(FirebaseRemoteTest, AnAnswerWithANumberPastTheDoubleRangeFailsTheFetch) {
    // An output stream doesn't create directories, so without this the file would silently not be
    // written.
    std::filesystem::create_directories(snip::DataFolder::Path());
    // The text is written raw because 1e400 is beyond what a double can hold (about 1.8e308) and
    // couldn't be put into a JSON value in memory. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before the loader can read it.
    std::ofstream(snip::DataFolder::File("remote.json")) << R"({"Level_Earn_Multiplier":1e400})";
    snip::ServiceSettings::Set("remote_config", "template", "remote.json");
    MakeLoader();
    Tick(5);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "beyond the range of a double")) << log.Text();
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    EXPECT_EQ(P::EarnMultiplier, 2);
    EXPECT_TRUE(SplashRestarted()) << "the splash goes on as after any failed fetch";
}

struct FailedFetch {
    const char* outcome;
    const char* lines;  // after "Fetch encountered an error." or "Fetch canceled.", joined by '|'
};

class FirebaseRemoteFailureTest : public FirebaseRemoteTest,
                                  public ::testing::WithParamInterface<FailedFetch> {};

// The template offers 9 for the earn multiplier, and it must stay at 2. The camera flag must stay
// false although the loader's registered default for it is true, so a failed fetch applies not
// even the registered defaults.
TEST_P(FirebaseRemoteFailureTest, LogsWhyAndKeepsTheCompiledDefaults) {
    snip::ServiceSettings::Set("remote_config", "fetch_outcome", GetParam().outcome);
    SetTemplate({{"Level_Earn_Multiplier", "9"}});
    MakeLoader();
    Tick(5);
    Lines expected = {"RemoteConfig configured and ready!", "Fetching data..."};
    std::string rest = GetParam().lines;
    // Cuts the text at each bar. For "A|B" the first turn stores "A" and erases up to and
    // including the bar; the next search finds none and ends the loop with "B" left over, which
    // the line after the loop adds.
    for (size_t at; (at = rest.find('|')) != std::string::npos; rest.erase(0, at + 1))
        expected.push_back(rest.substr(0, at));
    if (!rest.empty()) expected.push_back(rest);
    // The end of the throttling is known to the service only after the run, so this line can't
    // stand in the table.
    if (std::string(GetParam().outcome) == "throttled")
        expected.push_back("Fetch throttled until " + TimeText(Service().Info().throttledEndTime));
    EXPECT_EQ(LoaderLines(), expected);
    EXPECT_EQ(P::EarnMultiplier, 2);
    EXPECT_FALSE(P::Camera_ZoomInOut);
    EXPECT_TRUE(SplashRestarted()) << "the splash restarts in every case";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FirebaseRemoteFailureTest,
    ::testing::Values(FailedFetch{"failure", "Fetch encountered an error.|Fetch failed for unknown reason"},
                      FailedFetch{"throttled", "Fetch encountered an error."},
                      FailedFetch{"cancelled", "Fetch canceled."}),
    [](const auto& p) { return std::string(p.param.outcome); });

// While the fetch is pending, thirty frames bring no further line and no restart. The completion
// is then called by hand with a default result, which the loader logs as a success before it looks
// at the service's own state and finds the fetch still open.
TEST_F(FirebaseRemoteTest, PendingFetchIsReportedAsPending) {
    snip::ServiceSettings::Set("remote_config", "fetch_outcome", "pending");
    FirebaseRemote* remote = MakeLoader();
    Tick(30);
    EXPECT_EQ(LoaderLines(), (Lines{"RemoteConfig configured and ready!", "Fetching data..."}));
    EXPECT_FALSE(SplashRestarted());

    // A completion that arrives while the service still waits for the latest fetch.
    remote->FetchComplete(snip::TaskResult{});
    const Lines lines = LoaderLines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"Fetch completed successfully!", "Latest Fetch call still pending."}));
    EXPECT_TRUE(SplashRestarted());
}

// The availability check comes before everything else. When it fails, no keys are registered, no
// fetch is started, and the compiled values stay in force.
TEST_F(FirebaseRemoteTest, UnavailableServiceStopsBeforeAnythingIsRegistered) {
    snip::ServiceSettings::Set("remote_config", "dependency_status", "missing");
    FirebaseRemote* remote = MakeLoader();
    Tick(5);
    EXPECT_EQ(remote->dependencyStatus, snip::DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(remote->isFirebaseInitialized);
    EXPECT_FALSE(FireBaseAnalyticsIntegration::IsFirebaseAvailable);
    EXPECT_TRUE(Service().Keys().empty());
    EXPECT_EQ(Service().FetchesInFlight(), 0u);
    EXPECT_FALSE(P::Camera_ZoomInOut);
    EXPECT_FALSE(SplashRestarted());
}

// The answer needs one second. Two frames are enough to initialise the loader and leave the fetch
// open; the object is then destroyed and two more seconds pass, so the answer falls due with no
// loader to take it.
TEST_F(FirebaseRemoteTest, LoaderGoneBeforeTheAnswerIgnoresIt) {
    snip::ServiceSettings::Set("remote_config", "latency_seconds", 1.0);
    FirebaseRemote* remote = MakeLoader();
    Tick(2);
    // Has to hold before the object goes, or the silence checked at the end would prove nothing.
    ASSERT_TRUE(remote->isFirebaseInitialized);
    world->Destroy(remote->gameObject());
    AdvanceSeconds(2.0);
    EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
    EXPECT_FALSE(SplashRestarted());
}

TEST(FirebaseRemoteParametersTest, LevelAdPositionsNeedTwoWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int32_t first;
        int32_t second;
    };
    // A third number is ignored, as in "3,5,9", and a blank after the comma does no harm. When
    // either of the first two is missing or unreadable, neither field changes, so "4,x" gives 3
    // and 5 and not 4 and 5.
    const Case cases[] = {
        {"4,10", true, 4, 10}, {"4, 10", true, 4, 10}, {"3,5,9", true, 3, 5}, {"7", false, 3, 5},
        {"a,5", false, 3, 5},  {"4,x", false, 3, 5},   {"", false, 3, 5},     {",", false, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        snip::LogCapture log;
        // Without the reset, a failing text would keep the numbers of the case before it: "7"
        // would be found with values left by an earlier row instead of 3 and 5.
        FirebaseRemoteParameters::ResetToDefaults();
        P::InterstitialAds_Position = c.text;
        EXPECT_EQ(P::SetLevelAdPosition(), c.ok);
        EXPECT_EQ(P::FirstLevelAd, c.first);
        EXPECT_EQ(P::SecondLevelAd, c.second);
        if (c.ok)
            EXPECT_TRUE(log.Contains(std::to_string(c.first) + "," + std::to_string(c.second)));
        else
            EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "InterstitialAds_Level_Position"));
    }
    // The fields outlive this test, and it has no fixture to restore them.
    FirebaseRemoteParameters::ResetToDefaults();
}

// Two loaders register defaults on one service, the SDK's at once and the game's on the next
// frame. If registering replaced the map instead of adding to it, the keys of the earlier loader
// would be gone.
TEST_F(FirebaseRemoteTest, BothLoadersKeepTheirDefaultsOnTheSharedService) {
    SetTemplate(nlohmann::json::object());
    MakeLoader();
    Qorvel::SdkRemoteConfigLoader sdk(*world);
    sdk.Start(std::nullopt);
    Tick(5);
    const std::vector<std::string> keys = Service().Keys();
    auto has = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
    for (const char* k : {"Interstial_ads_level_count_int",
                          "Level_Sequence",
                          "Level_Earn_Multiplier",
                          "Level_Claim_Multiplier",
                          "Tool_unlock_coins",
                          "IsSpecialClientEnabled",
                          "Special_Client_Sequence",
                          "InterstitialAds_Level_Position",
                          "Tool_Loop_Controls",
                          "Decor_Items_Cost",
                          "Training_start_price",
                          "Cut_Count",
                          "Fail_Percentage",
                          "ab_test_variant",
                          "Camera_ZoomInOut",
                          "Deform_OnOff",
                          "Deform_Multiplier",
                          "int_grace_level",
                          "int_grace_time",
                          "int_sessions_grace",
                          "cooldown_between_INTs",
                          "cooldown_after_RVs",
                          "show_int_if_fail",
                          "int_in_stage",
                          "firebase_test",
                          "test_name",
                          "test_id",
                          "test_parameter",
                          "is_baseline",
                          "test_value"})
        EXPECT_TRUE(has(k)) << k;
    // The list above holds 30 different names. With each of them found, this size leaves no room
    // for a further or repeated key.
    EXPECT_EQ(keys.size(), 30u);
    EXPECT_TRUE(P::Camera_ZoomInOut);
    EXPECT_TRUE(Qorvel::SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.HasFired());
}

}  // namespace
}  // namespace snipwell::test
