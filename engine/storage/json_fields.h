#pragma once
// How a saved record names its fields for JSON, and the codec that turns records into JSON values
// and back. A record declares its fields once, in the order they are written:
//
//     struct SaveData {
//         IdleCurrency money;
//         bool Sound = true;
//         int32_t Client = 0;
//         SNIP_JSON_FIELDS(SaveData, money, Sound, Client)
//     };
//
// or, when a JSON name differs from the member's name or a member is written but never read back:
//
//     static constexpr auto JsonFields() {
//         return std::make_tuple(snip::Field("tcString", &TCData::tcString).WriteOnly(),
//                                snip::Field("IsAlreadyAsked", &TCData::IsAlreadyAsked));
//     }
//
// Supported members: bool, every integer type, float, double, std::string, enums (as their
// integer), records (nested objects), std::vector of any of these, and std::map / OrderedMap keyed
// by text, integers or enums (integer keys are written as decimal texts, "597": false). Any other
// type plugs in by specialising JsonTraits<T> (see below).

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/checked_number.h"
#include "engine/storage/ordered_map.h"

namespace snip {

/// The JSON value type of the storage layer: objects keep their members in insertion order.
using Json = nlohmann::ordered_json;

/// One serialised member: its JSON name and the member it reads and writes.
template <typename Record, typename Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
    /// False for a built-in value that is written out but never taken from a text or file.
    bool read = true;

    /// This field as written-only: readers leave the member at the value the record was made with.
    constexpr JsonField WriteOnly() const {
        JsonField copy = *this;
        copy.read = false;
        return copy;
    }
};

/// Declares one field by JSON name and member pointer; used inside a record's JsonFields().
template <typename Record, typename Member>
constexpr JsonField<Record, Member> Field(std::string_view name, Member Record::*member) {
    return JsonField<Record, Member>{name, member};
}

/// A type with a constexpr static JsonFields() returning a tuple of JsonField.
template <typename T>
concept JsonRecord = requires {
    std::tuple_size<decltype(T::JsonFields())>::value;
};

/// How a reader fills what the text holds.
enum class JsonReadRule {
    /// The compact utility's rule: present members overwrite, nested records are filled in place,
    /// new list and map elements start zeroed (zero, false, empty) whatever their constructor says.
    Overwrite,
    /// The file store's rule: present members replace what the record's constructor filled; nested
    /// records, lists and maps are built anew (by their constructors) from the text, never merged.
    Replace,
};

/// State of one read: the rule, the member path for warnings and how many warnings were given.
class JsonReader {
public:
    /// `source` names the caller in warnings ("JsonUtility", a record file's name).
    JsonReader(JsonReadRule readRule, std::string source) : rule(readRule), origin(std::move(source)) {}

    JsonReadRule Rule() const { return rule; }
    /// The member being read, as "money.Value" or "consents[3].isConsented".
    const std::string& Path() const { return path; }
    int Warnings() const { return warnings; }

    /// Logs that the value at the current path is not of the expected kind and was left alone.
    void WrongType(const Json& found, std::string_view expected);
    /// Logs another problem with the value at the current path.
    void Warn(const std::string& what);

    /// Enters a member or an element for the path of warnings; Leave() returns to the parent.
    std::size_t EnterMember(std::string_view name) {
        std::size_t mark = path.size();
        if (!path.empty()) path += '.';
        path += name;
        return mark;
    }
    std::size_t EnterIndex(std::size_t index) {
        std::size_t mark = path.size();
        path += '[';
        path += std::to_string(index);
        path += ']';
        return mark;
    }
    void Leave(std::size_t mark) { path.resize(mark); }

private:
    JsonReadRule rule;
    std::string origin;
    std::string path;
    int warnings = 0;
};

/// Specialise for a type with its own JSON form:
///     template <> struct snip::JsonTraits<Colour> {
///         static Json Write(const Colour& c);
///         static bool Read(const Json& j, Colour& c, JsonReader& reader);  // false: wrong kind, c untouched
///         static void Zero(Colour& c);                                     // optional; default c = Colour{}
///         static constexpr std::string_view kExpected = "text";           // optional, for warnings
///     };
template <typename T>
struct JsonTraits {};

