// The settings data file: the content's file reads whole, and a bad file is refused with a
// message naming the file and the field, never the value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "sdk/monetization_segmentation_logs.h"
#include "sdk/settings_file.h"

namespace Qorvel::test {
namespace {

// The path comes from a macro that the build must define as a string literal. The tests using it
// read the content folder's own file, so an edit to settings.json can fail them.
const std::string kContentFile = std::string(SNIPWELL_SOURCE_DIR) + "/content/sdk/settings.json";

// Pins what the content file holds as well as the reader: switching a service off or dropping a
// segment in settings.json has to be matched here.
TEST(SettingsFile, ContentFileConfiguresThreeSegmentsAndEverySwitch) {
    const SettingsFileResult r = ReadSettingsFile(kContentFile);
    // This has to stop the test on failure, because the next line dereferences the settings.
    ASSERT_TRUE(r.ok()) << r.error;
    const QorvelSDKSettings& s = *r.settings;
    EXPECT_EQ(s.monetizationSegmentation.size(), 3u);
    // Segments are indexed 0 default, 1 medium, 2 high, as the log tests at the end spell out. The
    // file still reads without error here, so an empty banner unit is accepted with Applovin on,
    // unlike an empty rewarded unit.
    EXPECT_TRUE(s.monetizationSegmentation[2].applovinBannerAndroidAdUnit.empty())
        << "the high segment has no banner";
    for (bool on : {s.Facebook, s.GameAnalytics, s.AdjustBasic, s.StudioLogo, s.AdjustAdvanced, s.Applovin,
                    s.Firebase, s.isCloudMesasgingEnabled, s.Amazon})
        EXPECT_TRUE(on);
    // Only presence is checked, so a token can change in the content without touching the test,
    // and a failure does not print it.
    EXPECT_FALSE(s.adjustConsentToken.empty());
    EXPECT_FALSE(s.adjustTestEventToken.empty());
    // The custom values are optional as a whole: a file without that object leaves no model, not
    // an empty one.
    EXPECT_FALSE(s.customRemoteConfig.has_value());
}

TEST(SettingsFile, RegisteringPutsTheRecordUnderItsResourcePath) {
    // The registry is shared by the whole process, so the test empties it before and after use.
    snip::Resources::Reset();
    ASSERT_TRUE(RegisterSettingsFromFile(kContentFile));
    // Reads the record back through the registry, which shows that it was stored where Load looks
    // for it.
    EXPECT_TRUE(QorvelSDKSettings::Load()->Applovin);
    // Without this second reset the record registered above would still be there, and the last
    // check could not show that a failed call registers nothing.
    snip::Resources::Reset();

    // The capture has to exist before the call whose error it looks for.
    snip::LogCapture log;
    EXPECT_FALSE(RegisterSettingsFromFile("/nonexistent/settings.json"));
    // A message runs file, field, reason; "(top)" takes the field's place when the trouble is with
    // the file as a whole.
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "/nonexistent/settings.json: (top): cannot be read"));
    EXPECT_FALSE(snip::Resources::Contains(kSettingsResourcePath));
}

TEST(SettingsFile, CustomRemoteValuesAreReadByKind) {
    // The name of the list gives the kind of its values. No service is switched on in this text,
    // so no key or ad unit is asked for.
    const SettingsFileResult r = ParseSettingsText(R"({"customRemoteConfig": {
        "stringValues": [{"valueName": "shop_theme", "defaultValue": "winter"}],
        "booleanValues": [{"valueName": "show_tips", "defaultValue": true}],
        "numberValues": [{"valueName": "tip_chance", "defaultValue": 0.25}]}})",
                                                   "custom.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const CustomRemoteConfigModel& m = *r.settings->customRemoteConfig;
    // The size checks on the lists stop the test before an element that is not there is indexed.
    ASSERT_EQ(m.stringValues.size(), 1u);
    EXPECT_EQ(m.stringValues[0].valueName, "shop_theme");
    EXPECT_EQ(m.stringValues[0].defaultValue, "winter");
    ASSERT_EQ(m.booleanValues.size(), 1u);
    EXPECT_TRUE(m.booleanValues[0].defaultValue);
    ASSERT_EQ(m.numberValues.size(), 1u);
    EXPECT_FLOAT_EQ(m.numberValues[0].defaultValue, 0.25f);
}

// One row of the table below: a change that spoils a valid file, and the start of the message it
// must cause.
struct BadFile {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    /// JSON merged over a valid ads-on file.
    const char* patch;
    /// What the message must say after "bad.json: ".
    std::string message;
};

// Adds nothing to the base; it exists to tie the parameter type to a suite name.
class BadSettingsFileTest : public ::testing::TestWithParam<BadFile> {};

