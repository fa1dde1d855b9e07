#pragma once
// The generic file store: one indented JSON file per record type in the data folder, named after
// the record type's full name. The record type declares that name, as C++ cannot tell it:
//
//     namespace Qorvel::CMP {
//     struct TCData {
//         static constexpr std::string_view kTypeName = "Qorvel::CMP::TCData";  // file Qorvel.CMP.TCData
//         ...
//         SNIP_JSON_FIELDS(TCData, ...)
//     };
//     }
//
// Saving is atomic (see StoredFile). Loading uses the serializer's replace rule. A file that does
// not hold a record is renamed aside with a warning and the caller gets a new record; nothing
// readable is ever overwritten by a failed load.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_serializer.h"
#include "engine/storage/stored_file.h"

namespace snip {

template <typename T>
concept SavableRecord = JsonRecord<T> && requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

namespace saving_detail {
/// "A::B::C" → "A.B.C".
std::string FileNameOf(std::string_view typeName);
/// The load steps that do not depend on the record type. Returns the file's text, or nullopt
/// when there is no file or it cannot be read (both logged).
std::optional<std::string> ReadForLoad(const std::filesystem::path& path);
/// Renames a file that holds no record aside, with a warning that names the reason.
void KeepAsideUnreadable(const std::filesystem::path& path, const std::string& why);
}  // namespace saving_detail

template <typename T>
class SavingSystem {
    static_assert(SavableRecord<T>,
                  "a record saved by SavingSystem declares its fields (SNIP_JSON_FIELDS) and its full name "
                  "(static constexpr std::string_view kTypeName = \"Ns::Type\")");

public:
    /// The record type's full name with dots for "::", computed once.
    static const std::string& fileName() {
        static const std::string name = saving_detail::FileNameOf(T::kTypeName);
        return name;
    }

    /// The data folder joined with fileName(); computed once per data folder (tests move the
    /// folder, a run never does).
    static std::filesystem::path savePath() {
        struct Cached {
            uint64_t generation = ~uint64_t{0};
            std::filesystem::path path;
        };
        static Cached cached;
        uint64_t now = DataFolder::Generation();
        if (cached.generation != now) {
            cached.path = DataFolder::File(fileName());
            cached.generation = now;
        }
        return cached.path;
    }

    /// Writes `gameData` as indented JSON over the file; false (logged) when the write failed, in
    /// which case the previous file is untouched.
    static bool SaveJsonData(const T& gameData) {
        return StoredFile::WriteAtomically(savePath(), JsonSerializer::Serialize(gameData));
    }

    /// The record in the file, or a new record when there is no file, the file holds JSON null, or
    /// it holds no record (then it is kept aside).
    static T LoadJsonData() {
        std::filesystem::path path = savePath();
        std::optional<std::string> text = saving_detail::ReadForLoad(path);
        if (!text) return T{};
        JsonDeserialized<T> read = JsonSerializer::Deserialize<T>(*text, fileName());
        if (read.status == JsonTextStatus::Unreadable) {
            saving_detail::KeepAsideUnreadable(path, read.error);
            return T{};
        }
        return std::move(read.record);
    }
};

}  // namespace snip
