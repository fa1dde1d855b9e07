#pragma once
// A headless world for the SDK: a fresh data folder, empty service settings with deterministic ad
// loads (no latency jitter, every unit fills), the SDK's process-wide state reset, and a settings
// record with ads on and three segments registered as "QorvelSDK/Settings". Tests switch services
// on in `settings` before StartSdk, which builds the SDK objects as the start scene has them and
// wakes them as the starter does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/services/ads_service.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "sdk/advertisement_manager.h"
#include "sdk/applovin_manager.h"
#include "sdk/firebase_manager.h"
#include "sdk/intro_animation_controller.h"
#include "sdk/playtime_calculator.h"
#include "sdk/qorvel_sdk_builder.h"
#include "sdk/qorvel_sdk_settings.h"
#include "sdk/remote_config_values.h"
#include "sdk/sdk_remote_config_loader.h"
#include "tests/support/world_fixture.h"

namespace Qorvel::test {

/// The unit ids of segment `i` in the fixture's settings.
inline std::string InterstitialUnit(int i) {
    return "int-" + std::to_string(i);
}
inline std::string RewardedUnit(int i) {
    return "rv-" + std::to_string(i);
}
inline std::string BannerUnit(int i) {
    return "banner-" + std::to_string(i);
}

/// Every piece of process-wide SDK state back to its start.
inline void ResetSdkStatics() {
    AdvertisementManager::ResetStatics();
    FirebaseManager::ResetStatics();
    RemoteConfigValues::ResetToDefaults();
    SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
    PlaytimeCalculator::ResetStatics();
    IntroAnimationController::targetFrameRate = -1;
}

/// Ads on with `segments` segments (the last one without a banner); every other switch off.
inline std::shared_ptr<QorvelSDKSettings> AdsSettings(int segments = 3) {
    auto s = std::make_shared<QorvelSDKSettings>();
    s->Applovin = true;
    s->maxSDKKey = "test-max-key";
    for (int i = 0; i < segments; ++i) {
        MonetizationSegmentation seg;
        seg.applovinInterstitialAndroidAdUnit = InterstitialUnit(i);
        seg.applovinRewardedVideoAndroidAdUnit = RewardedUnit(i);
        seg.applovinBannerAndroidAdUnit = i == 2 ? "" : BannerUnit(i);
        s->monetizationSegmentation.push_back(seg);
    }
    s->facebookAppId = "test-fb-app";
    s->adjustToken = "testadjtoken";
    s->gameAnalyticsAndroidGameKey = "test-ga-game";
    s->gameAnalyticsAndroidSecretKey = "test-ga-secret";
    return s;
}

class SdkTest : public snip::test::WorldTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir =
            std::filesystem::temp_directory_path() / ("snip-sdk-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        snip::DataFolder::SetOverride(dataDir);
        snip::ServiceSettings::Reset();
        snip::ServiceSettings::Set("ads", "load_latency_jitter", 0.0);
        snip::ServiceSettings::Set("ads", "fill", 1.0);
        snip::ServiceSettings::Set("bidding", "latency_jitter", 0.0);
        snip::Resources::Reset();
        ResetSdkStatics();
        WorldTest::SetUp();
        settings = AdsSettings();
        snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings);
    }
    void TearDown() override {
        WorldTest::TearDown();
        ResetSdkStatics();
        snip::Resources::Reset();
        snip::ServiceSettings::Reset();
        snip::DataFolder::SetOverride({});
        std::filesystem::remove_all(dataDir);
    }

    /// Sets one "ads" setting of one unit (revenue, fill, ...).
    void SetUnit(const std::string& unit, const std::string& key, nlohmann::json value) {
        units[unit][key] = std::move(value);
        snip::ServiceSettings::Set("ads", "units", units);
    }

    /// Builds the SDK objects into the active scene and wakes them, as the starter does after the intro.
    void StartSdk() {
        QorvelSDKOptions options;
        options.enableStarter = false;
        objects = BuildQorvelSDK(*world, world->ActiveScene(), options);
        objects.qorvelSDK->SetActive(true);
        world->DontDestroyOnLoad(objects.qorvelSDK.Get());
    }

    /// Steps frames until `done` holds; false when `seconds` of game time passed first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = world->TimeSeconds() + seconds;
        while (!done()) {
            if (world->TimeSeconds() > end) return false;
            Tick();
        }
        return true;
    }

    /// Steps until every segment of the settings has published both formats.
    bool RunUntilLoaded(double seconds = 20.0) {
        const size_t segments = settings->monetizationSegmentation.size();
        return RunUntil(
            [segments] {
                for (size_t i = 0; i < segments; ++i)
                    if (!AdvertisementManager::interstitialAdInfos[i] || !AdvertisementManager::RVAdInfos[i])
                        return false;
                return true;
            },
            seconds);
    }

    /// The instance of segment `i`, or null.
    ApplovinManager* Instance(size_t i) const {
        return i < AdvertisementManager::applovinInstances.size()
                   ? AdvertisementManager::applovinInstances[i].Get()
                   : nullptr;
    }

    snip::AdsService& Ads() { return world->GetSystem<snip::AdsService>(); }
    snip::AnalyticsRecorder& Recorder() { return world->GetSystem<snip::AnalyticsRecorder>(); }

    /// The lines of a file in the data folder.
    std::vector<std::string> ReadLines(const std::string& file) const {
        std::ifstream in(dataDir / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    /// Log lines containing `fragment`, in order.
    std::vector<std::string> LogLines(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
        return out;
    }

    std::filesystem::path dataDir;
    std::shared_ptr<QorvelSDKSettings> settings;
    nlohmann::json units = nlohmann::json::object();
    QorvelSDKObjects objects;
};

}  // namespace Qorvel::test