// Builds a valid file, spoils it with the row's patch and reads it back as text. The base has to
// stay valid, or a row could be refused for a reason other than its own.
TEST_P(BadSettingsFileTest, IsRefusedNamingTheField) {
    const BadFile& c = GetParam();
    nlohmann::json file = nlohmann::json::parse(R"({"Applovin": true, "maxSDKKey": "k-1",
        "monetizationSegmentation": [{"applovinInterstitialAndroidAdUnit": "i-1",
            "applovinRewardedVideoAndroidAdUnit": "r-1", "applovinBannerAndroidAdUnit": "b-1"}]})");
    // A JSON merge patch merges objects key by key but replaces arrays whole. So {"Facebook":
    // true} leaves the ads settings in place, while a patch with "monetizationSegmentation"
    // discards the base segment.
    file.merge_patch(nlohmann::json::parse(c.patch));
    const SettingsFileResult r = ParseSettingsText(file.dump(), "bad.json");
    ASSERT_FALSE(r.ok());
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // test; the message may go on after the expected part.
    EXPECT_EQ(r.error.rfind("bad.json: " + c.message, 0), 0u) << r.error;
    // The first four values come from the base file and "secret-9" from the rows that plant it.
    // Units such as "a" or "b" are not looked for, as single letters occur in any message.
    for (const char* value : {"k-1", "i-1", "r-1", "b-1", "secret-9"})
        EXPECT_EQ(r.error.find(value), std::string::npos) << "the message quotes a value: " << r.error;
}

// Joins string literals at compile time, so both arguments must be literals. SEGMENT("a", "")
// gives a segment with interstitial unit "a" and an empty rewarded unit; it has no banner field.
#define SEGMENT(inter, rv)                                                                                \
    R"({"applovinInterstitialAndroidAdUnit": ")" inter R"(", "applovinRewardedVideoAndroidAdUnit": ")" rv \
    R"("})"

// Each row should break one rule only. FourSegments uses eight different units, so the rule on
// repeated units cannot be what refuses it. UnitUsedTwice repeats an interstitial unit of segment
// 0 as a rewarded unit of segment 1: the check crosses segments and kinds, and the later place is
// named. CustomValueRepeated does the same across two lists. 1e300 fits a double but is past the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsFileTest,
    ::testing::Values(
        BadFile{"SwitchAsText", R"({"Firebase": "yes"})",
                "Firebase: expected a switch (true or false), found a text"},
        BadFile{"KeyAsNumber", R"({"adjustToken": 12})", "adjustToken: expected a text, found a number"},
        BadFile{"MisspelledField", R"({"isCloudMessagingEnable": true})",
                "isCloudMessagingEnable: unknown field"},
        BadFile{"AdsWithoutKey", R"({"maxSDKKey": ""})", "maxSDKKey: empty, but Applovin needs it"},
        BadFile{"AdsWithoutSegment", R"({"monetizationSegmentation": []})",
                "monetizationSegmentation: empty, but Applovin needs a segment"},
        BadFile{"FourSegments",
                "{\"monetizationSegmentation\": [" SEGMENT("a", "b") "," SEGMENT("c", "d") "," SEGMENT(
                    "e", "f") "," SEGMENT("g", "h") "]}",
                "monetizationSegmentation: at most three segments"},
        BadFile{
            "SegmentWithoutRewarded", "{\"monetizationSegmentation\": [" SEGMENT("a", "") "]}",
            "monetizationSegmentation[0].applovinRewardedVideoAndroidAdUnit: empty, but Applovin needs it"},
        BadFile{
            "UnitUsedTwice",
            "{\"monetizationSegmentation\": [" SEGMENT("secret-9", "b") "," SEGMENT("c", "secret-9") "]}",
            "monetizationSegmentation[1].applovinRewardedVideoAndroidAdUnit: the same ad unit is used twice"},
        BadFile{"SegmentFieldMisspelled",
                R"({"monetizationSegmentation": [{"applovinInterstitialAdUnit": "x"}]})",
                "monetizationSegmentation[0].applovinInterstitialAdUnit: unknown field"},
        BadFile{"SegmentNotAnObject", R"({"monetizationSegmentation": ["x"]})",
                "monetizationSegmentation[0]: expected an object, found a text"},
        BadFile{"FacebookWithoutAppId", R"({"Facebook": true})",
                "facebookAppId: empty, but Facebook needs it"},
        BadFile{"AmazonWithoutSlot", R"({"Amazon": true, "amazonAndroidAppId": "secret-9"})",
                "AmazonAndroidInterstitialSlotID: empty, but Amazon needs it"},
        BadFile{"CustomValueRepeated",
                R"({"customRemoteConfig": {"stringValues": [{"valueName": "theme", "defaultValue": "a"}],
                    "numberValues": [{"valueName": "theme", "defaultValue": 1}]}})",
                "customRemoteConfig.numberValues[0].valueName: repeats an earlier value name"},
        BadFile{
            "CustomValueTakesAnSdkKey",
            R"({"customRemoteConfig": {"booleanValues": [{"valueName": "int_grace_time", "defaultValue": true}]}})",
            "customRemoteConfig.booleanValues[0].valueName: the SDK registers this key itself"},
        BadFile{"CustomDefaultOfTheWrongKind",
                R"({"customRemoteConfig": {"numberValues": [{"valueName": "n", "defaultValue": "1"}]}})",
                "customRemoteConfig.numberValues[0].defaultValue: expected a number, found a text"},
        BadFile{"CustomDefaultPastTheFloatRange",
                R"({"customRemoteConfig": {"numberValues": [{"valueName": "n", "defaultValue": 1e300}]}})",
                "customRemoteConfig.numberValues[0].defaultValue: a number beyond the range of a float"}),
    [](const auto& p) { return std::string(p.param.name); });

