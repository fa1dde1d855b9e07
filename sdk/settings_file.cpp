/*
 * Turns the settings JSON into a QorvelSDKSettings record, all or nothing. ReadSettings walks the
 * parsed tree with tables that pair a JSON name with a struct member, then checks the filled
 * record as a whole. The first bad field throws a Refusal, which ParseSettingsText turns into an
 * error text with the file and field; a bad web address only adds a warning and leaves its
 * default. RegisterSettingsFromFile publishes the record only when nothing was refused, so
 * components never load a half-read file.
 */
#include "sdk/settings_file.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/services/url_opener.h"
#include "engine/storage/checked_number.h"
#include "engine/storage/json_text.h"

namespace Qorvel {
namespace {

using nlohmann::json;

/// A refused file: the field's path and why.
struct Refusal {
    // Path from the top of the document, such as
    // monetizationSegmentation[1].applovinBannerAndroidAdUnit, or "(top)" for the document itself.
    std::string field;
    std::string why;
};

// The top level has an empty path, so its fields are named without a leading dot.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
// Counts from 0 as the array does: the second segment is reported as [1].
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Gives only the kind, never the content, so an error about a misplaced key does not repeat that
// key in the log.
const char* KindOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a switch";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "an array";
    return "an object";
}

// Refusal does not derive from std::exception, so a handler for that type would not stop it.
// ParseSettingsText holds the catch that does, and these helpers must run beneath it.
[[noreturn]] void Refuse(std::string field, std::string why) {
    throw Refusal{std::move(field), std::move(why)};
}

// Has to come before the matching get call. On a wrong kind, get throws the JSON library's own
// exception, which the catch for Refusal does not take.
void Expect(bool ok, const json& v, const std::string& field, const char* what) {
    if (!ok) Refuse(field, std::string("expected ") + what + ", found " + KindOf(v));
}

/// Every member of `object` must be one of `known` (a misspelled field would otherwise be lost).
void OnlyKnown(const json& object, const std::set<std::string>& known, const std::string& path) {
    // The comparison is exact, including case: "adjusttoken" is refused although "adjustToken" is
    // known.
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) Refuse(Join(path, key), "unknown field");
}

template <typename Record>
struct BoolField {
    const char* name;
    // A pointer to member names the field without a record; record.*member then reaches it in
    // whichever record is being filled.
    bool Record::*member;
};
template <typename Record>
struct TextField {
    const char* name;
    std::string Record::*member;
};

const std::vector<BoolField<QorvelSDKSettings>>& BoolFields() {
    using S = QorvelSDKSettings;
    // An entry here makes a switch both accepted and read. A new bool in the struct needs one, or
    // a file that names it is refused as unknown. The two cloud messaging spellings are separate
    // entries and fill separate members.
    static const std::vector<BoolField<S>> fields = {
        {"Facebook", &S::Facebook},
        {"GameAnalytics", &S::GameAnalytics},
        {"AdjustBasic", &S::AdjustBasic},
        {"StudioLogo", &S::StudioLogo},
        {"AdjustAdvanced", &S::AdjustAdvanced},
        {"Applovin", &S::Applovin},
        {"AdMob", &S::AdMob},
        {"Firebase", &S::Firebase},
        {"isCloudMesasgingEnabled", &S::isCloudMesasgingEnabled},
        {"isCloudMessagingEnabled", &S::isCloudMessagingEnabled},
        {"Amazon", &S::Amazon},
        {"rateUsScreen", &S::rateUsScreen},
    };
    return fields;
}