template <typename T>
concept JsonCustom = requires(const T& in, T& out, const Json& j, JsonReader& reader) {
    { JsonTraits<T>::Write(in) } -> std::convertible_to<Json>;
    { JsonTraits<T>::Read(j, out, reader) } -> std::same_as<bool>;
};

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V>
struct IsMap<OrderedMap<K, V>> : std::true_type {};

template <typename T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

template <typename T>
concept MapKey = std::same_as<T, std::string> || Integer<T> || std::is_enum_v<T>;

/// True when no two fields of a declaration share a JSON name.
template <typename Tuple>
constexpr bool UniqueNames(const Tuple& fields) {
    bool unique = true;
    std::apply(
        [&](const auto&... a) {
            std::array<std::string_view, sizeof...(a)> names{a.name...};
            for (std::size_t i = 0; i < names.size(); ++i)
                for (std::size_t j = i + 1; j < sizeof...(a); ++j)
                    if (names[i] == names[j]) unique = false;
        },
        fields);
    return unique;
}

/// The double to write for `f`: the float's shortest decimal form (0.1f is written 0.1, not
/// 0.10000000149011612) when that reads back, through a double, as `f` again. A handful of floats
/// (7.038531e-26 is one) round the wrong way on that path; they are written exactly instead.
inline double ShortestFloat(float f) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    if (static_cast<float>(d) != f) return static_cast<double>(f);
    return d;
}

template <Integer I>
bool ReadInteger(const Json& j, I& out) {
    // A whole number written with a point (3.0) still counts; a fraction or a number out of
    // range does not.
    const std::optional<I> v = JsonNumber<I>(j);
    if (!v) return false;
    out = *v;
    return true;
}

template <MapKey K>
std::string KeyText(const K& key) {
    if constexpr (std::same_as<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else {
        return std::to_string(key);
    }
}

template <MapKey K>
bool ParseKey(const std::string& text, K& key) {
    if constexpr (std::same_as<K, std::string>) {
        key = text;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        std::underlying_type_t<K> raw{};
        if (!ParseKey(text, raw)) return false;
        key = static_cast<K>(raw);
        return true;
    } else {
        const char* first = text.data();
        const char* last = first + text.size();
        auto [ptr, ec] = std::from_chars(first, last, key);
        return ec == std::errc() && ptr == last && !text.empty();
    }
}

}  // namespace json_detail

