/*
 * Reads the words of the consent screens from JSON into a ConsentTexts and throws at the first
 * thing that does not fit. ReadConsentTexts walks the sections in a fixed order through
 * ContentNode cursors, refusing unknown keys before it reads the known ones. The name lists act as
 * both the allowed and the required keys of their sections. Purposes and partners are also
 * compared with what the Qorvel code reports, so the rows and the consent record agree. Since a
 * failed check throws, a caller gets a complete value or none.
 */
#include "content/consent_texts.h"

#include <algorithm>
#include <set>

#include "consent/gdpr_view.h"
#include "consent/tc_data.h"
#include "consent/toogle_controller.h"
#include "content/content_reader.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snipwell::content {
namespace {

using Qorvel::CMP::ToogleType;

// Fail throws, so a returned text is never empty. A text of spaces alone still passes.
std::string Text(const ContentNode& node) {
    std::string text = node.String();
    if (text.empty()) node.Fail("needs a text");
    return text;
}

// The title is required and must not be empty. An absent body and an empty one give the same
// result, but a body that is present and no string fails.
ConsentTexts::Page ReadPage(const ContentNode& node) {
    node.OnlyKeys({"title", "body"});
    return {Text(node["title"]), node.Has("body") ? node["body"].String() : std::string()};
}

// The two passes together demand an exact match: OnlyKeys refuses a key outside `names`, then the
// loop fails on a name that is absent or has an empty text.
std::map<std::string, std::string> ReadNamed(const ContentNode& node, const std::vector<std::string>& names) {
    node.OnlyKeys(std::set<std::string>(names.begin(), names.end()));
    std::map<std::string, std::string> out;
    for (const std::string& name : names) out[name] = Text(node[name]);
    return out;
}

// The dereference relies on Fail throwing: an unknown name never reaches the return.
ToogleType Kind(const ContentNode& node) {
    const std::optional<ToogleType> kind = Qorvel::CMP::ToogleTypeFromName(node.String());
    if (!kind) node.Fail("names no toggle kind");
    return *kind;
}

// A name added here becomes required in the "privacy" section, and one taken away becomes an
// unknown field there, so the list and the JSON change together.
const std::vector<std::string>& PrivacyNames() {
    static const std::vector<std::string> names = {
        "title", "body", "accessHelp", "deleteHelp", "emailPlaceholder", "emailHint"};
    return names;
}

}  // namespace

const std::vector<std::string>& ConsentLabelNames() {
    static const std::vector<std::string> names = {
        "accept",      "confirm",   "back",        "whyWeAsk",    "howDataIsUsed", "measurement",
        "partners",    "learnMore", "allPurposes", "allPartners", "alwaysOn",      "legitimateInterest",
        "preferences", "vendors",   "accessData",  "deleteData",  "send",          "cancel",
        "gotIt",       "close"};
    return names;
}

// Keys are compared exactly, including the capital D of "DevelopAndImproveServicesText" and the
// names without the "Text" ending. Evening out a spelling here alone makes the existing key an
// unknown field.
const std::vector<std::string>& LearnMoreTextNames() {
    static const std::vector<std::string> names = {
        "storeAccessInformationOnADeviceText",
        "useLimitedDataToSelectAdvertisingText",
        "createProfilesForPersonalizedAdvertisingText",
        "useProfilesToSelectPersonalizedAdvertisingText",
        "createProfilesToPersonalizeContent",
        "useProfilesToSelectPersonalizedContentText",
        "measureAdvertisingPerformanceText",
        "measureContentPerformanceText",
        "understandAudiencesThroughStatisticsText",
        "DevelopAndImproveServicesText",
        "useLimitedDataToSelectContent",
        "ensureSecurityText",
        "deliverAndPresentAdvertising",
        "matchAndCombineOfflineDataSources",
        "linkDifferentDevices",
        "identifyDevicesBasedOnInformationTransmittedAutomatically",
        "usePreciseGeolocationData",
        "activelyScanDeviceCharacteristicsForIdentification",
    };
    return names;
}

// An unknown name gives a reference to a shared empty string and adds nothing to the map. A found
// label is a reference into this object, so it must not outlive it.
const std::string& ConsentTexts::Label(const std::string& name) const {
    static const std::string none;
    auto it = labels.find(name);
    return it != labels.end() ? it->second : none;
}

const std::string& ConsentTexts::Privacy(const std::string& name) const {
    static const std::string none;
    auto it = privacy.find(name);
    return it != privacy.end() ? it->second : none;
}

