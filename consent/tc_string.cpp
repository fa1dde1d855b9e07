/*
 * Converts consent data to dot-joined base64url segments and back. Encoding checks each value
 * first, because the bit writer silently drops whatever does not fit, then writes the fields in a
 * fixed order that the reading side must mirror width for width. Decoding splits the text at the
 * dots, expands a segment into bits and reads them through a reader that stays failed after the
 * first read past the end. The reading helpers return false with an empty error when bits run out,
 * and fill the error when the content itself is wrong. Decoded data reaches the result only after
 * the last segment has been read.
 */
#include "consent/tc_string.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Qorvel::CMP {
namespace {

// Field widths of the framework's version 2.
constexpr int kVersionBits = 6;
constexpr int kTimeBits = 36;
constexpr int kCmpIdBits = 12;
constexpr int kCmpVersionBits = 12;
constexpr int kConsentScreenBits = 6;
constexpr int kLetterBits = 6;
constexpr int kVendorListVersionBits = 12;
constexpr int kPolicyVersionBits = 6;
constexpr int kSpecialFeatureBits = 12;
constexpr int kPurposeBits = 24;
constexpr int kVendorIdBits = 16;
constexpr int kNumEntriesBits = 12;
constexpr int kNumRestrictionsBits = 12;
constexpr int kRestrictionPurposeBits = 6;
constexpr int kRestrictionTypeBits = 2;
constexpr int kSegmentTypeBits = 3;
constexpr int kPublisherCustomCountBits = 6;

// With 16 bits per id this is 65535. The largest id of a section is written at the same width, so
// it has the same limit.
constexpr int kMaxVendorId = (1 << kVendorIdBits) - 1;
// At most 4095 entries can be counted in 12 bits; CheckCore uses this limit to refuse a
// restriction that would need more.
constexpr int kMaxEntries = (1 << kNumEntriesBits) - 1;

// A character's position is its six-bit value, so AlphabetIndex has to stay the exact inverse of
// this order.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Maps a character back to 0..63: 'A' gives 0, 'a' 26, '0' 52. The result is -1 for other
// characters, including '=', '+' and '/'.
int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Collects bits with the most significant first and checks nothing, so callers must have verified
// ranges beforehand.
class BitWriter {
  public:
    // Put(5, 4) appends 0, 1, 0, 1. Bits above the width are lost: 20 at width 4 would be written
    // as 4.
    void Put(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
    }
    void Flag(bool b) { bits.push_back(b); }
    std::vector<bool> bits;
};

// Owns its bits and hands them out from the front. A failed read leaves the position and the
// caller's value unchanged.
class BitReader {
  public:
    explicit BitReader(std::vector<bool> b) : bits(std::move(b)) {}
    /// False once a read would pass the end; the reader then stays failed.
    bool Get(int width, uint64_t& out) {
        // The failure sticks: with 3 bits left, a read of 6 fails, and a read of 1 after it fails
        // too, although a bit is there. This lets callers chain reads and test the outcome once.
        if (failed || position + static_cast<size_t>(width) > bits.size()) {
            failed = true;
            return false;
        }
        out = 0;
        // Reverses BitWriter::Put: the bits 0, 1, 0, 1 build up 0, 1, 2, 5.
        for (int i = 0; i < width; ++i) out = (out << 1) | (bits[position++] ? 1u : 0u);
        return true;
    }
    // Meant for fields narrower than an int. The 36-bit times have to go through Get, or the cast
    // would cut them.
    bool Int(int width, int& out) {
        uint64_t v = 0;
        if (!Get(width, v)) return false;
        out = static_cast<int>(v);
        return true;
    }
    bool Flag(bool& out) {
        uint64_t v = 0;
        if (!Get(1, v)) return false;
        out = v != 0;
        return true;
    }
    // Counts the bits consumed so far, which ReadCore reports as the length of the core fields.
    size_t Position() const { return position; }

