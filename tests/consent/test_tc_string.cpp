// Our TCF v2 strings: the built-in consent string decoded field by field, round trips through
// both vendor encodings and every section, what the encoder refuses, and what the decoder makes
// of damaged or hostile text.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "consent/built_in_consent_string.h"
#include "consent/tc_string.h"
#include "engine/core/utc_time.h"

namespace Qorvel::CMP {
namespace {

snip::UtcTime At(const char* text) {
    return *snip::ParseUtc(text).time;
}

TEST(BuiltInConsentString, HoldsTheListedValuesFieldByField) {
    const std::string& text = BuiltInConsentString();
    ASSERT_EQ(text.size(), 240u);
    const size_t dot = text.find('.');
    ASSERT_EQ(dot, 44u) << "a core of 44 characters";
    EXPECT_EQ(text.size() - dot - 1, 195u) << "a disclosed-vendors segment of 195 characters";
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos);

    DecodedTCString d = DecodeTCString(text);
    ASSERT_TRUE(d) << d.error;
    // 213 bits of fixed fields, 17 for each of the two empty vendor sections and 12 for the
    // restriction count make 259; padded to 33 bytes, 264 bits, they fill the 44 characters
    // exactly.
    EXPECT_EQ(d.coreBits, 259);
    const TCCore& c = d.data->core;
    EXPECT_EQ(c.version, 2);
    EXPECT_EQ(snip::FormatUtc(c.created, 1), "2023-10-24T09:59:13.2Z");
    EXPECT_EQ(snip::FormatUtc(c.lastUpdated, 1), "2023-10-24T09:59:13.2Z");
    EXPECT_EQ(c.cmpId, 177);
    EXPECT_EQ(c.cmpVersion, 1);
    EXPECT_EQ(c.consentScreen, 1);
    EXPECT_EQ(c.consentLanguage, "EN");
    EXPECT_EQ(c.vendorListVersion, 153);
    EXPECT_EQ(c.tcfPolicyVersion, 2);
    EXPECT_FALSE(c.isServiceSpecific);
    EXPECT_FALSE(c.useNonStandardTexts);
    EXPECT_TRUE(c.specialFeatureOptIns.empty());
    EXPECT_TRUE(c.purposesConsent.empty());
    EXPECT_TRUE(c.purposesLITransparency.empty());
    EXPECT_FALSE(c.purposeOneTreatment);
    EXPECT_EQ(c.publisherCC, "IS");
    EXPECT_TRUE(c.vendorConsents.empty());
    // With no ids the section is a 16-bit maximum of 0 and the encoding bit; a range would add a
    // 12-bit count.
    EXPECT_EQ(d.vendorConsentsEncoding, VendorEncoding::BitField);
    EXPECT_TRUE(c.vendorLegitimateInterests.empty());
    EXPECT_TRUE(c.publisherRestrictions.empty());

