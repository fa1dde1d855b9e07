// The remote-configuration answer (the publisher's template, as the server sends it or as a file
// holds it) through the real chain: the service fetches and activates it, the game's loader and
// the SDK's loader read their values, and the game applies its lists. The answer is read from a
// template file, which the service parses exactly as it parses a web answer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/prefab.h"
#include "engine/services/service_settings.h"
#include "fuzz/fuzz_support.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "monetisation/firebase_remote.h"
#include "monetisation/firebase_remote_parameters.h"
#include "sdk/sdk_remote_config_loader.h"

namespace {

using P = snipwell::FirebaseRemoteParameters;

std::filesystem::path TemplateFile() {
    return snipwell::fuzz::DataDir() / "remote_template.json";
}

// What the game does with the values it took: the level order, the loop lengths, the prices.
void Apply(snip::World& world) {
    snipwell::GameData data;
    for (int i = 1; i <= 47; ++i) data.Clients.push_back(snip::Prefab{"Client" + std::to_string(i), nullptr});
    data.SetLevelSequence();
    data.UpdateLevelSequence(P::Level_Sequence);
    for (int32_t level = 0; level < static_cast<int32_t>(data.LevelSequence.size()); ++level)
        (void)data.ClientIndexAt(level);

    snip::GameObject* holder = world.CreateGameObject("GameManager");
    holder->SetActive(false);  // its start would load the whole game
    auto* manager = holder->AddComponent<snipwell::GameManager>();
    for (int32_t size = 0; size < 3; ++size) manager->SetLoopCount(size);

    std::vector<std::vector<int32_t>> prices(3, std::vector<int32_t>(5, 100));
    (void)snipwell::ApplyDecorItemsCost(P::Decor_Items_Cost, {&prices[0], &prices[1], &prices[2]});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    snip::ServiceSettings::Reset();
    snip::ServiceSettings::Set("remote_config", "template", TemplateFile().string());
    snip::ServiceSettings::Set("analytics", "write_file", false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snipwell::fuzz::WriteFile(TemplateFile(), snipwell::fuzz::Text(data, size));
    P::ResetToDefaults();
    {
        snip::World world;
        snip::GameObject* splash = world.CreateGameObject("FirebaseRemote");
        splash->AddComponent<snipwell::FirebaseRemote>();
        Qorvel::SdkRemoteConfigLoader sdk(world);
        sdk.Start(std::nullopt);
        // Dependency check, defaults, fetch, activation and reading each take a frame or so.
        world.StepFrames(8, 1.0f / 60.0f);
        Apply(world);
    }
    // The service keeps a record of what it did; one input's record is no use to the next.
    std::error_code ec;
    std::filesystem::remove(snipwell::fuzz::DataDir() / "remote_config.jsonl", ec);
    return 0;
}
