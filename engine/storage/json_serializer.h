#pragma once
// The indented JSON form of a record, as the file store writes it: two spaces per level, one
// member per line, members in declaration order, maps keyed by integers written with decimal
// text keys. No newline follows the closing brace.
//
// Reading follows the "replace" rule: the record is built by its constructor, then every member
// the text holds replaces the constructor's value; nested records, lists and maps are built anew
// from the text, never merged with what the constructor put there. Members the text lacks keep
// the constructor's values; unknown keys are ignored; a member of the wrong kind keeps its value,
// with a warning.

#include <string>
#include <string_view>

#include "engine/storage/json_utility.h"

namespace snip {

/// What a text read as a record turned out to be.
enum class JsonTextStatus {
    Record,      ///< an object; `record` holds it
    Null,        ///< JSON null: no record; `record` is a new one
    Unreadable,  ///< not JSON, or JSON of another kind; `record` is a new one, `error` says why
};

template <typename T>
struct JsonDeserialized {
    JsonTextStatus status = JsonTextStatus::Unreadable;
    T record{};
    std::string error;
};

class JsonSerializer {
public:
    /// The indented text of `record`.
    template <JsonRecord T>
    static std::string Serialize(const T& record) {
        return json_detail::Dump(JsonCodec::Write(record), 2);
    }

    /// Reads `text` by the replace rule; `source` names the text in warnings. Logs nothing about an
    /// unreadable text: the caller decides what damage means.
    template <JsonRecord T>
    static JsonDeserialized<T> Deserialize(std::string_view text, std::string source = "JsonSerializer") {
        JsonDeserialized<T> out;
        Json j;
        if (!json_detail::ParseObject(text, j, out.error, /*allowNull=*/true)) {
            out.status = JsonTextStatus::Unreadable;
            return out;
        }
        if (j.is_null()) {
            out.status = JsonTextStatus::Null;
            return out;
        }
        JsonReader reader(JsonReadRule::Replace, std::move(source));
        JsonCodec::ReadFields(j, out.record, reader);
        out.status = JsonTextStatus::Record;
        return out;
    }
};

}  // namespace snip