ConsentTexts ReadConsentTexts(const std::filesystem::path& file, const std::string& displayName) {
    // `f` has to stay in scope while nodes are in use, because they point into the JSON it owns.
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"pages", "welcomeLinks", "labels", "learnMore", "purposes", "partners", "privacy"});
    ConsentTexts t;

    ContentNode pages = root["pages"];
    pages.OnlyKeys({"welcome", "personalise", "dataUse", "purposes", "partners", "measurement", "learnMore"});
    t.welcome = ReadPage(pages["welcome"]);
    t.personalise = ReadPage(pages["personalise"]);
    t.dataUse = ReadPage(pages["dataUse"]);
    t.purposes = ReadPage(pages["purposes"]);
    t.partners = ReadPage(pages["partners"]);
    t.measurement = ReadPage(pages["measurement"]);
    t.learnMore = ReadPage(pages["learnMore"]);

    // The start page must lead to the purposes and the partners.
    std::set<std::string> linkIds;
    // Elements returns its vector by value and each node carries its own path, so the loop does
    // not depend on the temporary node it was called on.
    for (const ContentNode& link : root["welcomeLinks"].Elements()) {
        link.OnlyKeys({"id", "text"});
        ConsentTexts::Link l{Text(link["id"]), Text(link["text"])};
        // insert reports false in `second` when the id is already in the set. The id is copied
        // there, which leaves `l` free to be moved afterwards.
        if (!linkIds.insert(l.id).second) link["id"].Fail("this link is listed twice");
        t.welcomeLinks.push_back(std::move(l));
    }
    // Runs after the loop, so the two links may stand anywhere in the list. The failure is put on
    // the list itself, as no single link is at fault.
    for (const char* needed : {"customizeOptions", "ourPartners"})
        if (!linkIds.count(needed))
            root["welcomeLinks"].Fail(std::string("needs the link \"") + needed + "\"");

    t.labels = ReadNamed(root["labels"], ConsentLabelNames());
    t.learnMoreTexts = ReadNamed(root["learnMore"], LearnMoreTextNames());

    const std::vector<std::string> learnMoreIds = Qorvel::CMP::LearnMoreLinkIds();
    const std::vector<Qorvel::CMP::VendorLegitimateInterests> publisher =
        Qorvel::CMP::LegitimateInterests().consents;
    for (const ContentNode& row : root["purposes"].Elements()) {
        row.OnlyKeys({"section", "title", "summary", "learnMore", "legitimateInterest"});
        ConsentTexts::PurposeRow r;
        r.section = row.String("section", "");
        r.title = Text(row["title"]);
        r.summary = Text(row["summary"]);
        // An absent field leaves the id empty, which means no link; a present one must match a
        // known id exactly.
        if (row.Has("learnMore")) r.learnMore = row["learnMore"].OneOf(learnMoreIds);
        if (row.Has("legitimateInterest")) {
            // Only the flags the record keeps for the publisher can be toggled.
            r.legitimateInterest = Kind(row["legitimateInterest"]);
            const auto& flags = publisher.front().legitimateInterests;
            const std::string name(Qorvel::CMP::ToogleTypeName(r.legitimateInterest));
            // A match needs both the same name and a purpose id above 0, so a flag of that name
            // with id 0 does not count.
            if (std::none_of(flags.begin(), flags.end(), [&](const auto& m) {
                    return m.legitimateInterestName == name && m.purposeID > 0;
                }))
                row["legitimateInterest"].Fail("the consent record keeps no such legitimate interest");
            // The kind's default is itself a ToogleType value, so this flag is what tells a chosen
            // kind from an absent one.
            r.hasLegitimateInterest = true;
        }
        t.purposeRows.push_back(std::move(r));
    }
    if (t.purposeRows.empty()) root["purposes"].Fail("needs at least one purpose");

    const std::map<std::string, std::string> policyPages = Qorvel::DefaultPartnerPrivacyPolicyLinks();
    std::set<int32_t> vendors;
    std::set<ToogleType> kinds;
    for (const ContentNode& row : root["partners"].Elements()) {
        row.OnlyKeys({"kind", "name", "does", "receives", "policy", "toogle"});
        ConsentTexts::PartnerRow r;
        r.kind = Kind(row["kind"]);
        const auto index = static_cast<int32_t>(r.kind);
        // Rests on the order of the enumerators: values from Adjust to Verve count as partners,
        // both ends included. A kind inserted between them is accepted here without further
        // change.
        if (index < static_cast<int32_t>(ToogleType::Adjust) ||
            index > static_cast<int32_t>(ToogleType::Verve))
            row["kind"].Fail("is no partner");
        if (!kinds.insert(r.kind).second) row["kind"].Fail("this partner is listed twice");
        r.name = Text(row["name"]);
        r.does = Text(row["does"]);
        r.receives = Text(row["receives"]);
        r.policy = row.String("policy", "");
        if (!r.policy.empty() && !policyPages.count(r.policy))
            row["policy"].Fail("names no partner whose privacy policy the settings can hold");
        // Leaving the field out means true, so a partner without a vendor id has to say false
        // explicitly.
        r.toogle = row.Bool("toogle", true);
        const std::optional<int32_t> vendor = Qorvel::CMP::VendorIdOf(r.kind);
        if (r.toogle && !vendor) row["toogle"].Fail("this partner has no consent in the record to toggle");
        // Only switchable partners are collected. A row with a vendor id but toogle false is left
        // out, so the check after the loop fails if the record lists that id.
        if (vendor && r.toogle) vendors.insert(*vendor);
        t.partnerRows.push_back(std::move(r));
    }
    // Every partner of the record can be switched on the partners page.
    for (const auto& [vendor, consented] : Qorvel::CMP::Vendor().consents)
        if (!vendors.count(vendor))
            root["partners"].Fail("the partner with vendor id " + std::to_string(vendor) + " has no toggle");

    t.privacy = ReadNamed(root["privacy"], PrivacyNames());
    return t;
}

}  // namespace snipwell::content