const std::vector<TextField<QorvelSDKSettings>>& TextFields() {
    using S = QorvelSDKSettings;
    // termsLink and privacyPolicyLink are left out because ReadAddresses checks them before
    // storing; listed here they would be copied as they stand. The two store links are listed, so
    // they are taken as plain text.
    static const std::vector<TextField<S>> fields = {
        {"facebookAppId", &S::facebookAppId},
        {"facebookClientId", &S::facebookClientId},
        {"gameAnalyticsIosGameKey", &S::gameAnalyticsIosGameKey},
        {"gameAnalyticsIosSecretKey", &S::gameAnalyticsIosSecretKey},
        {"gameAnalyticsAndroidGameKey", &S::gameAnalyticsAndroidGameKey},
        {"gameAnalyticsAndroidSecretKey", &S::gameAnalyticsAndroidSecretKey},
        {"adjustToken", &S::adjustToken},
        {"adjustLevelDataCompleteEventToken", &S::adjustLevelDataCompleteEventToken},
        {"adjustLevelDataStartEventToken", &S::adjustLevelDataStartEventToken},
        {"qorvelSession", &S::qorvelSession},
        {"studioLogoSprite", &S::studioLogoSprite},
        {"adjustConsentToken", &S::adjustConsentToken},
        {"adjustTestEventToken", &S::adjustTestEventToken},
        {"maxSDKKey", &S::maxSDKKey},
        {"adMobIOSAppKey", &S::adMobIOSAppKey},
        {"adMobAndroidAppKey", &S::adMobAndroidAppKey},
        {"amazonAndroidAppId", &S::amazonAndroidAppId},
        {"AmazonAndroidRewardedVideoSlotID", &S::AmazonAndroidRewardedVideoSlotID},
        {"AmazonAndroidInterstitialSlotID", &S::AmazonAndroidInterstitialSlotID},
        {"AmazonAndroidBannerSlotID", &S::AmazonAndroidBannerSlotID},
        {"amazonIOSAppId", &S::amazonIOSAppId},
        {"AmazonIOSRewardedVideoSlotID", &S::AmazonIOSRewardedVideoSlotID},
        {"AmazonIOSInterstitialSlotID", &S::AmazonIOSInterstitialSlotID},
        {"AmazonIOSBannerSlotID", &S::AmazonIOSBannerSlotID},
        {"googlePlayLink", &S::googlePlayLink},
        {"appStoreLink", &S::appStoreLink},
        {"appIcon", &S::appIcon},
    };
    return fields;
}

const std::vector<TextField<MonetizationSegmentation>>& SegmentFields() {
    using M = MonetizationSegmentation;
    // CheckSwitches looks for "Android" in these names to choose the ad units it compares, so a
    // new Android unit must carry that word in its name.
    static const std::vector<TextField<M>> fields = {
        {"applovinInterstitialAndroidAdUnit", &M::applovinInterstitialAndroidAdUnit},
        {"applovinRewardedVideoAndroidAdUnit", &M::applovinRewardedVideoAndroidAdUnit},
        {"applovinBannerAndroidAdUnit", &M::applovinBannerAndroidAdUnit},
        {"applovinInterstitialIOSAdUnit", &M::applovinInterstitialIOSAdUnit},
        {"applovinRewardedVideoIOSAdUnit", &M::applovinRewardedVideoIOSAdUnit},
        {"applovinBannerIOSAdUnit", &M::applovinBannerIOSAdUnit},
    };
    return fields;
}

// The keys the SDK registers defaults for itself; a custom value may not take one of them.
const std::set<std::string>& SdkRemoteKeys() {
    // Mirrors the defaults map in SdkRemoteConfigLoader::SetDefaultRemoteConfigValues, where a
    // repeated key stops the whole fetch. Catching it here reports the field in the file instead.
    static const std::set<std::string> keys = {
        "int_grace_level",    "int_grace_time",   "int_sessions_grace", "cooldown_between_INTs",
        "cooldown_after_RVs", "show_int_if_fail", "int_in_stage",       "firebase_test",
        "test_name",          "test_id",          "test_parameter",     "is_baseline",
        "test_value"};
    return keys;
}

std::string ReadText(const json& object, const std::string& key, const std::string& path) {
    // at throws the JSON library's exception for an absent key, so callers check that the key
    // exists first.
    const json& v = object.at(key);
    Expect(v.is_string(), v, Join(path, key), "a text");
    return v.get<std::string>();
}

template <typename Record>
void ReadTexts(const json& object, Record& record, const std::vector<TextField<Record>>& fields,
               const std::string& path) {
    // An absent field keeps the value the record already has, while a field present as an empty
    // text overwrites it.
    for (const auto& f : fields)
        if (object.contains(f.name)) record.*(f.member) = ReadText(object, f.name, path);
}

