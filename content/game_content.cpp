#include "content/game_content.h"

#include "consent/check_gdpr_country.h"
#include "consent/cmp.h"
#include "consent/region_identifier.h"
#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/game_data_file.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "monetisation/tracking_permission.h"
#include "progression/decor_data.h"
#include "sdk/qorvel_sdk.h"
#include "sdk/settings_file.h"

namespace snipwell::content {
namespace {

void RegisterSprites() {
    // Sprites are drawn as shapes by the desktop; their names are what the game refers to.
    const char* rounded[] = {"IntroCardComb", "IntroCardScissors", "IntroCardRazor", "IntroCardDryer",
                             "IntroCardBrush", "SnipwellLogo",     "TavrikStudioLogo"};
    for (const char* name : rounded) snip::SpriteRegistry::Register({name, {640, 200}, "shape:round:40"});
    // Pictures drawn from files of the game's data.
    snip::SpriteRegistry::Register({kAppIconSprite, {256, 256}, "sdk/app_icon.png"});
    snip::SpriteRegistry::Register({kSwitchOnSprite, {240, 120}, "data/ui/switch_on.png"});
    snip::SpriteRegistry::Register({kSwitchOffSprite, {240, 120}, "data/ui/switch_off.png"});
}

void DefineDecorations() {
    DataAssets::Define<DecorData>("BarberChair", [] {
        DecorData d;
        d.decorName = "Chair";
        d.SAVE_KEY = "Decor_Chair";
        return d;
    });
}

}  // namespace

void InstallGame(snip::World& world) {
    const std::filesystem::path root = ContentRoot();
    RegisterSprites();
    if (!Qorvel::RegisterSettingsFromFile(root / "sdk" / "settings.json"))
        throw ContentError("content/sdk/settings.json", "", "the SDK settings cannot be used (see the log)");
    DefineGameData(root / "data" / "game_data.json",
                   ReadClientTemplates(root / "data" / "clients.json", "content/data/clients.json"));
    DefineDecorations();
    snip::Resources::RegisterPrefab(Qorvel::QorvelSDK::kRateUsViewPath, RateUsViewTemplate());
    snip::Resources::Register(ATTSettings::kResourcePath, std::make_shared<ATTSettings>());

    auto& scenes = world.GetSystem<snip::SceneManager>();
    scenes.Register(0, "Start", BuildStartScene, 0.2f);
    scenes.Register(1, "Splash", BuildSplashScene, 0.2f);
    scenes.Register(2, "Barber", BuildBarberScene, 1.5f);
    scenes.Register(3, "Training", BuildTrainingScene, 1.0f);
    scenes.Register(kGdprSceneIndex, "GDPR", BuildGdprScene, 0.2f);
}

nlohmann::ordered_json DescribeGame(snip::World& world) {
    nlohmann::ordered_json j;
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    j["level_index"] = data->MyData.Client;
    j["money"] = {{"Value", data->MyData.money.Value},
                  {"Exp", data->MyData.money.Exp},
                  {"text", data->MyData.money.ToShortStringRound(true)}};
    j["onboarding_done"] = data->MyData.IsOnBoard;
    if (GameManager* gm = GameManager::Instance.Get()) {
        if (Client* c = gm->currentClient.Get()) {
            nlohmann::ordered_json client;
            client["template"] = c->gameObject()->name;
            client["task_index"] = c->currentTask;
            if (const TaskDetails* t = c->CurrentTaskDetails()) client["task_type"] = static_cast<int>(t->taskType);
            j["client"] = client;
        } else {
            j["client"] = nullptr;
        }
    }
    nlohmann::ordered_json canvases = nlohmann::ordered_json::array();
    for (snip::Canvas* c : world.FindObjectsOfType<snip::Canvas>())
        if (c->isRootCanvas() && c->IsShown()) canvases.push_back(c->gameObject()->name);
    j["canvases"] = canvases;
    // Where the start-up's consent step stands, and what it decided by.
    using Qorvel::CMP::RegionIdentifier;
    nlohmann::ordered_json consent;
    consent["step"] = Qorvel::CMP::ConsentStepName(Qorvel::CMP::CMP::step);
    if (RegionIdentifier::region) {
        consent["region"] = RegionIdentifier::region->TwoLetterISORegionName();
        consent["gdpr_country"] = Qorvel::CMP::CheckGDPRCountry::IsGDPRCountry(*RegionIdentifier::region);
    } else {
        consent["region"] = nullptr;
        consent["gdpr_country"] = nullptr;
    }
    consent["already_asked"] = Qorvel::CMP::CMP::TCData.IsAlreadyAsked;
    j["consent"] = consent;
    return j;
}

std::string ProgressLine(snip::World& world) {
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    std::string line = "(" + world.ActiveScene().Name() + ") level=" + std::to_string(data->MyData.Client + 1) +
                       " money=" + data->MyData.money.ToShortStringRound(true);
    if (GameManager* gm = GameManager::Instance.Get())
        if (Client* c = gm->currentClient.Get()) line += " client=" + c->gameObject()->name;
    return line;
}

}  // namespace snipwell::content
