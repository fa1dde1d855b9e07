#pragma once
// A headless world with its own data folder and preference store, and every process-wide holder
// of the game (data assets, remote values, the analytics gate, the SDK's remote-values event)
// back at its compiled defaults (the game manager's and the task sequence's Instance too), so no
// case sees another's play. Features a case fakes go on the world's services, which every case
// makes afresh.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/task_sequence.h"
#include "game/ui_manager.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote.h"
#include "monetisation/firebase_remote_parameters.h"
#include "sdk/remote_config_values.h"
#include "sdk/sdk_remote_config_loader.h"
#include "tests/engine/services/service_fixture.h"

namespace snipwell::test {

class GameTest : public snip::test::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ResetStatics();
    }
    void TearDown() override {
        ResetStatics();
        snip::PlayerPrefs::Close();
        ServiceTest::TearDown();
    }

    static void ResetStatics() {
        DataAssets::Clear();
        FirebaseRemoteParameters::ResetToDefaults();
        FireBaseAnalyticsIntegration::ResetToDefaults();
        Qorvel::RemoteConfigValues::ResetToDefaults();
        Qorvel::SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
        GameManager::Instance.Reset();
        TaskSequence::Instance.Reset();
    }

    /// Runs frames until `done` holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20.0) {
        const double end = world->TimeSeconds() + seconds;
        while (!done()) {
            if (world->TimeSeconds() > end) return false;
            Tick();
        }
        return true;
    }

    /// A new run of the game on the same device: the store is closed and opened again and the data
    /// assets are made afresh.
    static void RestartProcess() {
        snip::PlayerPrefs::Close();
        DataAssets::Clear();
    }

    /// The information lines logged so far, in order.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const snip::LogLine& line : log.Lines())
            if (line.level == snip::LogLevel::Info) out.push_back(line.text);
        return out;
    }
};

}  // namespace snipwell::test