// names collects across all three lists, because the loader later puts them into one map. The same
// name under stringValues and numberValues is refused at the second place, as in
// customRemoteConfig.numberValues[0].valueName.
CustomRemoteConfigModel ReadCustomRemoteConfig(const json& v, const std::string& path,
                                               std::set<std::string>& names) {
    Expect(v.is_object(), v, path, "an object");
    OnlyKnown(v, {"stringValues", "booleanValues", "numberValues"}, path);
    CustomRemoteConfigModel model;
    // Every list holds {valueName, defaultValue}; the default's kind is the list's.
    auto each = [&](const char* list, const char* kind, auto isKind, auto add) {
        // A list may be left out; a list that is present must be an array, though it may be empty.
        if (!v.contains(list)) return;
        const std::string listPath = Join(path, list);
        const json& items = v.at(list);
        Expect(items.is_array(), items, listPath, "an array");
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string itemPath = Index(listPath, i);
            const json& item = items[i];
            Expect(item.is_object(), item, itemPath, "an object");
            OnlyKnown(item, {"valueName", "defaultValue"}, itemPath);
            if (!item.contains("valueName")) Refuse(Join(itemPath, "valueName"), "missing");
            if (!item.contains("defaultValue")) Refuse(Join(itemPath, "defaultValue"), "missing");
            const std::string name = ReadText(item, "valueName", itemPath);
            if (name.empty()) Refuse(Join(itemPath, "valueName"), "empty");
            if (SdkRemoteKeys().count(name))
                Refuse(Join(itemPath, "valueName"), "the SDK registers this key itself");
            // insert both tests and records the name, so no second lookup is needed.
            if (!names.insert(name).second)
                Refuse(Join(itemPath, "valueName"), "repeats an earlier value name");
            const json& d = item.at("defaultValue");
            Expect(isKind(d), d, Join(itemPath, "defaultValue"), kind);
            add(name, d, Join(itemPath, "defaultValue"));
        }
    };
    each(
        "stringValues", "a text", [](const json& d) { return d.is_string(); },
        [&](const std::string& n, const json& d, const std::string&) {
            model.stringValues.push_back({n, d.get<std::string>()});
        });
    each(
        "booleanValues", "a switch", [](const json& d) { return d.is_boolean(); },
        [&](const std::string& n, const json& d, const std::string&) {
            model.booleanValues.push_back({n, d.get<bool>()});
        });
    each(
        "numberValues", "a number", [](const json& d) { return d.is_number(); },
        [&](const std::string& n, const json& d, const std::string& at) {
            // The model stores floats, whose largest finite value is about 3.4e38. An empty result
            // refuses the file, so no altered number reaches the remote defaults.
            const std::optional<float> f = snip::JsonNumber<float>(d);
            if (!f) Refuse(at, "a number beyond the range of a float");
            model.numberValues.push_back({n, *f});
        });
    return model;
}

// because names the feature that asks for the value, since several switches can need the same
// field.
void RequireSet(const std::string& value, const std::string& field, const char* because) {
    if (value.empty()) Refuse(field, std::string("empty, but ") + because + " needs it");
}

