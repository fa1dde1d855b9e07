#pragma once
// A headless world whose data folder is a fresh temporary directory and whose service settings
// start empty, so each test sees only the files and settings it makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "tests/support/world_fixture.h"

namespace snip::test {

class StandInTest : public WorldTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir = std::filesystem::temp_directory_path() / ("snip-services-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        DataFolder::SetOverride(dataDir);
        ServiceSettings::Reset();
        WorldTest::SetUp();
    }
    void TearDown() override {
        WorldTest::TearDown();  // the world's systems close their files first
        ServiceSettings::Reset();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dataDir);
    }

    /// The lines of a file in the data folder.
    std::vector<std::string> ReadLines(const std::string& file) const {
        std::ifstream in(dataDir / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    /// The whole text of a file in the data folder ("" when absent).
    std::string ReadText(const std::string& file) const {
        std::ifstream in(dataDir / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// World unscaled seconds now.
    double Now() const { return world->UnscaledTimeSeconds(); }

    std::filesystem::path dataDir;
};

}  // namespace snip::test