#undef SEGMENT

TEST(SettingsFile, PagesAreReadFromTheFileWithTestHostDefaults) {
    const SettingsFileResult content = ReadSettingsFile(kContentFile);
    ASSERT_TRUE(content.ok()) << content.error;
    EXPECT_TRUE(content.warnings.empty());
    const QorvelSDKSettings& c = *content.settings;
    // The count has to follow the content: adding or removing a partner changes it.
    EXPECT_EQ(c.partnerPrivacyPolicyLinks.size(), 19u);
    // Walks the default partners by name, so one that the lookup could not find would give an
    // empty link and fail here.
    for (const auto& [partner, link] : DefaultPartnerPrivacyPolicyLinks())
        EXPECT_EQ(c.PartnerPrivacyPolicyLink(partner).rfind("https://", 0), 0u) << partner;
    EXPECT_EQ(c.PartnerPrivacyPolicyLink("Digital Turbine"), "https://digitalturbine.invalid/privacy");
    // An unknown partner gives an empty text instead of an error.
    EXPECT_EQ(c.PartnerPrivacyPolicyLink("Nobody"), "");

    // Gives one page and one partner only. The partner object is laid over the defaults entry by
    // entry: Unity changes while Meta keeps its own. Plain http is accepted as well as https.
    const SettingsFileResult r = ParseSettingsText(R"({"termsLink": "https://pub.example/terms",
        "partnerPrivacyPolicyLinks": {"Unity": "http://unity.example/privacy"}})",
                                                   "links.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.settings->termsLink, "https://pub.example/terms");
    EXPECT_EQ(r.settings->privacyPolicyLink, kDefaultPrivacyPolicyLink) << "a page the file leaves out";
    EXPECT_EQ(r.settings->PartnerPrivacyPolicyLink("Unity"), "http://unity.example/privacy");
    EXPECT_EQ(r.settings->PartnerPrivacyPolicyLink("Meta"), "https://meta.invalid/privacy");
}

