/*
 * Looks up regions by two-letter code in a constant table sorted by code, and works out the
 * device's region. Each look-up by code goes through Find, which ignores case and returns a
 * pointer into the table; the public methods copy strings out of it. CurrentRegion tries the
 * configured code first, then the locale from the environment, and falls back to US.
 */
#include "engine/services/region_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

// Both views point at string literals, which live as long as the program, so an entry owns nothing
// and the table can be constexpr.
struct Entry {
    std::string_view code;
    std::string_view name;
};

// ISO 3166-1 alpha-2, sorted by code for the binary search. Short English names; the European
// ones are the exact texts the consent gate compares with.
constexpr Entry kRegions[] = {
    {"AD", "Andorra"},
    {"AE", "United Arab Emirates"},
    {"AF", "Afghanistan"},
    {"AG", "Antigua and Barbuda"},
    {"AI", "Anguilla"},
    {"AL", "Albania"},
    {"AM", "Armenia"},
    {"AO", "Angola"},
    {"AQ", "Antarctica"},
    {"AR", "Argentina"},
    {"AS", "American Samoa"},
    {"AT", "Austria"},
    {"AU", "Australia"},
    {"AW", "Aruba"},
    {"AX", "Åland Islands"},
    {"AZ", "Azerbaijan"},
    {"BA", "Bosnia and Herzegovina"},
    {"BB", "Barbados"},
    {"BD", "Bangladesh"},
    {"BE", "Belgium"},
    {"BF", "Burkina Faso"},
    {"BG", "Bulgaria"},
    {"BH", "Bahrain"},
    {"BI", "Burundi"},
    {"BJ", "Benin"},
    {"BL", "Saint Barthélemy"},
    {"BM", "Bermuda"},
    {"BN", "Brunei"},
    {"BO", "Bolivia"},
    {"BQ", "Caribbean Netherlands"},
    {"BR", "Brazil"},
    {"BS", "Bahamas"},
    {"BT", "Bhutan"},
    {"BV", "Bouvet Island"},
    {"BW", "Botswana"},
    {"BY", "Belarus"},
    {"BZ", "Belize"},
    {"CA", "Canada"},
    {"CC", "Cocos (Keeling) Islands"},
    {"CD", "Congo (DRC)"},
    {"CF", "Central African Republic"},
    {"CG", "Congo (Republic)"},
    {"CH", "Switzerland"},
    {"CI", "Côte d'Ivoire"},
    {"CK", "Cook Islands"},
    {"CL", "Chile"},
    {"CM", "Cameroon"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"CR", "Costa Rica"},
    {"CU", "Cuba"},
    {"CV", "Cabo Verde"},
    {"CW", "Curaçao"},
    {"CX", "Christmas Island"},
    {"CY", "Cyprus"},
    {"CZ", "Czechia"},
    {"DE", "Germany"},
    {"DJ", "Djibouti"},
    {"DK", "Denmark"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"DZ", "Algeria"},
    {"EC", "Ecuador"},
    {"EE", "Estonia"},
    {"EG", "Egypt"},
    {"EH", "Western Sahara"},
    {"ER", "Eritrea"},
    {"ES", "Spain"},
    {"ET", "Ethiopia"},
    {"FI", "Finland"},
    {"FJ", "Fiji"},
    {"FK", "Falkland Islands"},
    {"FM", "Micronesia"},
    {"FO", "Faroe Islands"},
    {"FR", "France"},
    {"GA", "Gabon"},
    {"GB", "United Kingdom"},
    {"GD", "Grenada"},
    {"GE", "Georgia"},
    {"GF", "French Guiana"},
    {"GG", "Guernsey"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GL", "Greenland"},
    {"GM", "Gambia"},
    {"GN", "Guinea"},
    {"GP", "Guadeloupe"},
    {"GQ", "Equatorial Guinea"},
    {"GR", "Greece"},
    {"GS", "South Georgia and the South Sandwich Islands"},
    {"GT", "Guatemala"},
    {"GU", "Guam"},
    {"GW", "Guinea-Bissau"},
    {"GY", "Guyana"},
    {"HK", "Hong Kong SAR"},
    {"HM", "Heard Island and McDonald Islands"},
    {"HN", "Honduras"},
    {"HR", "Croatia"},
    {"HT", "Haiti"},
    {"HU", "Hungary"},
    {"ID", "Indonesia"},
    {"IE", "Ireland"},
    {"IL", "Israel"},
    {"IM", "Isle of Man"},
    {"IN", "India"},
    {"IO", "British Indian Ocean Territory"},
    {"IQ", "Iraq"},
    {"IR", "Iran"},
    {"IS", "Iceland"},
    {"IT", "Italy"},
    {"JE", "Jersey"},
    {"JM", "Jamaica"},
    {"JO", "Jordan"},
    {"JP", "Japan"},
    {"KE", "Kenya"},
    {"KG", "Kyrgyzstan"},
    {"KH", "Cambodia"},
    {"KI", "Kiribati"},
    {"KM", "Comoros"},
    {"KN", "Saint Kitts and Nevis"},
    {"KP", "North Korea"},
    {"KR", "South Korea"},
    {"KW", "Kuwait"},
    {"KY", "Cayman Islands"},
    {"KZ", "Kazakhstan"},
    {"LA", "Laos"},
    {"LB", "Lebanon"},
    {"LC", "Saint Lucia"},
    {"LI", "Liechtenstein"},
    {"LK", "Sri Lanka"},
    {"LR", "Liberia"},
    {"LS", "Lesotho"},
    {"LT", "Lithuania"},
    {"LU", "Luxembourg"},
    {"LV", "Latvia"},
    {"LY", "Libya"},
    {"MA", "Morocco"},
    {"MC", "Monaco"},
    {"MD", "Moldova"},
    {"ME", "Montenegro"},
    {"MF", "Saint Martin"},
    {"MG", "Madagascar"},
    {"MH", "Marshall Islands"},
    {"MK", "North Macedonia"},
    {"ML", "Mali"},
    {"MM", "Myanmar"},
    {"MN", "Mongolia"},
    {"MO", "Macao SAR"},
    {"MP", "Northern Mariana Islands"},
    {"MQ", "Martinique"},
    {"MR", "Mauritania"},
    {"MS", "Montserrat"},
    {"MT", "Malta"},
    {"MU", "Mauritius"},
    {"MV", "Maldives"},
    {"MW", "Malawi"},
    {"MX", "Mexico"},
    {"MY", "Malaysia"},
    {"MZ", "Mozambique"},
    {"NA", "Namibia"},
    {"NC", "New Caledonia"},
    {"NE", "Niger"},
    {"NF", "Norfolk Island"},
    {"NG", "Nigeria"},
    {"NI", "Nicaragua"},
    {"NL", "Netherlands"},
    {"NO", "Norway"},
    {"NP", "Nepal"},
    {"NR", "Nauru"},
    {"NU", "Niue"},
    {"NZ", "New Zealand"},
    {"OM", "Oman"},
    {"PA", "Panama"},
    {"PE", "Peru"},
    {"PF", "French Polynesia"},
    {"PG", "Papua New Guinea"},
    {"PH", "Philippines"},
    {"PK", "Pakistan"},
    {"PL", "Poland"},
    {"PM", "Saint Pierre and Miquelon"},
    {"PN", "Pitcairn Islands"},
    {"PR", "Puerto Rico"},
    {"PS", "Palestinian Territories"},
    {"PT", "Portugal"},
    {"PW", "Palau"},
    {"PY", "Paraguay"},
    {"QA", "Qatar"},
    {"RE", "Réunion"},
    {"RO", "Romania"},
    {"RS", "Serbia"},
    {"RU", "Russia"},
    {"RW", "Rwanda"},
    {"SA", "Saudi Arabia"},
    {"SB", "Solomon Islands"},
    {"SC", "Seychelles"},
    {"SD", "Sudan"},
    {"SE", "Sweden"},
    {"SG", "Singapore"},
    {"SH", "Saint Helena, Ascension and Tristan da Cunha"},
    {"SI", "Slovenia"},
    {"SJ", "Svalbard and Jan Mayen"},
    {"SK", "Slovakia"},
    {"SL", "Sierra Leone"},
    {"SM", "San Marino"},
    {"SN", "Senegal"},
    {"SO", "Somalia"},
    {"SR", "Suriname"},
    {"SS", "South Sudan"},
    {"ST", "São Tomé and Príncipe"},
    {"SV", "El Salvador"},
    {"SX", "Sint Maarten"},
    {"SY", "Syria"},
    {"SZ", "Eswatini"},
    {"TC", "Turks and Caicos Islands"},
    {"TD", "Chad"},
    {"TF", "French Southern Territories"},
    {"TG", "Togo"},
    {"TH", "Thailand"},
    {"TJ", "Tajikistan"},
    {"TK", "Tokelau"},
    {"TL", "Timor-Leste"},
    {"TM", "Turkmenistan"},
    {"TN", "Tunisia"},
    {"TO", "Tonga"},
    {"TR", "Türkiye"},
    {"TT", "Trinidad and Tobago"},
    {"TV", "Tuvalu"},
    {"TW", "Taiwan"},
    {"TZ", "Tanzania"},
    {"UA", "Ukraine"},
    {"UG", "Uganda"},
    {"UM", "U.S. Outlying Islands"},
    {"US", "United States"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"},
    {"VA", "Vatican City"},
    {"VC", "Saint Vincent and the Grenadines"},
    {"VE", "Venezuela"},
    {"VG", "British Virgin Islands"},
    {"VI", "U.S. Virgin Islands"},
    {"VN", "Vietnam"},
    {"VU", "Vanuatu"},
    {"WF", "Wallis and Futuna"},
    {"WS", "Samoa"},
    {"YE", "Yemen"},
    {"YT", "Mayotte"},
    {"ZA", "South Africa"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabwe"},
};

// Runs at compile time through the static_assert below. The strict < rejects duplicates as well as
// misplaced codes: a second "AD" after the first would fail the build.
constexpr bool SortedByCode() {
    for (size_t i = 1; i < std::size(kRegions); ++i)
        if (!(kRegions[i - 1].code < kRegions[i].code)) return false;
    return true;
}
static_assert(SortedByCode(), "keep kRegions sorted by code: the look-up is a binary search");

// Finds the entry for a code in either case, or null. lower_bound gives the first entry not below
// the code, so the result still has to be compared: "uk" becomes "UK", lands on "UM" and is
// refused, while "ZZ" runs to the end of the table.
const Entry* Find(const std::string& code) {
    // The length check comes first because the loop reads exactly two characters.
    if (code.size() != 2) return nullptr;
    std::string upper(2, ' ');
    for (size_t i = 0; i < 2; ++i) {
        // isalpha and toupper are undefined for negative char values other than EOF, so each byte
        // is made unsigned first.
        const auto c = static_cast<unsigned char>(code[i]);
        if (!std::isalpha(c)) return nullptr;
        upper[i] = static_cast<char>(std::toupper(c));
    }
    const Entry* end = std::end(kRegions);
    const Entry* it = std::lower_bound(std::begin(kRegions), end, upper,
                                       [](const Entry& e, const std::string& c) { return e.code < c; });
    return it != end && it->code == upper ? it : nullptr;
}

}  // namespace

// The result carries the table's spelling of the code, so "de" gives "DE" with "Germany".
std::optional<RegionInfo> RegionInfo::FromCode(const std::string& code) {
    const Entry* e = Find(code);
    if (!e) return std::nullopt;
    return RegionInfo(std::string(e->code), std::string(e->name));
}

bool RegionInfo::IsKnownRegion(const std::string& code) {
    return Find(code) != nullptr;
}

// No name in the table is empty, so an empty result can only mean an unknown code.
std::string RegionInfo::EnglishName(const std::string& code) {
    const Entry* e = Find(code);
    return e ? std::string(e->name) : std::string();
}

// The codes come out in table order, which the static_assert makes ascending.
std::vector<std::string> RegionInfo::AllCodes() {
    std::vector<std::string> out;
    out.reserve(std::size(kRegions));
    for (const Entry& e : kRegions) out.emplace_back(e.code);
    return out;
}

// Takes "pt_BR.UTF-8" to "pt_BR" and then to "BR". A locale without a region, such as "C" or "en",
// gives an empty string, and so does one whose remainder is not a known code: "zh_Hant_TW" leaves
// "Hant_TW", which is too long for Find.
std::string RegionInfo::RegionFromLocale(const std::string& locale) {
    // language[_REGION][.codeset][@modifier]; a dash works as the separator too.
    std::string_view rest(locale);
    // The codeset and modifier go first, because a dash in a codeset such as UTF-8 would otherwise
    // be taken for the separator. With neither present, find_first_of gives npos and substr keeps
    // the whole string.
    rest = rest.substr(0, rest.find_first_of(".@"));
    const size_t sep = rest.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    const std::string region(rest.substr(sep + 1));
    const Entry* e = Find(region);
    return e ? std::string(e->code) : std::string();
}

RegionInfo RegionInfo::CurrentRegion() {
    const std::string configured = ServiceSettings::Get<std::string>("region", "device_region", "");
    // An unset setting moves on to the locale silently, while an unknown code warns first. Case
    // does not matter: "de" is accepted.
    if (!configured.empty()) {
        if (auto r = FromCode(configured)) return *r;
        Log::Warning("region.device_region '" + configured + "' is no known region code; using the locale");
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        const std::string code = RegionFromLocale(value);
        // The dereference relies on RegionFromLocale returning either an empty string or a code
        // from the table.
        if (!code.empty()) return *FromCode(code);
        // With LC_ALL=C and LANG=de_DE the loop stops at LC_ALL, and the result is US, not DE.
        break;  // the first locale variable set decides, as for the C library
    }
    // The fallback needs "US" to stay in the table; without it this would dereference an empty
    // optional.
    return *FromCode("US");
}

// Trailing slashes are dropped so that the join has exactly one: a base ending in "/api//" gives a
// result ending in "/api/country/". An unset base gives an empty string instead of a bare path.
std::string RegionInfo::CountryLookupUrl() {
    std::string base = ServiceSettings::Get<std::string>("region", "ip_country_url", "");
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/country/";
}

}  // namespace snip