/// Turns values into JSON and back by their declared form.
struct JsonCodec {
    /// The JSON value of `v`. Non-finite numbers have no JSON form and are written as null.
    template <typename T>
    static Json Write(const T& v) {
        using namespace json_detail;
        if constexpr (JsonCustom<T>) {
            return JsonTraits<T>::Write(v);
        } else if constexpr (JsonRecord<T>) {
            static_assert(UniqueNames(T::JsonFields()),
                          "two fields of this record share one JSON name; rename one");
            Json obj = Json::object();
            std::apply(
                [&](const auto&... f) { (obj.emplace(std::string(f.name), Write(v.*(f.member))), ...); },
                T::JsonFields());
            return obj;
        } else if constexpr (std::same_as<T, bool> || std::same_as<T, std::string>) {
            return Json(v);
        } else if constexpr (Integer<T>) {
            if constexpr (std::is_signed_v<T>)
                return Json(static_cast<std::int64_t>(v));
            else
                return Json(static_cast<std::uint64_t>(v));
        } else if constexpr (std::same_as<T, float>) {
            if (!std::isfinite(v)) return NonFinite();
            return Json(ShortestFloat(v));
        } else if constexpr (std::same_as<T, double>) {
            if (!std::isfinite(v)) return NonFinite();
            return Json(v);
        } else if constexpr (std::is_enum_v<T>) {
            return Write(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (IsVector<T>::value) {
            Json arr = Json::array();
            for (const auto& e : v) arr.push_back(Write(static_cast<const typename T::value_type&>(e)));
            return arr;
        } else if constexpr (IsMap<T>::value) {
            static_assert(MapKey<typename T::key_type>, "map keys must be text, integers or enums");
            Json obj = Json::object();
            for (const auto& [k, e] : v) obj[KeyText(k)] = Write(e);
            return obj;
        } else {
            static_assert(sizeof(T) == 0,
                          "no JSON form for this type: declare its fields or specialise JsonTraits");
        }
    }

    /// Reads `j` into `v` by the reader's rule. False when `j` is of the wrong kind; `v` is then
    /// unchanged. JSON null reads as empty for texts, lists, maps and records.
    template <typename T>
    static bool Read(const Json& j, T& v, JsonReader& reader) {
        using namespace json_detail;
        if constexpr (JsonCustom<T>) {
            return JsonTraits<T>::Read(j, v, reader);
        } else if constexpr (JsonRecord<T>) {
            if (j.is_null()) {
                v = Fresh<T>(reader);
                return true;
            }
            if (!j.is_object()) return false;
            if (reader.Rule() == JsonReadRule::Replace) {
                T fresh = Fresh<T>(reader);
                ReadFields(j, fresh, reader);
                v = std::move(fresh);
            } else {
                ReadFields(j, v, reader);
            }
            return true;
        } else if constexpr (std::same_as<T, bool>) {
            if (!j.is_boolean()) return false;
            v = j.get<bool>();
            return true;
        } else if constexpr (Integer<T>) {
            return ReadInteger(j, v);
        } else if constexpr (std::is_floating_point_v<T>) {
            const std::optional<T> d = JsonNumber<T>(j);
            if (!d) return false;
            v = *d;
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(j, raw)) return false;
            v = static_cast<T>(raw);
            return true;
        } else if constexpr (std::same_as<T, std::string>) {
            if (j.is_null()) {
                v.clear();
                return true;
            }
            if (!j.is_string()) return false;
            v = j.get<std::string>();
            return true;
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            if (j.is_null()) {
                v.clear();
                return true;
            }
            if (!j.is_array()) return false;
            T out;
            out.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                // A bad element keeps its place as a fresh one, so positions still mean what they meant.
                E e = Fresh<E>(reader);
                std::size_t mark = reader.EnterIndex(i);
                if (!Read(j[i], e, reader)) reader.WrongType(j[i], Expected<E>());
                reader.Leave(mark);
                out.push_back(std::move(e));
            }
            v = std::move(out);
            return true;
        } else if constexpr (IsMap<T>::value) {
            using K = typename T::key_type;
            using E = typename T::mapped_type;
            if (j.is_null()) {
                v.clear();
                return true;
            }
            if (!j.is_object()) return false;
            T out;
            for (const auto& [text, value] : j.items()) {
                std::size_t mark = reader.EnterMember(text);
                K key{};
                if (!ParseKey(text, key)) {
                    reader.Warn("is not a valid key here; entry skipped");
                } else {
                    E e = Fresh<E>(reader);
                    if (!Read(value, e, reader)) reader.WrongType(value, Expected<E>());
                    out.insert_or_assign(key, std::move(e));
                }
                reader.Leave(mark);
            }
            v = std::move(out);
            return true;
        } else {
            static_assert(sizeof(T) == 0,
                          "no JSON form for this type: declare its fields or specialise JsonTraits");
        }
    }

    /// Reads the declared fields present in the object `obj` into `record`; absent ones are left,
    /// wrong-typed ones are left with a warning, unknown keys are ignored.
    template <JsonRecord T>
    static void ReadFields(const Json& obj, T& record, JsonReader& reader) {
        std::apply([&](const auto&... f) { (ReadField(obj, record, f, reader), ...); }, T::JsonFields());
    }

    /// Sets `v` to zero, false or empty; a record zeroes each field it reads (written-only fields
    /// keep their built-in values).
    template <typename T>
    static void Zero(T& v) {
        using namespace json_detail;
        if constexpr (JsonCustom<T>) {
            if constexpr (requires(T & x) { JsonTraits<T>::Zero(x); })
                JsonTraits<T>::Zero(v);
            else
                v = T{};
        } else if constexpr (JsonRecord<T>) {
            std::apply([&](const auto&... f) { ((f.read ? Zero(v.*(f.member)) : void()), ...); },
                       T::JsonFields());
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            v = T{};
        } else {
            v.clear();
        }
    }

