// A second opinion on our consent strings: the IAB's public JavaScript library (@iabtcf/core from
// the npm registry, installed into the build folder on first use) decodes the built-in string and
// the strings of the player's choices, and must read every field as our decoder does. Skipped,
// with the reason, where Node, npm or the registry is not available.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "consent/built_in_consent_string.h"
#include "consent/consent_ids.h"
#include "consent/iab_tcf_keys.h"
#include "consent/tc_data.h"
#include "consent/tc_string.h"

namespace Qorvel::CMP {
namespace {

// The version is pinned so that a fresh install decodes with the same release each time. The
// install step looks only for package.json, so a copy already in the build folder stays in use
// after a change here, until it is removed.
constexpr const char* kLibrary = "@iabtcf/core@1.5.6";

// status holds what pclose returns, a wait status and not the bare exit code: on Linux an exit
// with 1 reads as 256. It stays -1 when the pipe cannot be opened. The callers only compare it
// with 0.
struct ShellRun {
    int status = -1;
    std::string out;
};

// The braces make the redirection cover the whole command, so stderr from both halves of an &&
// list lands in out too.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) run.out += buf;
    run.status = pclose(pipe);
    return run;
}

// Starting from an array makes an empty set compare as [] and not as null. The order is the set's
// own, ascending, and JSON arrays compare in order, so the library's ids must come sorted too.
nlohmann::json Ids(const IdSet& ids) {
    nlohmann::json out = nlohmann::json::array();
    for (int id : ids) out.push_back(id);
    return out;
}

/// What the library's reading should be for data our decoder read.
nlohmann::json Expected(const TCStringData& d) {
    const TCCore& c = d.core;
    nlohmann::json restrictions = nlohmann::json::array();
    for (const PublisherRestriction& r : c.publisherRestrictions)
        restrictions.push_back({{"purposeId", r.purposeId},
                                {"restrictionType", r.restrictionType},
                                {"vendors", Ids(r.vendors)}});
    // A string without the segment and one with an empty segment give the same expectation here:
    // no ids and a maximum of 0.
    const IdSet disclosed = d.disclosedVendors.value_or(IdSet{});
    return {
        {"version", c.version},
        {"created", c.created.time_since_epoch().count()},
        {"lastUpdated", c.lastUpdated.time_since_epoch().count()},
        {"cmpId", c.cmpId},
        {"cmpVersion", c.cmpVersion},
        {"consentScreen", c.consentScreen},
        {"consentLanguage", c.consentLanguage},
        {"vendorListVersion", c.vendorListVersion},
        {"policyVersion", c.tcfPolicyVersion},
        {"isServiceSpecific", c.isServiceSpecific},
        {"useNonStandardTexts", c.useNonStandardTexts},
        {"specialFeatureOptins", Ids(c.specialFeatureOptIns)},
        {"purposeConsents", Ids(c.purposesConsent)},
        {"purposeLegitimateInterests", Ids(c.purposesLITransparency)},
        {"purposeOneTreatment", c.purposeOneTreatment},
        {"publisherCountryCode", c.publisherCC},
        {"vendorConsents", Ids(c.vendorConsents)},
        {"vendorLegitimateInterests", Ids(c.vendorLegitimateInterests)},
        {"publisherRestrictions", restrictions},
        {"vendorsDisclosed", Ids(disclosed)},
        {"vendorsDisclosedMaxId", disclosed.empty() ? 0 : *disclosed.rbegin()},
        {"vendorsAllowed", Ids(d.allowedVendors.value_or(IdSet{}))},
    };
}

std::string Choices(void (*choose)(TCData&)) {
    TCData record;
    choose(record);
    // One fixed moment for both times keeps the strings the same from run to run; its half second
    // is a whole number of tenths, which the format can hold.
    const snip::UtcTime at = *snip::ParseUtc("2027-05-03T08:30:00.5Z").time;
    return EncodeTCString(ChoiceStringData(record, at, at)).text;
}

TEST(IabLibraryPeer, ReadsOurStringsFieldByFieldAsWeDo) {
    if (Shell("command -v node >/dev/null && command -v npm >/dev/null").status != 0)
        GTEST_SKIP() << "node or npm is not installed (scripts/setup installs them)";
    const std::filesystem::path prefix = SNIP_NPM_PEER_DIR;
    if (!std::filesystem::exists(prefix / "node_modules/@iabtcf/core/package.json")) {
        std::filesystem::create_directories(prefix);
        // timeout ends a hanging download after 180 seconds with a non-zero status, which turns
        // into a skip below and not a failure.
        ShellRun install = Shell("timeout 180 npm install --prefix '" + prefix.string() +
                                 "' --no-audit --no-fund --loglevel=error " + kLibrary);
        if (install.status != 0)
            GTEST_SKIP() << "the npm registry is not available, so " << kLibrary << " cannot be installed:\n"
                         << install.out;
    }

    std::vector<std::string> strings = {
        BuiltInConsentString(),
        Choices([](TCData&) {}),
        Choices([](TCData& r) {
            for (auto& [id, v] : r.purposes.consents) v = true;
            for (auto& [id, v] : r.vendors.consents) v = true;
            for (VendorLegitimateInterests& vendor : r.legitimateInterests.consents)
                for (LegitimateInterestModel& m : vendor.legitimateInterests) m.isConsented = true;
        }),
        Choices([](TCData& r) {
            r.purposes.consents[3] = true;
            r.vendors.consents[ConsentIDs::Google] = true;
            r.vendors.consents[ConsentIDs::Chartboost] = true;
            r.legitimateInterests.consents[0].legitimateInterests[0].isConsented = true;
            r.legitimateInterests.consents[2].legitimateInterests[10].isConsented = true;
        }),
    };
    // Every section with something in it, and both vendor encodings.
    TCStringData rich;
    rich.core.created = *snip::ParseUtc("2027-01-01T10:00:00.3Z").time;
    rich.core.lastUpdated = rich.core.created;
    rich.core.cmpId = 4095;
    rich.core.cmpVersion = 2;
    rich.core.consentScreen = 63;
    rich.core.consentLanguage = "FR";
    rich.core.vendorListVersion = 300;
    rich.core.tcfPolicyVersion = 4;
    rich.core.useNonStandardTexts = true;
    rich.core.specialFeatureOptIns = {1, 2};
    rich.core.purposesConsent = {1, 24};
    rich.core.purposeOneTreatment = true;
    rich.core.publisherCC = "DE";
    // A run of 998 ids costs one range entry: 12 bits for the count and 33 for the entry, against
    // 1000 as a bit field. The four ids below go the other way: 42 bits as a field, 12 + 4 * 17 =
    // 80 as ranges.
    for (int id = 3; id <= 1000; ++id) rich.core.vendorConsents.insert(id);
    rich.core.vendorLegitimateInterests = {8, 16, 23, 42};
    rich.core.publisherRestrictions = {{2, 1, {755, 756, 757, 2000}}};
    rich.allowedVendors = IdSet{1, 2, 3};
    strings.push_back(EncodeTCString(rich).text);

    // The process id keeps two test processes running at once from sharing the file.
    const std::filesystem::path list =
        std::filesystem::temp_directory_path() / ("snip-iabtcf-peer-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner scope closes the stream, so the whole list is written out before node opens
        // it.
        std::ofstream out(list);
        for (const std::string& s : strings) out << s << "\n";
    }
    ShellRun node = Shell("NODE_PATH='" + (prefix / "node_modules").string() + "' node '" + SNIP_PEER_SCRIPT +
                          "' '" + list.string() + "'");
    // Removed before the assertion, which returns from the test when it fails.
    std::filesystem::remove(list);
    ASSERT_EQ(node.status, 0) << node.out;

    std::istringstream lines(node.out);
    std::string line;
    // Answers are matched to strings by position, so the script has to print one line of JSON for
    // each input line, in order, and nothing before them.
    for (const std::string& s : strings) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(std::getline(lines, line)) << node.out;
        // The last argument turns off exceptions: bad JSON comes back as a discarded value, which
        // the next line reports with the text.
        const nlohmann::json theirs = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(theirs.is_discarded()) << line;
        ASSERT_FALSE(theirs.contains("error")) << theirs.dump();
        DecodedTCString ours = DecodeTCString(s);
        ASSERT_TRUE(ours) << ours.error;
        const nlohmann::json expected = Expected(*ours.data);
        // Only our keys are walked, so further fields in the library's answer do not matter;
        // EXPECT lets one string report several differing fields.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(theirs[it.key()], it.value()) << it.key();
    }
}

}  // namespace
}  // namespace Qorvel::CMP
