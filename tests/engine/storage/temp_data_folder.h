#pragma once
// A fresh data folder for one test: made under the system's temporary folder, set as the data
// folder override, and removed (with the override) when the test ends.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"

namespace snip::test {

class TempDataFolder {
public:
    TempDataFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("snip-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        DataFolder::SetOverride(path);
    }
    ~TempDataFolder() {
        PlayerPrefs::Close();
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path File(const std::string& name) const { return path / name; }

    /// Names in the folder that start with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path path;
};

}  // namespace snip::test
