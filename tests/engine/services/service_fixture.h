#pragma once
// A headless world whose data folder is a fresh temporary folder and whose service settings start
// empty, so every service test begins from the defaults and can read what the services wrote.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/services/service_settings.h"
#include "engine/services/url_opener.h"
#include "engine/storage/data_folder.h"
#include "tests/support/world_fixture.h"

namespace snip::test {

class ServiceTest : public WorldTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir =
            std::filesystem::temp_directory_path() / ("snipwell-services-" + std::to_string(::getpid()) +
                                                      "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        DataFolder::SetOverride(dataDir);
        ServiceSettings::Reset();
        UrlOpener::Reset();
        WorldTest::SetUp();
    }
    void TearDown() override {
        WorldTest::TearDown();
        UrlOpener::Reset();
        ServiceSettings::Reset();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dataDir);
    }

    /// Steps frames until `done` holds, for work that runs on real threads (network); fails the
    /// test after `limit` of real time.
    bool TickUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string ReadText(const std::string& name) const {
        std::ifstream in(dataDir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json ReadJson(const std::string& name) const { return nlohmann::json::parse(ReadText(name)); }
    std::vector<nlohmann::json> ReadJsonLines(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / name);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dataDir;
};

}  // namespace snip::test