    /// A new value as the reader's rule makes one: constructed, and zeroed under Overwrite.
    template <typename T>
    static T Fresh(const JsonReader& reader) {
        T v{};
        if (reader.Rule() == JsonReadRule::Overwrite) Zero(v);
        return v;
    }

    /// What a warning says was expected for T.
    template <typename T>
    static constexpr std::string_view Expected() {
        using namespace json_detail;
        if constexpr (JsonCustom<T>) {
            if constexpr (requires { JsonTraits<T>::kExpected; })
                return JsonTraits<T>::kExpected;
            else
                return "a value of its own form";
        } else if constexpr (JsonRecord<T> || IsMap<T>::value) {
            return "object";
        } else if constexpr (std::same_as<T, bool>) {
            return "boolean";
        } else if constexpr (Integer<T> || std::is_enum_v<T>) {
            return "integer in range";
        } else if constexpr (std::is_floating_point_v<T>) {
            return "number in range";
        } else if constexpr (std::same_as<T, std::string>) {
            return "string";
        } else {
            return "array";
        }
    }

private:
    template <typename R, typename Rec, typename M>
    static void ReadField(const Json& obj, R& record, const JsonField<Rec, M>& field, JsonReader& reader) {
        if (!field.read) return;
        auto it = obj.find(field.name);
        if (it == obj.end()) return;
        std::size_t mark = reader.EnterMember(field.name);
        M& member = record.*(field.member);
        if (!Read(*it, member, reader)) reader.WrongType(*it, Expected<M>());
        reader.Leave(mark);
    }

    static Json NonFinite();
};

}  // namespace snip

// Expands to a constexpr static JsonFields() naming each member under its own name, in order.
#define SNIP_JSON_FIELDS(Type, ...)                                     \
    static constexpr auto JsonFields() {                                \
        return std::make_tuple(SNIP_JSON_FOR_EACH_(Type, __VA_ARGS__)); \
    }

// A for-each over the member names (up to 256), joined by commas.
#define SNIP_JSON_FIELD_(Type, member) ::snip::Field(#member, &Type::member)
#define SNIP_JSON_PARENS_ ()
#define SNIP_JSON_EXPAND_(...) \
    SNIP_JSON_EXPAND4_(SNIP_JSON_EXPAND4_(SNIP_JSON_EXPAND4_(SNIP_JSON_EXPAND4_(__VA_ARGS__))))
#define SNIP_JSON_EXPAND4_(...) \
    SNIP_JSON_EXPAND3_(SNIP_JSON_EXPAND3_(SNIP_JSON_EXPAND3_(SNIP_JSON_EXPAND3_(__VA_ARGS__))))
#define SNIP_JSON_EXPAND3_(...) \
    SNIP_JSON_EXPAND2_(SNIP_JSON_EXPAND2_(SNIP_JSON_EXPAND2_(SNIP_JSON_EXPAND2_(__VA_ARGS__))))
#define SNIP_JSON_EXPAND2_(...) \
    SNIP_JSON_EXPAND1_(SNIP_JSON_EXPAND1_(SNIP_JSON_EXPAND1_(SNIP_JSON_EXPAND1_(__VA_ARGS__))))
#define SNIP_JSON_EXPAND1_(...) __VA_ARGS__
#define SNIP_JSON_FOR_EACH_(Type, ...) \
    __VA_OPT__(SNIP_JSON_EXPAND_(SNIP_JSON_FOR_EACH_STEP_(Type, __VA_ARGS__)))
#define SNIP_JSON_FOR_EACH_STEP_(Type, member, ...) \
    SNIP_JSON_FIELD_(Type, member)                  \
    __VA_OPT__(, SNIP_JSON_FOR_EACH_AGAIN_ SNIP_JSON_PARENS_(Type, __VA_ARGS__))
#define SNIP_JSON_FOR_EACH_AGAIN_() SNIP_JSON_FOR_EACH_STEP_
