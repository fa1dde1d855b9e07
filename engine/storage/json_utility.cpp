#include "engine/storage/json_utility.h"

#include "engine/core/log.h"
#include "engine/storage/json_text.h"

namespace snip {

void JsonReader::WrongType(const Json& found, std::string_view expected) {
    Warn(std::string("holds ") + found.type_name() + " where " + std::string(expected) +
         " was expected; left as it was");
}

void JsonReader::Warn(const std::string& what) {
    ++warnings;
    Log::Warning(origin + ": \"" + (path.empty() ? std::string("(record)") : path) + "\" " + what);
}

Json JsonCodec::NonFinite() {
    // JSON has no form for NaN or infinity; null reads back as a wrong kind and leaves the field.
    Log::Warning("JSON: a number that is not finite is written as null");
    return Json();
}

namespace json_detail {

bool ParseObject(std::string_view text, Json& out, std::string& error, bool allowNull) {
    JsonTextError why;
    if (!ParseJsonText(text, out, &why)) {
        error = why.what;
        return false;
    }
    if (out.is_object() || (allowNull && out.is_null())) return true;
    error = std::string("the text holds ") + out.type_name() + ", not a record object";
    return false;
}

std::string Dump(const Json& j, int indent) {
    try {
        return j.dump(indent);
    } catch (const Json::type_error&) {
        // Only invalid UTF-8 in a text makes dump throw; keep the rest of the record rather than lose it.
        Log::Warning("JSON: a text is not valid UTF-8; its bad bytes are written as U+FFFD");
        return j.dump(indent, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace json_detail

bool JsonUtility::Parse(std::string_view text, Json& out, std::string* error) {
    std::string why;
    if (json_detail::ParseObject(text, out, why)) return true;
    Log::Warning("JsonUtility: text is not a JSON record (" + why + ")");
    if (error) *error = why;
    return false;
}

}  // namespace snip