  private:
    std::vector<bool> bits;
    size_t position = 0;
    bool failed = false;
};

// ---- writing ----

bool FitsLetters(const std::string& s) {
    // Only capitals pass, because CoreBits stores each letter as its distance from 'A' and the
    // reader accepts 0..25.
    return s.size() == 2 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Returns the reason, or an empty string when the ids fit. The set is sorted, so its first and
// last elements bound the rest; an empty set passes.
std::string CheckIds(const IdSet& ids, int maxId, const std::string& what) {
    if (!ids.empty() && (*ids.begin() < 1 || *ids.rbegin() > maxId))
        return what + " holds an id outside 1.." + std::to_string(maxId);
    return {};
}

// Returns an empty string when the value fits. Width 12 accepts 0..4095 and refuses 4096; the
// 64-bit shift is needed for the 36-bit times.
std::string CheckRange(int64_t value, int width, const std::string& what) {
    if (value < 0 || value >= (int64_t{1} << width))
        return what + " " + std::to_string(value) + " does not fit in " + std::to_string(width) + " bits";
    return {};
}

// The position of a bit is its id: {1, 3} at width 4 becomes 1010. An id above the width would
// vanish without notice, which is why CheckCore bounds the sets.
void PutFixedBits(BitWriter& w, const IdSet& ids, int width) {
    for (int id = 1; id <= width; ++id) w.Flag(ids.count(id) != 0);
}

// Consecutive ids as [first, last] runs.
std::vector<std::pair<int, int>> Runs(const IdSet& ids) {
    // For {1, 2, 3, 7} the result is [1, 3] and [7, 7]. The set yields ids ascending and without
    // duplicates, so comparing with the last run is enough.
    std::vector<std::pair<int, int>> runs;
    for (int id : ids) {
        if (!runs.empty() && runs.back().second + 1 == id)
            runs.back().second = id;
        else
            runs.emplace_back(id, id);
    }
    return runs;
}

// Writes the entry count and then the runs. The count must not exceed kMaxEntries, which the
// callers make sure of.
void PutRangeEntries(BitWriter& w, const std::vector<std::pair<int, int>>& runs) {
    w.Put(runs.size(), kNumEntriesBits);
    for (const auto& [first, last] : runs) {
        // The flag tells the reader whether a second id follows: a lone id costs 17 bits, a longer
        // run 33.
        w.Flag(first != last);
        w.Put(static_cast<uint64_t>(first), kVendorIdBits);
        if (first != last) w.Put(static_cast<uint64_t>(last), kVendorIdBits);
    }
}

// MaxVendorId, IsRangeEncoding, then a bit field or range entries, whichever is shorter.
void PutVendorSection(BitWriter& w, const IdSet& ids) {
    const int maxId = ids.empty() ? 0 : *ids.rbegin();
    const std::vector<std::pair<int, int>> runs = Runs(ids);
    // Counts what PutRangeEntries would write, so both have to change together. Ids 1..100 cost 12
    // + 33 = 45 bits against 100 for the bit field, so the range wins; {1, 5} costs 12 + 17 + 17 =
    // 46 against 5, so the bit field wins.
    size_t rangeBits = kNumEntriesBits;
    for (const auto& [first, last] : runs)
        rangeBits += 1 + kVendorIdBits + (first != last ? kVendorIdBits : 0);
    const bool range =
        runs.size() <= static_cast<size_t>(kMaxEntries) && rangeBits < static_cast<size_t>(maxId);
    // An empty set comes out as 17 zero bits: maximum 0, the bit field flag and no ids, since 12
    // is not below 0.
    w.Put(static_cast<uint64_t>(maxId), kVendorIdBits);
    w.Flag(range);
    if (range)
        PutRangeEntries(w, runs);
    else
        for (int id = 1; id <= maxId; ++id) w.Flag(ids.count(id) != 0);
}

// Returns the first reason the core cannot be written, or an empty string. CoreBits relies on
// these checks for its casts and letter arithmetic.
std::string CheckCore(const TCCore& c) {
    // Times count milliseconds while the string holds tenths of a second, hence the division by
    // 100.
    auto deciseconds = [](snip::UtcTime t) { return t.time_since_epoch().count() / 100; };
    const std::pair<int64_t, std::pair<int, const char*>> numbers[] = {
        {c.version, {kVersionBits, "version"}},
        {deciseconds(c.created), {kTimeBits, "created"}},
        {deciseconds(c.lastUpdated), {kTimeBits, "lastUpdated"}},
        {c.cmpId, {kCmpIdBits, "cmpId"}},
        {c.cmpVersion, {kCmpVersionBits, "cmpVersion"}},
        {c.consentScreen, {kConsentScreenBits, "consentScreen"}},
        {c.vendorListVersion, {kVendorListVersionBits, "vendorListVersion"}},
        {c.tcfPolicyVersion, {kPolicyVersionBits, "tcfPolicyVersion"}},
    };
    for (const auto& [value, field] : numbers)
        if (std::string e = CheckRange(value, field.first, field.second); !e.empty()) return e;
    // The range check above misses the last moments before 1970: -50 ms divided by 100 truncates
    // to 0 and passes. Testing the undivided count catches them.
    if (c.created.time_since_epoch().count() < 0) return "created is before 1970";
    if (c.lastUpdated.time_since_epoch().count() < 0) return "lastUpdated is before 1970";
    if (!FitsLetters(c.consentLanguage)) return "consentLanguage is not two letters A to Z";
    if (!FitsLetters(c.publisherCC)) return "publisherCC is not two letters A to Z";
    const std::pair<const IdSet*, std::pair<int, const char*>> sets[] = {
        {&c.specialFeatureOptIns, {kSpecialFeatureBits, "specialFeatureOptIns"}},
        {&c.purposesConsent, {kPurposeBits, "purposesConsent"}},
        {&c.purposesLITransparency, {kPurposeBits, "purposesLITransparency"}},
        {&c.vendorConsents, {kMaxVendorId, "vendorConsents"}},
        {&c.vendorLegitimateInterests, {kMaxVendorId, "vendorLegitimateInterests"}},
    };
    for (const auto& [ids, field] : sets)
        if (std::string e = CheckIds(*ids, field.first, field.second); !e.empty()) return e;
    if (c.publisherRestrictions.size() > static_cast<size_t>((1 << kNumRestrictionsBits) - 1))
        return "too many publisher restrictions";
    for (const PublisherRestriction& r : c.publisherRestrictions) {
        if (std::string e = CheckRange(r.purposeId, kRestrictionPurposeBits, "restriction purposeId");
            !e.empty())
            return e;
        if (std::string e = CheckRange(r.restrictionType, kRestrictionTypeBits, "restrictionType");
            !e.empty())
            return e;
        if (std::string e = CheckIds(r.vendors, kMaxVendorId, "restriction vendors"); !e.empty()) return e;
        // Restrictions have no bit field to fall back on, unlike vendor sections. The odd ids from
        // 1 to 8191 make 4096 runs, one more than can be counted, and are refused.
        if (Runs(r.vendors).size() > static_cast<size_t>(kMaxEntries))
            return "a restriction has too many entries";
    }
    return {};
}

// Expects a core that passed CheckCore. The order of the writes is the format itself; a change
// here needs the same change in ReadCore.
std::vector<bool> CoreBits(const TCCore& c) {
    BitWriter w;
    w.Put(static_cast<uint64_t>(c.version), kVersionBits);
    // The remainder below a tenth of a second is dropped: 1234 ms is stored as 12 and reads back
    // as 1200 ms.
    w.Put(static_cast<uint64_t>(c.created.time_since_epoch().count() / 100), kTimeBits);
    w.Put(static_cast<uint64_t>(c.lastUpdated.time_since_epoch().count() / 100), kTimeBits);
    w.Put(static_cast<uint64_t>(c.cmpId), kCmpIdBits);
    w.Put(static_cast<uint64_t>(c.cmpVersion), kCmpVersionBits);
    w.Put(static_cast<uint64_t>(c.consentScreen), kConsentScreenBits);
    // "EN" is stored as 4 and 13, six bits each.
    for (char ch : c.consentLanguage) w.Put(static_cast<uint64_t>(ch - 'A'), kLetterBits);
    w.Put(static_cast<uint64_t>(c.vendorListVersion), kVendorListVersionBits);
    w.Put(static_cast<uint64_t>(c.tcfPolicyVersion), kPolicyVersionBits);
    w.Flag(c.isServiceSpecific);
    w.Flag(c.useNonStandardTexts);
    PutFixedBits(w, c.specialFeatureOptIns, kSpecialFeatureBits);
    PutFixedBits(w, c.purposesConsent, kPurposeBits);
    PutFixedBits(w, c.purposesLITransparency, kPurposeBits);
    w.Flag(c.purposeOneTreatment);
    for (char ch : c.publisherCC) w.Put(static_cast<uint64_t>(ch - 'A'), kLetterBits);
    PutVendorSection(w, c.vendorConsents);
    PutVendorSection(w, c.vendorLegitimateInterests);
    w.Put(c.publisherRestrictions.size(), kNumRestrictionsBits);
    for (const PublisherRestriction& r : c.publisherRestrictions) {
        w.Put(static_cast<uint64_t>(r.purposeId), kRestrictionPurposeBits);
        w.Put(static_cast<uint64_t>(r.restrictionType), kRestrictionTypeBits);
        // An empty vendor set is written as a count of zero, and the restriction itself stays in
        // the list.
        PutRangeEntries(w, Runs(r.vendors));
    }
    return w.bits;
}

// Later segments begin with their type in three bits, which the decoder needs because it accepts
// them in either order.
std::vector<bool> VendorSegmentBits(int segmentType, const IdSet& ids) {
    BitWriter w;
    w.Put(static_cast<uint64_t>(segmentType), kSegmentTypeBits);
    PutVendorSection(w, ids);
    return w.bits;
}

// ---- reading ----

std::optional<std::vector<bool>> Base64UrlBits(std::string_view text) {
    std::vector<bool> bits;
    bits.reserve(text.size() * 6);
    for (char c : text) {
        const int v = AlphabetIndex(c);
        // One foreign character rejects the whole segment, and padding with '=' counts as foreign.
        if (v < 0) return std::nullopt;
        for (int i = 5; i >= 0; --i) bits.push_back(((v >> i) & 1) != 0);
    }
    // May hold a few more bits than were encoded, because the encoder fills up with zeros. The
    // readers stop after their last field and ignore the rest.
    return bits;
}

// False covers both running out of bits and a six-bit value of 26..63, which stands for no letter.
bool ReadLetters(BitReader& r, std::string& out) {
    out.clear();
    for (int i = 0; i < 2; ++i) {
        int v = 0;
        if (!r.Int(kLetterBits, v) || v > 25) return false;
        out += static_cast<char>('A' + v);
    }
    return true;
}

// A width of zero reads nothing and succeeds with an empty set, as happens when a publisher
// segment declares no custom purposes.
bool ReadFixedBits(BitReader& r, int width, IdSet& out) {
    out.clear();
    for (int id = 1; id <= width; ++id) {
        bool b = false;
        if (!r.Flag(b)) return false;
        if (b) out.insert(id);
    }
    return true;
}

// Range entries whose ids lie in 1..maxId; `error` says why when they do not.
bool ReadRangeEntries(BitReader& r, int maxId, IdSet& out, std::string& error) {
    int entries = 0;
    // Returning false without touching the error means the bits ran out; callers use that to
    // choose their message.
    if (!r.Int(kNumEntriesBits, entries)) return false;
    for (int i = 0; i < entries; ++i) {
        bool isRange = false;
        int first = 0;
        int last = 0;
        if (!r.Flag(isRange) || !r.Int(kVendorIdBits, first)) return false;
        // A single id is treated as a range of one, so the check and the insertion below serve
        // both forms.
        last = first;
        if (isRange && !r.Int(kVendorIdBits, last)) return false;
        // Catches id 0, a reversed range such as 9..4, and ids above the limit.
        if (first < 1 || last < first || last > maxId) {
            error = "a range entry " + std::to_string(first) + ".." + std::to_string(last) +
                    " lies outside 1.." + std::to_string(maxId);
            return false;
        }
        // Entries may overlap or come in any order, since the set keeps an id once and sorts it.
        for (int id = first; id <= last; ++id) out.insert(id);
    }
    return true;
}

bool ReadVendorSection(BitReader& r, IdSet& out, VendorEncoding& encoding, std::string& error) {
    out.clear();
    int maxId = 0;
    bool range = false;
    if (!r.Int(kVendorIdBits, maxId) || !r.Flag(range)) return false;
    encoding = range ? VendorEncoding::Range : VendorEncoding::BitField;
    // The section's own maximum bounds its entries: with a maximum of 10, an entry 8..12 is an
    // error even though both ids fit in 16 bits.
    if (range) return ReadRangeEntries(r, maxId, out, error);
    for (int id = 1; id <= maxId; ++id) {
        bool b = false;
        if (!r.Flag(b)) return false;
        if (b) out.insert(id);
    }
    return true;
}

// Returns the error, empty on success. Fields are filled as they are read, so after an error the
// core is partly written and the caller must drop it.
std::string ReadCore(BitReader& r, TCCore& c, DecodedTCString& out) {
    const std::string cut = "the core segment ends before its last field";
    std::string error;
    uint64_t created = 0;
    uint64_t updated = 0;
    if (!r.Int(kVersionBits, c.version)) return cut;
    // Checked before anything else is read, because the widths used below hold for version 2.
    if (c.version != 2) return "version " + std::to_string(c.version) + " is not 2";
    if (!r.Get(kTimeBits, created) || !r.Get(kTimeBits, updated)) return cut;
    // Widened to 64 bits before multiplying, since a 36-bit count times 100 does not fit in 32
    // bits.
    c.created = snip::UtcTime(snip::Milliseconds(static_cast<int64_t>(created) * 100));
    c.lastUpdated = snip::UtcTime(snip::Milliseconds(static_cast<int64_t>(updated) * 100));
    if (!r.Int(kCmpIdBits, c.cmpId) || !r.Int(kCmpVersionBits, c.cmpVersion) ||
        !r.Int(kConsentScreenBits, c.consentScreen))
        return cut;
    if (!ReadLetters(r, c.consentLanguage)) return "consentLanguage is not two letters";
    if (!r.Int(kVendorListVersionBits, c.vendorListVersion) ||
        !r.Int(kPolicyVersionBits, c.tcfPolicyVersion) || !r.Flag(c.isServiceSpecific) ||
        !r.Flag(c.useNonStandardTexts) || !ReadFixedBits(r, kSpecialFeatureBits, c.specialFeatureOptIns) ||
        !ReadFixedBits(r, kPurposeBits, c.purposesConsent) ||
        !ReadFixedBits(r, kPurposeBits, c.purposesLITransparency) || !r.Flag(c.purposeOneTreatment))
        return cut;
    if (!ReadLetters(r, c.publisherCC)) return "publisherCC is not two letters";
    if (!ReadVendorSection(r, c.vendorConsents, out.vendorConsentsEncoding, error))
        return error.empty() ? cut : "vendor consents: " + error;
    if (!ReadVendorSection(r, c.vendorLegitimateInterests, out.vendorLegitimateInterestsEncoding, error))
        return error.empty() ? cut : "vendor legitimate interests: " + error;
    int restrictions = 0;
    if (!r.Int(kNumRestrictionsBits, restrictions)) return cut;
    for (int i = 0; i < restrictions; ++i) {
        PublisherRestriction p;
        if (!r.Int(kRestrictionPurposeBits, p.purposeId) || !r.Int(kRestrictionTypeBits, p.restrictionType))
            return cut;
        // A restriction carries no maximum of its own, so the widest id serves as the limit. What
        // can still fail here is a zero id or a reversed range.
        if (!ReadRangeEntries(r, kMaxVendorId, p.vendors, error))
            return error.empty() ? cut : "publisher restriction: " + error;
        c.publisherRestrictions.push_back(std::move(p));
    }
    // Taken right after the last field, so the zero bits that fill up the segment are not counted.
    out.coreBits = static_cast<int>(r.Position());
    return {};
}

}  // namespace

// Packs into whole bytes before splitting into characters, which affects the length: 10 bits
// become 2 bytes and then 3 characters, where six-bit groups alone would need 2.
std::string Base64UrlEncode(const std::vector<bool>& bits) {
    std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
    // The first bit lands in the top of the first byte; bit 9 sets 0x40 in the second.
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) bytes[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
    std::string out;
    // Rounds up to the exact length: 1, 2 or 3 bytes give 2, 3 or 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Bytes missing from the last group stay zero and supply the low bits of its final
        // character.
        uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) chunk |= bytes[i + 2];
        // n bytes carry 8n bits: 2, 3 or 4 characters, no padding.
        for (size_t k = 0; k < n + 1; ++k) out += kAlphabet[(chunk >> (18 - 6 * k)) & 0x3Fu];
    }
    return out;
}

