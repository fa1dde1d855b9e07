#pragma once
// Records shaped like the game's saves, shared by the JSON suites.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/json_fields.h"
#include "engine/storage/ordered_map.h"

namespace snip::test {

// The money type's shape: a mantissa and a decimal exponent.
struct Money {
    double Value = 0;
    int32_t Exp = 0;
    SNIP_JSON_FIELDS(Money, Value, Exp)
    friend bool operator==(const Money&, const Money&) = default;
};

// A progress record whose constructor gives designer-like defaults that a read must not keep.
struct Progress {
    Money money{5.0, 3};
    bool Sound = true;
    bool Music = true;
    bool Haptic = true;
    int32_t Client = 7;
    bool IsOnBoard = false;
    SNIP_JSON_FIELDS(Progress, money, Sound, Music, Haptic, Client, IsOnBoard)
    friend bool operator==(const Progress&, const Progress&) = default;
};

enum class Mood : int32_t { Calm = 0, Happy = 2, Cross = -5 };

// A type with its own JSON form: "#rrggbb".
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Item {
    std::string name = "unnamed";
    int32_t count = 1;
    SNIP_JSON_FIELDS(Item, name, count)
    friend bool operator==(const Item&, const Item&) = default;
};

// Every supported member form once.
struct Everything {
    double d = 0;
    float f = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    bool flag = false;
    std::string text;
    Money money;
    Mood mood = Mood::Calm;
    Rgb colour;
    std::vector<int32_t> numbers;
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Item> items;
    std::vector<std::vector<int32_t>> grid;
    std::vector<Mood> moods;
    std::map<int32_t, bool> sortedIds;
    OrderedMap<int32_t, bool> orderedIds;
    std::map<std::string, Money> prices;
    SNIP_JSON_FIELDS(Everything, d, f, i32, i64, u8, flag, text, money, mood, colour, numbers, flags, names,
                     items, grid, moods, sortedIds, orderedIds, prices)
    friend bool operator==(const Everything&, const Everything&) = default;
};

}  // namespace snip::test

template <>
struct snip::JsonTraits<snip::test::Rgb> {
    static constexpr std::string_view kExpected = "colour text";
    static Json Write(const snip::test::Rgb& c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
        return Json(buf);
    }
    static bool Read(const Json& j, snip::test::Rgb& c, JsonReader&) {
        unsigned r = 0, g = 0, b = 0;
        if (!j.is_string() || std::sscanf(j.get<std::string>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
            return false;
        c = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        return true;
    }
};