/// Switches whose service cannot run without its identifiers.
void CheckSwitches(const QorvelSDKSettings& s) {
    // Only the Android identifiers are demanded here and below; the iOS ones may stay empty.
    if (s.Facebook) RequireSet(s.facebookAppId, "facebookAppId", "Facebook");
    if (s.GameAnalytics) {
        RequireSet(s.gameAnalyticsAndroidGameKey, "gameAnalyticsAndroidGameKey", "GameAnalytics");
        RequireSet(s.gameAnalyticsAndroidSecretKey, "gameAnalyticsAndroidSecretKey", "GameAnalytics");
    }
    if (s.AdjustBasic) RequireSet(s.adjustToken, "adjustToken", "AdjustBasic");
    if (s.AdjustAdvanced) RequireSet(s.adjustToken, "adjustToken", "AdjustAdvanced");
    // Here a filled token acts as the switch: setting adjustTestEventToken or adjustConsentToken
    // makes adjustToken required even with both Adjust switches off.
    if (!s.adjustTestEventToken.empty()) RequireSet(s.adjustToken, "adjustToken", "the A/B test report");
    if (!s.adjustConsentToken.empty()) RequireSet(s.adjustToken, "adjustToken", "the consent event");
    if (s.StudioLogo) RequireSet(s.studioLogoSprite, "studioLogoSprite", "StudioLogo");
    if (s.Amazon) {
        RequireSet(s.amazonAndroidAppId, "amazonAndroidAppId", "Amazon");
        RequireSet(s.AmazonAndroidInterstitialSlotID, "AmazonAndroidInterstitialSlotID", "Amazon");
        RequireSet(s.AmazonAndroidRewardedVideoSlotID, "AmazonAndroidRewardedVideoSlotID", "Amazon");
    }
    // Placed before the Applovin test, so a fourth segment is refused even when ads are off. The
    // remaining checks apply only with ads on.
    if (s.monetizationSegmentation.size() > 3)
        Refuse("monetizationSegmentation", "at most three segments (default, medium, high)");
    if (!s.Applovin) return;
    RequireSet(s.maxSDKKey, "maxSDKKey", "Applovin");
    if (s.monetizationSegmentation.empty())
        Refuse("monetizationSegmentation", "empty, but Applovin needs a segment");
    // Handlers tell their own ads from the others' by unit, so a unit may serve one place only.
    std::set<std::string> units;
    for (size_t i = 0; i < s.monetizationSegmentation.size(); ++i) {
        const MonetizationSegmentation& seg = s.monetizationSegmentation[i];
        const std::string path = Index("monetizationSegmentation", i);
        RequireSet(seg.applovinInterstitialAndroidAdUnit, Join(path, "applovinInterstitialAndroidAdUnit"),
                   "Applovin");
        RequireSet(seg.applovinRewardedVideoAndroidAdUnit, Join(path, "applovinRewardedVideoAndroidAdUnit"),
                   "Applovin");
        for (const auto& f : SegmentFields()) {
            // Each platform has its own units; only the three Android ones of a segment are
            // compared.
            if (std::string(f.name).find("Android") == std::string::npos) continue;
            const std::string& unit = seg.*(f.member);
            // The set spans all segments and ad kinds. If segment 0 uses "u1" as its banner and
            // segment 1 uses "u1" as its interstitial, the second is refused. Empty units are
            // skipped, otherwise two segments without a banner would count as a repeat.
            if (!unit.empty() && !units.insert(unit).second)
                Refuse(Join(path, f.name), "the same ad unit is used twice");
        }
    }
}

/// The web addresses: each one that is not an http or https address keeps its default.
void ReadAddresses(const json& root, QorvelSDKSettings& s, std::vector<std::string>& warnings) {
    // target already holds the default and is assigned only at the end, so both early returns
    // leave it in place. A null counts as a wrong kind here and gives a warning.
    auto address = [&](const json& v, const std::string& field, std::string& target) {
        if (!v.is_string()) {
            warnings.push_back(field + ": expected a text, found " + KindOf(v) + "; the default is used");
            return;
        }
        const std::string why = snip::UrlOpener::RefusalReason(v.get<std::string>());
        if (!why.empty()) {
            warnings.push_back(field + ": not an http or https address (" + why + "); the default is used");
            return;
        }
        target = v.get<std::string>();
    };
    if (root.contains("termsLink")) address(root.at("termsLink"), "termsLink", s.termsLink);
    if (root.contains("privacyPolicyLink")) address(root.at("privacyPolicyLink"), "privacyPolicyLink", s.privacyPolicyLink);
    if (!root.contains("partnerPrivacyPolicyLinks")) return;
    const json& links = root.at("partnerPrivacyPolicyLinks");
    if (!links.is_object()) {
        warnings.push_back("partnerPrivacyPolicyLinks: expected an object, found " + std::string(KindOf(links)) +
                           "; the defaults are used");
        return;
    }
    for (const auto& [partner, value] : links.items()) {
        const std::string field = Join("partnerPrivacyPolicyLinks", partner);
        // The record's map starts with the default partners, so it doubles as the list of accepted
        // names. The match is exact: "digital turbine" is ignored with a warning, while "Digital
        // Turbine" replaces its page. No partner is ever added, and those not named in the file
        // keep their defaults.
        auto it = s.partnerPrivacyPolicyLinks.find(partner);
        // Only the partners the consent screens name; a misspelled one would never be opened.
        if (it == s.partnerPrivacyPolicyLinks.end())
            warnings.push_back(field + ": not a partner of the consent screens; ignored");
        else
            address(value, field, it->second);
    }
}

