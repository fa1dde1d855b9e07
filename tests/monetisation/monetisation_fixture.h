#pragma once
// The SDK's headless world (tests/sdk) with the game's own process-wide holders back at their
// defaults: the data assets, the remote values, the analytics gate, the ad facade, the UI
// manager's Instance, the Facebook component, and the global volume.

#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/services/analytics_recorder.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote.h"
#include "monetisation/firebase_remote_parameters.h"
#include "monetisation/real_ads_manager.h"
#include "tests/sdk/sdk_fixture.h"

namespace snipwell::test {

class MonetisationTest : public Qorvel::test::SdkTest {
  protected:
    void SetUp() override {
        ResetGameStatics();
        SdkTest::SetUp();
    }
    void TearDown() override {
        SdkTest::TearDown();
        ResetGameStatics();
    }

    static void ResetGameStatics() {
        DataAssets::Clear();
        FirebaseRemoteParameters::ResetToDefaults();
        FireBaseAnalyticsIntegration::ResetToDefaults();
        FacebookAnalyticsIntegration::ResetStatics();
        RealAdsManager::ResetStatics();
        UIManager::ResetStatics();
        snip::AudioListener::Reset();
    }

    /// A game-scene object with component T, awake at once.
    template <typename T>
    T* MakeComponent(const std::string& name) {
        return Make(name)->AddComponent<T>();
    }

    /// The parameters of the newest event `name` of `service`, as (name, text) pairs; empty when
    /// there is none, with a test failure.
    std::vector<std::pair<std::string, std::string>> ParamsOf(const std::string& service,
                                                              const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        const snip::AnalyticsEvent* e = Recorder().Last(service, name);
        if (!e) {
            ADD_FAILURE() << "no " << service << " event \"" << name << "\"";
            return out;
        }
        for (const auto& p : e->params) out.emplace_back(p.name, snip::AnalyticsText(p.value));
        return out;
    }
};

}  // namespace snipwell::test
