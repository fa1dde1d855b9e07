/*
 * Checks how a region code is recognised, named and derived from the device, and how the settings
 * decide network reachability. The first tests go through the region table and the parsing of
 * locale names, which need no world. The later ones use the service fixture and change environment
 * variables and settings step by step, so each expectation there depends on what earlier lines of
 * the same test left in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "engine/services/reachability.h"
#include "engine/services/region_info.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
  public:
    // A variable that did not exist before is removed again and not set to an empty string, since
    // the two are different states.
    ~ScopedEnvironment() {
        for (auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        // Just the first change to a name saves its old value. A test may set LC_ALL several
        // times, and saving again would keep the test's own value as the one to restore.
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

  private:
    // An empty optional means the variable was not set.
    std::map<std::string, std::optional<std::string>> saved;
};

TEST(RegionInfoTest, ConsentCountriesHaveTheirExactEnglishNames) {
    const std::pair<const char*, const char*> countries[] = {
        {"AT", "Austria"},        {"BE", "Belgium"},    {"BG", "Bulgaria"}, {"HR", "Croatia"},
        {"CY", "Cyprus"},         {"CZ", "Czechia"},    {"DK", "Denmark"},  {"EE", "Estonia"},
        {"FI", "Finland"},        {"FR", "France"},     {"DE", "Germany"},  {"GR", "Greece"},
        {"HU", "Hungary"},        {"IE", "Ireland"},    {"IT", "Italy"},    {"LV", "Latvia"},
        {"LT", "Lithuania"},      {"LU", "Luxembourg"}, {"MT", "Malta"},    {"NL", "Netherlands"},
        {"PL", "Poland"},         {"PT", "Portugal"},   {"RO", "Romania"},  {"SK", "Slovakia"},
        {"SI", "Slovenia"},       {"ES", "Spain"},      {"SE", "Sweden"},   {"CH", "Switzerland"},
        {"GB", "United Kingdom"},
    };
    ASSERT_EQ(std::size(countries), 29u);
    std::set<std::string> names;
    for (auto [code, name] : countries) {
        SCOPED_TRACE(code);
        EXPECT_EQ(RegionInfo::EnglishName(code), name);
        names.insert(name);
    }
    // No other region may carry one of these names, or a non-European player would see the screens.
    int carriers = 0;
    // Counts over the whole table: 29 names with 29 carriers means that none is shared with
    // another region. A second region named "Ireland", for example, would make it 30.
    for (const std::string& code : RegionInfo::AllCodes())
        carriers += names.count(RegionInfo::EnglishName(code)) ? 1 : 0;
    EXPECT_EQ(carriers, 29);
    EXPECT_EQ(RegionInfo::EnglishName("NO"), "Norway");
    EXPECT_EQ(RegionInfo::EnglishName("US"), "United States");
}

TEST(RegionInfoTest, TheTableIsCompleteAndWellFormed) {
    const auto codes = RegionInfo::AllCodes();
    // 249 is the number of officially assigned two-letter country codes in ISO 3166-1, so an added
    // or lost row shows up here.
    EXPECT_EQ(codes.size(), 249u);
    std::set<std::string> names;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 2u);
        // The cast is needed because std::isupper is undefined for negative values, which a plain
        // char can hold.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(code[0])) &&
                    std::isupper(static_cast<unsigned char>(code[1])));
        const std::string name = RegionInfo::EnglishName(code);
        EXPECT_FALSE(name.empty());
        // insert reports false for a name already in the set, which exposes duplicates.
        EXPECT_TRUE(names.insert(name).second) << "two regions named " << name;
    }
}

TEST(RegionInfoTest, CodesAreRecognisedInAnyCaseButOtherwiseExactly) {
    // Letter case is forgiven but nothing is trimmed or shortened: " DE", "DE\n" and "DEU" all
    // fail. "UK" fails too, as the code for the United Kingdom is "GB".
    const std::pair<const char*, bool> cases[] = {
        {"DE", true},    {"de", true},  {"dE", true},  {"NO", true},   {"GB", true},
        {"UK", false},   {"", false},   {"D", false},  {"DEU", false}, {" DE", false},
        {"DE\n", false}, {"D1", false}, {"XX", false}, {"ZZ", false},  {"--", false},
    };
    for (auto [code, known] : cases) {
        SCOPED_TRACE(std::string("'") + code + "'");
        EXPECT_EQ(RegionInfo::IsKnownRegion(code), known);
        EXPECT_EQ(RegionInfo::FromCode(code).has_value(), known);
        EXPECT_EQ(RegionInfo::EnglishName(code).empty(), !known);
    }
    EXPECT_EQ(RegionInfo::FromCode("cz")->TwoLetterISORegionName(), "CZ");
    EXPECT_EQ(RegionInfo::FromCode("cz")->EnglishName(), "Czechia");
}

TEST(RegionInfoTest, RegionsFromLocaleNames) {
    // The region is the part after the underscore or hyphen, up to a dot or an at sign, and it
    // must be a known code. So "de_DE@euro" gives "DE" and "fr_fr" is raised to "FR", while
    // "en_USA" gives nothing and is not cut to "US". The hyphen in "C.UTF-8" does not start a
    // region either.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"},
        {"de_DE@euro", "DE"},
        {"pt-BR", "BR"},
        {"sr_RS@latin", "RS"},
        {"fr_fr", "FR"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"en", ""},
        {"en_XX", ""},
        {"", ""},
        {"en_USA", ""},
    };
    for (auto [locale, region] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(RegionInfo::RegionFromLocale(locale), region);
    }
}

class DeviceRegionTest : public ServiceTest {
  protected:
    // Being a member, it restores the variables when the fixture object is destroyed, even if an
    // assertion ends the test early.
    ScopedEnvironment env;
};

TEST_F(DeviceRegionTest, TheSettingThenTheLocaleThenUS) {
    // Both are unset so that the values of the machine running the test cannot decide the result.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "de_AT.UTF-8");
    EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "AT");

    env.Set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "FR") << "LC_ALL overrides LANG";

    // LANG still says "de_AT.UTF-8" here, yet the result is "US": a set LC_ALL ends the search
    // even when it names no region.
    env.Set("LC_ALL", "C");
    EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "US") << "the C locale names no region";

    // The setting wins over the environment, and lower case is accepted here as well.
    ServiceSettings::Set("region", "device_region", "fi");
    EXPECT_EQ(RegionInfo::CurrentRegion().EnglishName(), "Finland");

    ServiceSettings::Set("region", "device_region", "Atlantis");
    EXPECT_EQ(RegionInfo::CurrentRegion().TwoLetterISORegionName(), "US");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "region.device_region 'Atlantis' is no known region code"));
}

TEST_F(DeviceRegionTest, CountryLookupAddressComesFromTheSettings) {
    EXPECT_EQ(RegionInfo::CountryLookupUrl(), "");
    // The configured value is a base address, to which "country/" is added; without one the lookup
    // address stays empty.
    ServiceSettings::Set("region", "ip_country_url", "http://127.0.0.1:9/");
    EXPECT_EQ(RegionInfo::CountryLookupUrl(), "http://127.0.0.1:9/country/");
}

TEST_F(DeviceRegionTest, ReachabilityFollowsTheSettings) {
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaLocalArea);
    // An unknown word such as "satellite" counts as a local network, the same as having no
    // setting, but leaves a warning.
    const std::pair<const char*, NetworkReachability> cases[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ReachableViaCarrier},
        {"local_area", NetworkReachability::ReachableViaLocalArea},
        {"satellite", NetworkReachability::ReachableViaLocalArea},
    };
    for (auto [word, expected] : cases) {
        SCOPED_TRACE(word);
        ServiceSettings::Set("network", "reachability", word);
        EXPECT_EQ(Reachability::internetReachability(), expected);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "network.reachability 'satellite'"));
    EXPECT_STREQ(Reachability::Name(NetworkReachability::NotReachable), "NotReachable");
}

}  // namespace
}  // namespace snip::test
