#include "engine/services/service_record.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_text.h"

namespace snip {

JsonLinesFile::JsonLinesFile(std::string name) : fileName(std::move(name)) {}

JsonLinesFile::~JsonLinesFile() {
    Close();
}

bool JsonLinesFile::Append(const nlohmann::json& record) {
    if (!file) {
        path = DataFolder::File(fileName);
        file = std::fopen(path.c_str(), "a");
        if (!file) {
            if (!warned)
                Log::Warning("Cannot append to " + path.string() + "; the record stays in memory only");
            warned = true;
            return false;
        }
    }
    // Invalid UTF-8 from outside (a message text, an address) is replaced rather than thrown on.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
    return true;
}

void JsonLinesFile::Close() {
    if (file) std::fclose(file);
    file = nullptr;
    path.clear();
}

bool WriteJsonStateFile(const std::string& fileName, const nlohmann::json& state) {
    const std::filesystem::path target = DataFolder::File(fileName);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Warning("Cannot write " + target.string() + "; the record stays in memory only");
            return false;
        }
        out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!out) {
            Log::Warning("Writing " + target.string() + " failed; the record stays in memory only");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        Log::Warning("Cannot replace " + target.string() + ": " + ec.message());
        return false;
    }
    return true;
}

nlohmann::json ReadJsonStateFile(const std::string& fileName) {
    const std::filesystem::path source = DataFolder::File(fileName);
    std::ifstream in(source, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json state;
    JsonTextError why;
    if (ParseJsonText(text.str(), state, &why)) return state;
    std::filesystem::path aside = source;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(source, aside, ec);
    Log::Warning(source.string() + " does not parse (" + why.brief + "); kept aside as " +
                 aside.filename().string() + " and started empty");
    return nullptr;
}

}  // namespace snip
