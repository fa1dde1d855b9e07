#pragma once
// The platform's region data: ISO 3166-1 two-letter codes with their English short names (the
// names the consent gate compares against letter for letter), and the device's own region from
// the locale. Process-wide and read-only apart from the settings it reads.

#include <optional>
#include <string>
#include <vector>

namespace snip {

class RegionInfo {
  public:
    /// The region of a two-letter code in any case ("de", "DE"); empty for a code not in the
    /// list (surrounding spaces, three letters and the non-ISO "UK" included).
    static std::optional<RegionInfo> FromCode(const std::string& code);
    /// True when FromCode would give a region.
    static bool IsKnownRegion(const std::string& code);
    /// The English short name of a code ("CZ" -> "Czechia"), empty when unknown.
    static std::string EnglishName(const std::string& code);
    /// Every known code in alphabetical order (249 of them).
    static std::vector<std::string> AllCodes();

    /// The device's region: the "region.device_region" setting when it names a known region,
    /// else the region part of $LC_ALL, $LC_MESSAGES or $LANG (the first one set, "en_US.UTF-8"
    /// -> "US"), else "US" when the locale names none (the "C" locale, a language only).
    static RegionInfo CurrentRegion();
    /// The region part of a locale name: "en_US.UTF-8" -> "US", "pt-BR" -> "BR", "sr_RS@latin"
    /// -> "RS"; empty for "C", "POSIX", a language alone or an unknown region.
    static std::string RegionFromLocale(const std::string& locale);

    /// The IP-geolocation service's country address: the "region.ip_country_url" setting (the
    /// service's base address) followed by "/country/"; empty when unset. Never log it.
    static std::string CountryLookupUrl();

    /// The upper-case two-letter code.
    const std::string& TwoLetterISORegionName() const { return code; }
    /// The English short name.
    const std::string& EnglishName() const { return name; }

    friend bool operator==(const RegionInfo& a, const RegionInfo& b) { return a.code == b.code; }

  private:
    RegionInfo(std::string c, std::string n) : code(std::move(c)), name(std::move(n)) {}

    std::string code;
    std::string name;
};

}  // namespace snip
