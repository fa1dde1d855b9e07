#pragma once
// A headless world for the consent layer: a fresh data folder (so the record's file and the
// preference store start empty), empty service settings, the consent statics reset, and SDK
// settings with a consent token registered as "QorvelSDK/Settings".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "consent/cmp.h"
#include "engine/scene/resources.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "sdk/qorvel_sdk_settings.h"
#include "tests/support/world_fixture.h"

namespace Qorvel::CMP::test {

class ConsentTest : public snip::test::WorldTest {
  protected:
    static constexpr const char* kRecordFile = "Qorvel.CMP.TCData";
    static constexpr const char* kConsentToken = "testconsent1";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir = std::filesystem::temp_directory_path() /
                  ("snip-consent-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        snip::PlayerPrefs::Close();
        snip::DataFolder::SetOverride(dataDir);
        snip::ServiceSettings::Reset();
        snip::Resources::Reset();
        CMP::ResetStatics();
        WorldTest::SetUp();
        settings = std::make_shared<QorvelSDKSettings>();
        settings->adjustConsentToken = kConsentToken;
        settings->adjustToken = "testadjtoken";
        snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings);
    }
    void TearDown() override {
        WorldTest::TearDown();
        CMP::ResetStatics();
        snip::Resources::Reset();
        snip::ServiceSettings::Reset();
        snip::PlayerPrefs::Close();
        snip::DataFolder::SetOverride({});
        std::filesystem::remove_all(dataDir);
    }

    std::string ReadText(const std::string& file) const {
        std::ifstream in(dataDir / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream(dataDir / file) << text;
    }
    /// The record as its file holds it now.
    nlohmann::json RecordFile() const { return nlohmann::json::parse(ReadText(kRecordFile)); }
    /// A text key of the preference store; "<absent>" when it is not there.
    static std::string Pref(const std::string& key) {
        return snip::PlayerPrefs::HasKey(key) ? snip::PlayerPrefs::GetString(key, "<not text>") : "<absent>";
    }

    std::filesystem::path dataDir;
    std::shared_ptr<QorvelSDKSettings> settings;
};

}  // namespace Qorvel::CMP::test