// Pages are treated more mildly than other fields: a number for adjustToken refuses the file,
// while a number for termsLink costs one warning and leaves the default.
TEST(SettingsFile, APageThatIsNoWebAddressKeepsItsDefaultWithAWarning) {
    struct Case {
        // The whole text of the file, not a patch over a valid one as in the table above.
        const char* patch;
        // A part of the expected warning, looked for anywhere in it, so a row may stop before the
        // detail.
        const char* warning;
    };
    const Case cases[] = {
        {R"({"termsLink": "javascript:void"})",
         "termsLink: not an http or https address (the scheme 'javascript' is not http or https)"},
        {R"({"privacyPolicyLink": "file:///etc/passwd"})", "privacyPolicyLink: not an http or https"},
        {R"({"termsLink": ""})", "termsLink: not an http or https address (the address is empty)"},
        {R"({"termsLink": 7})", "termsLink: expected a text, found a number; the default is used"},
        {R"({"partnerPrivacyPolicyLinks": {"Meta": "https://user@meta.example/"}})",
         "partnerPrivacyPolicyLinks.Meta: not an http or https address"},
        {R"({"partnerPrivacyPolicyLinks": {"Metta": "https://meta.example/"}})",
         "partnerPrivacyPolicyLinks.Metta: not a partner of the consent screens; ignored"},
        {R"({"partnerPrivacyPolicyLinks": ["https://meta.example/"]})",
         "partnerPrivacyPolicyLinks: expected an object, found an array; the defaults are used"},
    };
    for (const Case& c : cases) {
        const SettingsFileResult r = ParseSettingsText(c.patch, "links.json");
        ASSERT_TRUE(r.ok()) << "a bad page does not switch the SDK off: " << r.error;
        // Exactly one warning for each bad page; the index below relies on it.
        ASSERT_EQ(r.warnings.size(), 1u) << c.patch;
        EXPECT_EQ(r.warnings[0].rfind("links.json: ", 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
        const QorvelSDKSettings& s = *r.settings;
        EXPECT_EQ(s.termsLink, kDefaultTermsLink) << c.patch;
        EXPECT_EQ(s.privacyPolicyLink, kDefaultPrivacyPolicyLink) << c.patch;
        // The whole map is compared, which shows that a misspelled partner such as "Metta" is not
        // added as a new entry.
        EXPECT_EQ(s.partnerPrivacyPolicyLinks, DefaultPartnerPrivacyPolicyLinks()) << c.patch;
    }

    // Registering the file logs the warnings.
    const auto file = std::filesystem::temp_directory_path() / ("snip-links-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below. The process id in the name keeps test processes running at the
    // same time apart.
    std::ofstream(file) << R"({"termsLink": "ftp://pub.example/terms"})";
    snip::Resources::Reset();
    snip::LogCapture log;
    ASSERT_TRUE(RegisterSettingsFromFile(file));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "QorvelSDK settings: " + file.string() + ": termsLink"));
    EXPECT_EQ(QorvelSDKSettings::Load()->termsLink, kDefaultTermsLink);
    // Leaves no record behind for later tests in the same process.
    snip::Resources::Reset();
    std::filesystem::remove(file);
}

TEST(SettingsFile, TextThatIsNotJsonNamesOnlyThePosition) {
    // The text ends inside the token's string, so the value is the last thing the parser reads.
    // The JSON library's own message would quote it, hence the check that only a byte position is
    // given.
    const SettingsFileResult r = ParseSettingsText(R"({"adjustToken": "secret-9)", "bad.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("bad.json: (top): not JSON (stops at byte ", 0), 0u) << r.error;
    EXPECT_EQ(r.error.find("secret-9"), std::string::npos);
    // This is valid JSON, so it passes the parser and is refused for its kind.
    EXPECT_EQ(ParseSettingsText("[1, 2]", "list.json").error,
              "list.json: (top): expected an object, found an array");

    // What the JSON library throws for other reasons, or what would recurse when copied, is
    // refused the same way.
    EXPECT_EQ(ParseSettingsText(R"({"adjustToken": "secret-9", "n": 1e400})", "huge.json").error,
              "huge.json: (top): holds a number beyond the range of a double");
    // The brackets balance, so the text is well-formed and only its depth, 200000 against a limit
    // of 256, can refuse it.
    const SettingsFileResult deep =
        ParseSettingsText(std::string(200000, '[') + std::string(200000, ']'), "deep.json");
    EXPECT_EQ(deep.error.rfind("deep.json: (top): nested deeper than 256 levels", 0), 0u) << deep.error;
}

// The texts are compared to the character, spacing included: the high segment's "no fill" follows
// two spaces, the default segment's one. The segment name is capitalised only where it starts the
// sentence.
TEST(SegmentationLogs, LinesOfEachSegment) {
    using L = MonetizationSegmentationLogs;
    EXPECT_EQ(L::LoadingInterstitial(1), "Segmentation: Loading medium interstitial");
    EXPECT_EQ(L::LoadingRewarded(2), "Segmentation: Loading high rewarded video");
    EXPECT_EQ(L::Loaded(2, "interstitial unit", AdType::Interstitial, "Exchange", 0.004),
              "Segmentation: High interstitial unit was loaded, type: Interstitial, Exchange, Estimated "
              "Revenue: 0.004");
    EXPECT_EQ(L::NotLoaded(0, "rewarded video unit", AdType::RewardedVideo, 8, 3),
              "Segmentation: Default rewarded video unit was not loaded, type: RewardedVideo, no fill, "
              "retrying in 8, "
              "attempt #3");
    EXPECT_EQ(
        L::NotLoaded(2, "interstitial unit", AdType::Interstitial, 2, 1),
        "Segmentation: High interstitial unit was not loaded, type: Interstitial,  no fill, retrying in 2, "
        "attempt #1");
    // The nearest indexes outside 0 to 2 give an empty line, not a crash or a wrong segment name.
    for (int index : {-1, 3}) {
        EXPECT_EQ(L::LoadingInterstitial(index), "");
        EXPECT_EQ(L::Loaded(index, "x", AdType::Interstitial, "n", 1.0), "");
        EXPECT_EQ(L::NotLoaded(index, "x", AdType::Interstitial, 2, 1), "");
    }
}

}  // namespace
}  // namespace Qorvel::test