// Runs all the checks before writing anything, so a result with an error has no text.
EncodedTCString EncodeTCString(const TCStringData& data) {
    EncodedTCString out;
    out.error = CheckCore(data.core);
    if (!out.error.empty()) return out;
    const std::pair<const std::optional<IdSet>*, const char*> segments[] = {
        {&data.disclosedVendors, "disclosedVendors"}, {&data.allowedVendors, "allowedVendors"}};
    for (const auto& [ids, name] : segments) {
        // An unset optional means no segment at all, which differs from a set that is present but
        // empty.
        if (!*ids) continue;
        out.error = CheckIds(**ids, kMaxVendorId, name);
        if (!out.error.empty()) return out;
    }
    out.text = Base64UrlEncode(CoreBits(data.core));
    // A present but empty set still produces a segment: type 1 and 17 zero bits give "IAAA".
    if (data.disclosedVendors)
        out.text += "." + Base64UrlEncode(VendorSegmentBits(1, *data.disclosedVendors));
    if (data.allowedVendors) out.text += "." + Base64UrlEncode(VendorSegmentBits(2, *data.allowedVendors));
    return out;
}

DecodedTCString DecodeTCString(std::string_view text) {
    DecodedTCString out;
    TCStringData data;
    size_t start = 0;
    // Leaves through the break after the last segment, or through a return at the first error.
    for (int index = 1;; ++index) {
        const size_t dot = text.find('.', start);
        const std::string_view segment =
            text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const std::string name = "segment " + std::to_string(index);
        // Also catches an empty text, two dots in a row and a dot at the end.
        if (segment.empty()) {
            out.error = name + " is empty";
            return out;
        }
        std::optional<std::vector<bool>> bits = Base64UrlBits(segment);
        if (!bits) {
            out.error = name + " is not base64url";
            return out;
        }
        BitReader r(std::move(*bits));
        if (index == 1) {
            // The result is passed along as well, because the encodings and the bit count go
            // straight into it. After a failure they may be set while the data is not.
            out.error = ReadCore(r, data.core, out);
            if (!out.error.empty()) return out;
        } else {
            int type = 0;
            if (!r.Int(kSegmentTypeBits, type)) {
                out.error = name + " has no segment type";
                return out;
            }
            std::string error;
            if (type == 1 || type == 2) {
                std::optional<IdSet>& target = type == 1 ? data.disclosedVendors : data.allowedVendors;
                // Refuses a second list of the same type, which would otherwise replace the first.
                if (target) {
                    out.error = name + " repeats segment type " + std::to_string(type);
                    return out;
                }
                VendorEncoding encoding = VendorEncoding::BitField;
                IdSet ids;
                if (!ReadVendorSection(r, ids, encoding, error)) {
                    out.error = name + ": " + (error.empty() ? "ends before its last field" : error);
                    return out;
                }
                if (type == 1) out.disclosedVendorsEncoding = encoding;
                target = std::move(ids);
            } else if (type == 3) {
                // The publisher's own purposes: valid, and nothing here reads them.
                IdSet skip;
                int custom = 0;
                // Still walks through the fields, so a cut segment is reported. Both custom lists
                // share one length: a count of 2 makes 3 + 24 + 24 + 6 + 2 + 2 = 61 bits.
                if (!ReadFixedBits(r, kPurposeBits, skip) || !ReadFixedBits(r, kPurposeBits, skip) ||
                    !r.Int(kPublisherCustomCountBits, custom) || !ReadFixedBits(r, custom, skip) ||
                    !ReadFixedBits(r, custom, skip)) {
                    out.error = name + ": ends before its last field";
                    return out;
                }
            } else {
                out.error = name + " has the unknown segment type " + std::to_string(type);
                return out;
            }
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Set only here, because the result's bool conversion asks whether data is present.
    out.data = std::move(data);
    return out;
}

}  // namespace Qorvel::CMP