// An empty object is a valid file and gives a record with every switch off. warnings is filled as
// a side result and does not stop the reading.
std::shared_ptr<QorvelSDKSettings> ReadSettings(const json& root, std::vector<std::string>& warnings) {
    Expect(root.is_object(), root, "(top)", "an object");
    std::set<std::string> known = {"monetizationSegmentation", "customRemoteConfig", "termsLink",
                                   "privacyPolicyLink", "partnerPrivacyPolicyLinks"};
    // The accepted names come from the same tables that do the reading, so the two cannot drift
    // apart. The five names above have their own readers and are listed by hand.
    for (const auto& f : BoolFields()) known.insert(f.name);
    for (const auto& f : TextFields()) known.insert(f.name);
    OnlyKnown(root, known, "");

    auto s = std::make_shared<QorvelSDKSettings>();
    for (const auto& f : BoolFields()) {
        if (!root.contains(f.name)) continue;
        const json& v = root.at(f.name);
        Expect(v.is_boolean(), v, f.name, "a switch (true or false)");
        (*s).*(f.member) = v.get<bool>();
    }
    ReadTexts(root, *s, TextFields(), "");

    if (root.contains("monetizationSegmentation")) {
        const json& list = root.at("monetizationSegmentation");
        Expect(list.is_array(), list, "monetizationSegmentation", "an array");
        std::set<std::string> segmentKeys;
        for (const auto& f : SegmentFields()) segmentKeys.insert(f.name);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = Index("monetizationSegmentation", i);
            const json& item = list[i];
            Expect(item.is_object(), item, path, "an object");
            OnlyKnown(item, segmentKeys, path);
            // Starts with empty units, so whatever the file leaves out stays empty until
            // CheckSwitches decides whether it was needed.
            MonetizationSegmentation seg;
            ReadTexts(item, seg, SegmentFields(), path);
            s->monetizationSegmentation.push_back(std::move(seg));
        }
    }
    // An explicit null means the same as leaving the field out: the optional stays empty and the
    // loader adds no custom keys.
    if (root.contains("customRemoteConfig") && !root.at("customRemoteConfig").is_null()) {
        std::set<std::string> names;
        s->customRemoteConfig =
            ReadCustomRemoteConfig(root.at("customRemoteConfig"), "customRemoteConfig", names);
    }
    ReadAddresses(root, *s, warnings);
    // Runs last because it compares fields with each other, whatever their order in the file, and
    // so needs the whole record filled.
    CheckSwitches(*s);
    return s;
}

}  // namespace

SettingsFileResult ParseSettingsText(const std::string& text, const std::string& fileName) {
    SettingsFileResult result;
    json root;
    snip::JsonTextError why;
    if (!snip::ParseJsonText(text, root, &why)) {
        // Only the brief reason: the parser's own message quotes the text it stopped at, which may be a key.
        result.error = fileName + ": (top): " + why.brief;
        return result;
    }
    // Kept apart from the result until reading succeeds; a refused file reports its one error and
    // drops the warnings gathered so far.
    std::vector<std::string> warnings;
    try {
        result.settings = ReadSettings(root, warnings);
    } catch (const Refusal& r) {
        result.error = fileName + ": " + r.field + ": " + r.why;
        return result;
    }
    for (const std::string& w : warnings) result.warnings.push_back(fileName + ": " + w);
    return result;
}

SettingsFileResult ReadSettingsFile(const std::filesystem::path& file) {
    // Binary mode passes the bytes to the parser unchanged, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SettingsFileResult result;
        result.error = file.string() + ": (top): cannot be read";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseSettingsText(text.str(), file.string());
}

// Call this before the components that use QorvelSDKSettings::Load start, since one that loads
// earlier does not get this file's record. On a refusal nothing is registered, and a record
// already in the store is left as it was.
bool RegisterSettingsFromFile(const std::filesystem::path& file) {
    SettingsFileResult result = ReadSettingsFile(file);
    if (!result.ok()) {
        snip::Log::Error("QorvelSDK settings refused: " + result.error);
        return false;
    }
    for (const std::string& w : result.warnings) snip::Log::Warning("QorvelSDK settings: " + w);
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, result.settings);
    return true;
}

}  // namespace Qorvel
