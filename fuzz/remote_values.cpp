// One remote value's text, as the publisher's server may send it for any key, through every
// reader the game has for remote values: the service's four readings, the whole-number and number
// readers, and the list readers (level order, haircut loop lengths, decoration prices, the two
// interstitial positions).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/prefab.h"
#include "engine/services/remote_config_service.h"
#include "fuzz/fuzz_support.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "game/number_text.h"
#include "monetisation/firebase_remote_parameters.h"

namespace {

using P = snipwell::FirebaseRemoteParameters;

struct Game {
    snip::World world;
    snipwell::GameData data;
    snip::Handle<snipwell::GameManager> manager;
};

Game& TheGame() {
    static Game* game = [] {
        auto* g = new Game();
        // Asleep on a hidden object: only its loop-length reader is wanted, not its start.
        snip::GameObject* holder = g->world.CreateGameObject("GameManager");
        holder->SetActive(false);
        g->manager = holder->AddComponent<snipwell::GameManager>();
        for (int i = 1; i <= 47; ++i)
            g->data.Clients.push_back(snip::Prefab{"Client" + std::to_string(i), nullptr});
        return g;
    }();
    return *game;
}

void ReadAsEveryKind(const std::string& text) {
    const snip::ConfigValue value(text, snip::ValueSource::RemoteValue);
    (void)value.LongValue();
    (void)value.DoubleValue();
    (void)value.BooleanValue();
    int32_t whole = 0;
    (void)snipwell::ParseInt32(text, whole);
    float number = 0.0f;
    (void)snipwell::ParseFloat(text, number);
    (void)snipwell::SplitText(text, ',');
}

void ReadAsEveryList(const std::string& text) {
    Game& game = TheGame();
    game.data.SetLevelSequence();
    game.data.UpdateLevelSequence(text);
    for (int32_t level = -1; level <= static_cast<int32_t>(game.data.LevelSequence.size()); ++level)
        (void)game.data.ClientIndexAt(level);

    P::Tool_Loop_Controls = text;
    game.manager->SetToolLoop();
    for (int32_t size = 0; size < 3; ++size) game.manager->SetLoopCount(size);

    // Four decorations of five levels, one of them without a price list.
    std::vector<std::vector<int32_t>> prices(3, std::vector<int32_t>(5, 100));
    (void)snipwell::ApplyDecorItemsCost(text, {&prices[0], nullptr, &prices[1], &prices[2]});

    P::InterstitialAds_Position = text;
    (void)P::SetLevelAdPosition();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);
    P::ResetToDefaults();
    ReadAsEveryKind(text);
    ReadAsEveryList(text);
    return 0;
}
