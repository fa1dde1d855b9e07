#pragma once
// The compact JSON form of a record, as the preference store keeps records: one line, no blanks,
// members in declaration order. Doubles are written so they read back bit-identical (shortest
// round-trip form; a whole double keeps a point, 1000.0, so it stays a floating number), integers
// as integers, booleans as true and false.
//
// Reading ignores unknown keys and leaves missing members at zero, false or empty: FromJson starts
// from a zeroed record (not the constructor's defaults), FromJsonOverwrite from the record given. A
// member of the wrong JSON kind is left as it was, with a warning. Text that is not a JSON object
// gives an error result and touches nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/json_fields.h"

namespace snip {

namespace json_detail {
/// Parses `text` as one JSON object (or, with `allowNull`, null); false with `error` set otherwise.
bool ParseObject(std::string_view text, Json& out, std::string& error, bool allowNull = false);
/// The text of `j`, compact (indent < 0) or indented; invalid UTF-8 in texts is replaced, with a warning.
std::string Dump(const Json& j, int indent);
}  // namespace json_detail

class JsonUtility {
public:
    /// The compact text of `record`.
    template <JsonRecord T>
    static std::string ToJson(const T& record) {
        return json_detail::Dump(JsonCodec::Write(record), -1);
    }

    /// The record read from `text`, starting zeroed; nullopt (with a warning) when `text` is not
    /// a JSON object. `error`, when given, receives the reason.
    template <JsonRecord T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        Json j;
        if (!Parse(text, j, error)) return std::nullopt;
        JsonReader reader(JsonReadRule::Overwrite, "JsonUtility");
        T record = JsonCodec::Fresh<T>(reader);
        JsonCodec::ReadFields(j, record, reader);
        return record;
    }

    /// Overwrites the members of `record` that `text` holds; false, with `record` untouched, when
    /// `text` is not a JSON object.
    template <JsonRecord T>
    static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
        Json j;
        if (!Parse(text, j, error)) return false;
        JsonReader reader(JsonReadRule::Overwrite, "JsonUtility");
        JsonCodec::ReadFields(j, record, reader);
        return true;
    }

private:
    static bool Parse(std::string_view text, Json& out, std::string* error);
};

}  // namespace snip