    ASSERT_TRUE(d.data->disclosedVendors);
    const IdSet& disclosed = *d.data->disclosedVendors;
    EXPECT_EQ(disclosed.size(), 792u);
    // As a bit field the segment takes 3 bits of type, 16 of maximum id, 1 of encoding and 1142 of
    // ids: 1162, padded to 1168, which gives the 195 characters above.
    EXPECT_EQ(*disclosed.rbegin(), 1142);
    EXPECT_EQ(d.disclosedVendorsEncoding, VendorEncoding::BitField);
    EXPECT_FALSE(d.data->allowedVendors);
    // Made by the encoder from its values, so the two agree.
    EXPECT_EQ(*d.data, BuiltInConsentStringData());
}

TEST(TCString, Base64UrlHasNoPaddingAndUsesTheUrlAlphabet) {
    // Takes each byte's highest bit first, the order in which the encoder packs them.
    auto bitsOf = [](std::initializer_list<int> bytes) {
        std::vector<bool> bits;
        for (int b : bytes)
            for (int i = 7; i >= 0; --i) bits.push_back(((b >> i) & 1) != 0);
        return bits;
    };
    EXPECT_EQ(Base64UrlEncode(bitsOf({'M', 'a', 'n'})), "TWFu");
    EXPECT_EQ(Base64UrlEncode(bitsOf({'M', 'a'})), "TWE");
    EXPECT_EQ(Base64UrlEncode(bitsOf({'M'})), "TQ");
    // These 16 bits split into 62, 63 and, with two zeros added, 60: the two characters in which
    // the URL alphabet differs from the plain one, then an 8.
    EXPECT_EQ(Base64UrlEncode(bitsOf({0xFB, 0xFF})), "-_8");
    // Bits short of a byte are padded with zeros to the byte.
    EXPECT_EQ(Base64UrlEncode({true}), "gA");
}

TCStringData Rich() {
    TCStringData d;
    TCCore& c = d.core;
    // Both times are whole tenths of a second; finer ones would be cut by the encoder, and the
    // comparison of the whole data would fail.
    c.created = At("2027-03-01T12:34:56.7Z");
    c.lastUpdated = At("2027-03-02T08:00:00.1Z");
    c.cmpId = 421;
    c.cmpVersion = 7;
    c.consentScreen = 3;
    c.consentLanguage = "DE";
    c.vendorListVersion = 4095;
    c.tcfPolicyVersion = 4;
    c.isServiceSpecific = true;
    c.useNonStandardTexts = true;
    // 12 is the last special feature and, in the next line, 24 the last purpose that the format
    // has room for.
    c.specialFeatureOptIns = {1, 12};
    c.purposesConsent = {1, 2, 3, 10, 24};
    c.purposesLITransparency = {2, 7, 11};
    c.purposeOneTreatment = true;
    c.publisherCC = "ZZ";
    c.vendorConsents = {1, 3, 4, 5, 6, 7, 50};
    // One run and one far id cost 12 + 33 + 17 = 62 bits as ranges; a bit field up to 65535, the
    // highest id that 16 bits hold, would need 65535.
    for (int id = 100; id <= 2000; ++id) c.vendorLegitimateInterests.insert(id);
    c.vendorLegitimateInterests.insert(65535);
    // The second restriction has the highest purpose that six bits hold, the highest type that two
    // bits hold and no vendors, so an empty list must survive the round trip too.
    c.publisherRestrictions = {{1, 0, {755, 756, 757, 2898}}, {63, 3, {}}};
    d.disclosedVendors = IdSet{597, 755, 1301};
    // A run of 50 is close to the turning point: 45 bits as one range against 50 as a bit field.
    d.allowedVendors = IdSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                             35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    return d;
}

TEST(TCString, EveryFieldAndSegmentReadsBack) {
    const TCStringData data = Rich();
    EncodedTCString e = EncodeTCString(data);
    ASSERT_TRUE(e) << e.error;
    // Two dots part three segments: the core, the disclosed vendors and the allowed vendors.
    EXPECT_EQ(std::count(e.text.begin(), e.text.end(), '.'), 2);
    DecodedTCString d = DecodeTCString(e.text);
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(*d.data, data);
    // A few scattered ids are cheaper as bits; one long run is cheaper as a range; a short list of
    // far-apart ids is cheaper as ranges.
    EXPECT_EQ(d.vendorConsentsEncoding, VendorEncoding::BitField);
    EXPECT_EQ(d.vendorLegitimateInterestsEncoding, VendorEncoding::Range);
    EXPECT_EQ(d.disclosedVendorsEncoding, VendorEncoding::Range);
}

TEST(TCString, MomentsKeepDecisecondsAndDropTheRest) {
    TCStringData data;
    // The 89 milliseconds beyond the tenth are dropped, giving .700; rounding would have given
    // .800.
    data.core.created = At("2027-03-01T12:34:56.789Z");
    data.core.lastUpdated = At("1970-01-01T00:00:00Z");
    DecodedTCString d = DecodeTCString(EncodeTCString(data).text);
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(snip::FormatUtc(d.data->core.created, 3), "2027-03-01T12:34:56.700Z");
    EXPECT_EQ(d.data->core.lastUpdated.time_since_epoch().count(), 0);
}

TEST(TCString, ValuesThatDoNotFitAreRefusedNotCut) {
    struct Case {
        const char* what;
        void (*change)(TCStringData&);
        const char* error;
    };
    // Several values sit just outside the limits: 4096 is one more than 12 bits hold, 65536 one
    // more than 16, 64 one more than six, and 25 follows the last purpose. Ids start at 1, so 0 is
    // refused too.
    const Case cases[] = {
        {"cmp id", [](TCStringData& d) { d.core.cmpId = 4096; }, "cmpId 4096 does not fit in 12 bits"},
        {"negative", [](TCStringData& d) { d.core.consentScreen = -1; }, "consentScreen -1 does not fit"},
        {"language", [](TCStringData& d) { d.core.consentLanguage = "e1"; },
         "consentLanguage is not two letters"},
        {"country", [](TCStringData& d) { d.core.publisherCC = "DEU"; }, "publisherCC is not two letters"},
        {"purpose", [](TCStringData& d) { d.core.purposesConsent = {25}; },
         "purposesConsent holds an id outside"},
        {"feature", [](TCStringData& d) { d.core.specialFeatureOptIns = {0}; },
         "specialFeatureOptIns holds an id"},
        {"vendor", [](TCStringData& d) { d.core.vendorConsents = {65536}; },
         "vendorConsents holds an id outside"},
        {"disclosed", [](TCStringData& d) { d.disclosedVendors = IdSet{0}; }, "disclosedVendors holds an id"},
        {"before 1970", [](TCStringData& d) { d.core.created = At("1969-12-31T23:59:59Z"); }, "created"},
        {"restriction",
         [](TCStringData& d) {
             d.core.publisherRestrictions = {{64, 0, {}}};
         },
         "purposeId 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New default data for each case, so the changed field is the one thing that can be
        // refused.
        TCStringData data;
        c.change(data);
        EncodedTCString e = EncodeTCString(data);
        EXPECT_FALSE(e);
        // A refusal leaves no text, so a caller cannot pass on half a string.
        EXPECT_TRUE(e.text.empty());
        EXPECT_NE(e.error.find(c.error), std::string::npos) << e.error;
    }
}

TEST(TCString, DamagedTextIsAnErrorWithTheReason) {
    const std::string good = BuiltInConsentString();
    const std::string core = good.substr(0, good.find('.'));
    // The version field is the first six bits: "B" is 000001, version 1.
    std::string v1 = core;
    v1[0] = 'B';
    // A segment of type 5 ("o" = 101000: type 5, then a zero).
    const std::string type5 = core + ".oAAA";
    struct Case {
        std::string text;
        const char* error;
    };
    // Segments are counted from 1, the core being the first. Twenty characters carry 120 bits, too
    // few for the core's fixed 213. In the last case the disclosed-vendors segment is added once
    // more, as the third.
    const Case cases[] = {
        {"", "segment 1 is empty"},
        {core + ".", "segment 2 is empty"},
        {"CP0K9Zs=", "segment 1 is not base64url"},
        {"CP0K9Zs P0", "segment 1 is not base64url"},
        {v1, "version 1 is not 2"},
        {core.substr(0, 20), "the core segment ends before its last field"},
        {type5, "segment 2 has the unknown segment type 5"},
        {core + "." + good.substr(good.find('.') + 1, 20), "segment 2: ends before its last field"},
        {good + "." + good.substr(good.find('.') + 1), "segment 3 repeats segment type 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecodedTCString d = DecodeTCString(c.text);
        EXPECT_FALSE(d);
        EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
}

TEST(TCString, ARangeEntryOutsideItsSectionIsRefused) {
    TCStringData data;
    data.core.vendorConsents = {};
    for (int id = 10; id <= 900; ++id) data.core.vendorConsents.insert(id);
    std::string text = EncodeTCString(data).text;
    // If the encoder had picked the bit field, the edit below would not put a range entry out of
    // bounds at all.
    ASSERT_EQ(DecodeTCString(text).vendorConsentsEncoding, VendorEncoding::Range);
    // The vendor consents' maximum id is the 16 bits from bit 213; lowered to 899 it leaves the
    // range 10..900 reaching outside the section.
    std::vector<bool> bits;
    // Undoes base64url, six bits to a character, highest first. This works because the string is a
    // core alone; a dot would not be found in the alphabet.
    for (char ch : text) {
        const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        const int v = static_cast<int>(alphabet.find(ch));
        for (int i = 5; i >= 0; --i) bits.push_back(((v >> i) & 1) != 0);
    }
    const int maxIdAt = 213;
    // Writes 899 into bits 213 to 228, highest bit first, and leaves the range entry after them
    // alone.
    for (int i = 0; i < 16; ++i) bits[static_cast<size_t>(maxIdAt + i)] = ((899 >> (15 - i)) & 1) != 0;
    DecodedTCString d = DecodeTCString(Base64UrlEncode(bits));
    EXPECT_FALSE(d);
    EXPECT_NE(d.error.find("vendor consents: a range entry 10..900 lies outside 1..899"), std::string::npos)
        << d.error;
}

// Any text at all: cut short, bits flipped, random characters. The decoder answers or refuses,
// and what it accepts encodes again to a string that reads back the same.
TEST(TCString, AnyTextDecodesOrIsRefused) {
    const std::string good = EncodeTCString(Rich()).text;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
    // A fixed seed makes a failing text come up again on the next run.
    std::mt19937 random(7);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        switch (i % 3) {
            case 0:
                text = good.substr(0, random() % (good.size() + 1));
                break;
            case 1:
                for (int k = 0; k < 3; ++k)
                    text[random() % text.size()] = alphabet[random() % alphabet.size()];
                break;
            default:
                text.assign(random() % 80, 'A');
                for (char& ch : text) ch = alphabet[random() % alphabet.size()];
        }
        DecodedTCString d = DecodeTCString(text);
        if (!d) {
            EXPECT_FALSE(d.error.empty());
            continue;
        }
        ++accepted;
        // Only the data is compared, not the strings: the accepted text may carry a vendor
        // encoding that the encoder would not have picked for the same ids.
        EncodedTCString again = EncodeTCString(*d.data);
        ASSERT_TRUE(again) << again.error << " for " << text;
        DecodedTCString back = DecodeTCString(again.text);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.data, *d.data) << text;
    }
    // Without this the loop would also pass if the decoder refused everything and the second
    // encoding were never tried.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace Qorvel::CMP
