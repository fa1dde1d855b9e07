// The stand-ins' settings file (services.json in the data folder), as a tester or a damaged disk
// leaves it: loaded, then read by every stand-in the way a session reads it (the plain readers,
// the wall clock's start, offset and jumps, an ads session with every format, the messaging and
// notification services, a web request's options).

#include <cstddef>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/services/ads_service.h"
#include "engine/services/bidding_service.h"
#include "engine/services/clock_settings.h"
#include "engine/services/cloud_messaging.h"
#include "engine/services/haptics.h"
#include "engine/services/local_notifications.h"
#include "engine/services/reachability.h"
#include "engine/services/region_info.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_settings.h"
#include "engine/services/web_request.h"
#include "fuzz/fuzz_support.h"

namespace {

void ReadPlainSettings() {
    (void)snip::Reachability::internetReachability();
    (void)snip::RegionInfo::CurrentRegion();
    (void)snip::RegionInfo::CountryLookupUrl();
    (void)snip::WebRequestOptions::FromSettings();
}

// A request to a closed local port: it fails at once, after its options are applied.
void StartWebRequest() {
    if (snip::ServiceSettings::Section("web_request").empty()) return;
    std::unique_ptr<snip::WebRequest> request = snip::WebRequest::Get("http://127.0.0.1:1/");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!request->IsDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PlaySession() {
    snip::World world;
    // The runner sets the wall clock from the "clock" section before the first frame.
    snip::WallClock& clock = world.GetSystem<snip::WallClock>();
    snip::ApplyClockSettings(clock, snip::ReadClockSettings(), false);
    snip::AdsService& ads = world.GetSystem<snip::AdsService>();
    ads.Initialize("fuzz-sdk-key");
    ads.LoadInterstitial("interstitial");
    ads.LoadRewardedAd("rewarded");
    ads.CreateBanner("banner", snip::BannerPosition::BottomCenter);
    ads.ShowBanner("banner");
    world.GetSystem<snip::BiddingService>().Initialize("fuzz-app-key");
    world.GetSystem<snip::CloudMessaging>().Initialize();
    world.GetSystem<snip::LocalNotifications>().ScheduleNotification({}, 1000);
    world.GetSystem<snip::RemoteConfigService>().CheckAndFixDependenciesAsync(nullptr);
    // Half-second frames: the stand-ins' latencies are seconds, and this is about their settings.
    world.StepFrames(10, 0.5f);
    ads.Show("interstitial");
    world.StepFrames(20, 0.5f);
    ads.Show("rewarded");
    world.StepFrames(40, 0.5f);
    (void)clock.Now();
    (void)snip::WallClock::UtcNowText(3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "services.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    snip::ServiceSettings::Reset();
    snip::ServiceSettings::LoadFrom(file);
    // Never the real network, a browser or a template from elsewhere: this is about the file.
    snip::ServiceSettings::Set("url_opener", "launch", false);
    snip::ServiceSettings::Set("remote_config", "template", "");
    ReadPlainSettings();
    StartWebRequest();
    PlaySession();
    // What the services wrote is no use to the next input.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(snipwell::fuzz::DataDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
