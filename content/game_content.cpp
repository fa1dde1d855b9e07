/*
 * Fills the registries a new world runs on (sprites, SDK settings, data assets, prefabs, scenes)
 * and later reads the running game back as JSON, as one text line or as a named start-up moment.
 * InstallGame has to run first, because the reading functions fetch the same data assets and tool
 * catalog by name. Inside it the order of the data files matters, since later readers are handed
 * the save keys already in use. The reading functions reach the live game through the GameManager
 * and TraningCenterManager instances, which may be empty; the parts that depend on them are then
 * null or left out.
 */
#include "content/game_content.h"

#include <cstdio>

#include "consent/check_gdpr_country.h"
#include "consent/cmp.h"
#include "consent/gdpr_view.h"
#include "consent/privacy_settings_view.h"
#include "consent/region_identifier.h"
#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/consent_texts.h"
#include "content/content_root.h"
#include "content/decorations_file.h"
#include "content/game_data_file.h"
#include "content/rating_data_file.h"
#include "content/scenes/decor_view.h"
#include "content/scenes/scenes.h"
#include "content/tool_data_file.h"
#include "content/training/training_data_file.h"
#include "engine/core/game_object.h"
#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "grooming/tool.h"
#include "idle/idle_game_data.h"
#include "idle/item_box.h"
#include "idle/training_economy.h"
#include "idle/traning_center_manager.h"
#include "monetisation/tracking_permission.h"
#include "progression/apron_data.h"
#include "progression/decor_data.h"
#include "progression/salon_rating_data.h"
#include "sdk/qorvel_sdk.h"
#include "sdk/sdk_starter.h"
#include "sdk/settings_file.h"

namespace snipwell::content {
namespace {

void RegisterSprites() {
    // Sprites are drawn as shapes by the desktop; their names are what the game refers to.
    const char* rounded[] = {"IntroCardComb", "IntroCardScissors", "IntroCardRazor", "IntroCardDryer",
                             "IntroCardBrush", "SnipwellLogo",     "TavrikStudioLogo"};
    // The names in the table share one size and one shape string, so a further sprite of this kind
    // needs just a new entry above.
    for (const char* name : rounded) snip::SpriteRegistry::Register({name, {640, 200}, "shape:round:40"});
    // Pictures drawn from files of the game's data.
    snip::SpriteRegistry::Register({kAppIconSprite, {256, 256}, "sdk/app_icon.png"});
    snip::SpriteRegistry::Register({kSwitchOnSprite, {240, 120}, "data/ui/switch_on.png"});
    snip::SpriteRegistry::Register({kSwitchOffSprite, {240, 120}, "data/ui/switch_off.png"});
}

// The sign of the price picks the word: 500 gives "coins", -1 gives "video" and 0 gives "no
// button".
const char* UnlockMode(int32_t unlockCash) {
    return unlockCash > 0 ? "coins" : unlockCash < 0 ? "video" : "no button";
}

// Every tool set with its variants' lock states and the selection, and the variant the tool in
// play shows.
nlohmann::ordered_json DescribeTools() {
    nlohmann::ordered_json tools;
    nlohmann::ordered_json sets = nlohmann::ordered_json::array();
    for (const ToolSetRow& row : InstalledToolCatalog()->sets) {
        nlohmann::ordered_json set;
        set["set"] = row.ToolSetName;
        // The selection lives in the player prefs under the set's name plus "_item", the same key
        // InstallGame reserves for the set. With nothing stored the dump says 0, the first
        // variant.
        set["selected"] = snip::PlayerPrefs::GetInt(row.ToolSetName + "_item", 0);
        nlohmann::ordered_json variants = nlohmann::ordered_json::array();
        for (size_t k = 0; k < row.variants.size(); ++k) {
            // The live record once the salon has loaded it; before that, what the store holds.
            std::shared_ptr<ToolData> data = DataAssets::Get<ToolData>(row.variants[k]);
            // A loaded asset alone is not enough: without a GameManager the record is read from
            // the store instead, and the asset's own MyData is not used.
            const bool live = DataAssets::IsLoaded<ToolData>(row.variants[k]) && GameManager::Instance;
            const SaveToolData record = live ? data->MyData : LoadRecord(data->SAVE_KEY, data->DefaultData);
            // The item number is the zero-based place in the row, so it can be compared with
            // "selected" above.
            variants.push_back({{"item", k}, {"unlocked", record.IsUnlock}, {"mode", UnlockMode(data->unlockCash)}});
        }
        set["variants"] = variants;
        sets.push_back(set);
    }
    tools["sets"] = sets;
    // Stays null when there is no GameManager or it has no current tool, so the key is present in
    // either case.
    tools["in_play"] = nullptr;
    if (GameManager* gm = GameManager::Instance.Get())
        if (Tool* tool = gm->CurrentTool.Get()) {
            // -1 means that no option object is active. The loop runs to the end, so if several
            // were active the last one would be reported.
            int shown = -1;
            for (size_t k = 0; k < tool->toolsOption.size(); ++k)
                if (snip::GameObject* o = tool->toolsOption[k].Get(); o && o->activeSelf()) shown = static_cast<int>(k);
            tools["in_play"] = {{"tool", tool->gameObject()->name}, {"variant", shown}};
        }
    return tools;
}

// The training centre's economy, and while it is open its stations and popups.
void DescribeTraining(nlohmann::ordered_json& j) {
    auto idle = DataAssets::Get<IdleGameData>(IdleGameData::kAssetName);
    // Leaves j untouched while the record is not loaded, so whoever reads the dump has to treat
    // "training" as optional.
    if (!idle->IsLoaded()) return;
    auto amount = [](IdleCurrency a) { return a.RealValue(); };
    nlohmann::ordered_json t;
    t["earning"] = amount(idle->MyData.Earning);
    t["speed"] = idle->MyData.Speed;
    t["earning_update"] = amount(idle->MyData.EarningUpdate);
    t["speed_update"] = amount(idle->MyData.SpeedUpdate);
    // The stored flag is turned round: it is true until the first placement, while the dump says
    // true afterwards.
    t["first_placement_done"] = !idle->MyData.IsFirstUpdate;
    if (TraningCenterManager* centre = TraningCenterManager::Instance.Get()) {
        t["away_cash"] = amount(centre->awayCash);
        t["away_popup"] = centre->IsAwayCashShown();
        t["list_open"] = centre->IsCanvas;
        // Empty slots are skipped, so the array can be shorter than itemBoxes. Use the "slot"
        // value to tell stations apart, not the position in the array.
        nlohmann::ordered_json stations = nlohmann::ordered_json::array();
        for (const auto& slot : centre->itemBoxes)
            if (const ItemBox* box = slot.Get())
                stations.push_back({{"slot", box->BoxCount},
                                    {"kind", box->CP},
                                    {"busy", box->IsBusy()},
                                    {"fill", box->Fill()},
                                    {"paid", box->ClientsPaid()}});
        t["stations"] = stations;
    }
    j["training"] = t;
}

}  // namespace

// Works from top to bottom and stops at the first exception, leaving what was registered before it
// in place. A step that fetches an asset with DataAssets::Get must stay below the Define call that
// creates it.
void InstallGame(snip::World& world) {
    const std::filesystem::path root = ContentRoot();
    RegisterSprites();
    // This call reports failure by its result instead of throwing, so it is turned into the
    // ContentError that callers of InstallGame expect.
    if (!Qorvel::RegisterSettingsFromFile(root / "sdk" / "settings.json"))
        throw ContentError("content/sdk/settings.json", "", "the SDK settings cannot be used (see the log)");
    // The client templates are an argument, so clients.json is read in full before DefineGameData
    // starts.
    DefineGameData(root / "data" / "game_data.json",
                   ReadClientTemplates(root / "data" / "clients.json", "content/data/clients.json"));
    DefineDecorations(root / "data" / "decorations.json");
    // The keys the progress record and the decorations keep their state under, which no feature's
    // record may take.
    std::vector<std::string> takenKeys = {DataAssets::Get<GameData>(GameData::kAssetName)->SAVE_KEY};
    // Needs the layout that DefineDecorations has just put into DataAssets.
    for (const DecorData& d : DataAssets::Get<DecorationLayout>(DecorationLayout::kAssetName)->assets)
        takenKeys.push_back(d.SAVE_KEY);
    DefineRating(root / "data" / "rating.json", root, takenKeys);
    // Each file read later may take none of the keys before it: two records under one key would
    // overwrite each other's saves.
    takenKeys.push_back(DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName)->SAVE_KEY);
    takenKeys.push_back(DataAssets::Get<ApronData>(ApronData::kAssetName)->SAVE_KEY);
    // Nor the hints' keys.
    takenKeys.insert(takenKeys.end(), {"DT", "TT", "ST"});
    DefineToolData(root / "data" / "tools.json", root, takenKeys);
    // A set takes one key for its selection and one for each variant's record: a set with two
    // variants adds three keys. They must be in the list before the training data is read.
    for (const ToolSetRow& row : InstalledToolCatalog()->sets) {
        takenKeys.push_back(row.ToolSetName + "_item");
        for (const std::string& variant : row.variants)
            takenKeys.push_back(DataAssets::Get<ToolData>(variant)->SAVE_KEY);
    }
    DefineTrainingData(root / "data" / "training.json", root, takenKeys);
    // The home screen asks the training centre's economy whether an upgrade is affordable.
    world.Services().Set<ITrainingCentre>(
        std::make_shared<TrainingEconomy>(DataAssets::Get<IdleGameData>(IdleGameData::kAssetName)));
    snip::Resources::RegisterPrefab(Qorvel::QorvelSDK::kRateUsViewPath, RateUsViewTemplate());
    // The texts are read once and shared by both consent views through the same pointer.
    auto consentTexts = std::make_shared<const ConsentTexts>(
        ReadConsentTexts(root / "data" / "consent.json", "content/data/consent.json"));
    snip::Resources::RegisterPrefab(Qorvel::CMP::CMP::kGDPRViewPath, GDPRViewTemplate(consentTexts));
    snip::Resources::RegisterPrefab(Qorvel::CMP::CMP::kPrivacySettingsViewPath, PrivacySettingsViewTemplate(consentTexts));
    snip::Resources::Register(ATTSettings::kResourcePath, std::make_shared<ATTSettings>());

    auto& scenes = world.GetSystem<snip::SceneManager>();
    // StartMoment compares build indexes 0 and 2 directly, so renumbering the Start or Barber
    // scene means changing it too.
    scenes.Register(0, "Start", BuildStartScene, 0.2f);
    scenes.Register(1, "Splash", BuildSplashScene, 0.2f);
    scenes.Register(2, "Barber", BuildBarberScene, 1.5f);
    scenes.Register(3, "Training", BuildTrainingScene, 1.0f);
    scenes.Register(kGdprSceneIndex, "GDPR", BuildGdprScene, 0.2f);
}

// Builds the dump afresh from current state at each call. The ordered JSON type keeps the keys in
// the order they are assigned here, so moving a block changes the layout of the output.
nlohmann::ordered_json DescribeGame(snip::World& world) {
    nlohmann::ordered_json j;
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    // Counted from zero; ProgressLine prints the same value plus one.
    j["level_index"] = data->MyData.Client;
    j["money"] = {{"Value", data->MyData.money.Value},
                  {"Exp", data->MyData.money.Exp},
                  {"text", data->MyData.money.ToShortStringRound(true)}};
    j["onboarding_done"] = data->MyData.IsOnBoard;
    // There are three outcomes: no "client" key without a GameManager, null when the manager has
    // no client, and an object otherwise. Inside the object "task_type" is missing when the client
    // has no current task details.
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
    j["tools"] = DescribeTools();
    DescribeTraining(j);
    nlohmann::ordered_json canvases = nlohmann::ordered_json::array();
    for (snip::Canvas* c : world.FindObjectsOfType<snip::Canvas>())
        if (c->isRootCanvas() && c->IsShown()) canvases.push_back(c->gameObject()->name);
    j["canvases"] = canvases;
    // Where the start-up's consent step stands, and what it decided by.
    using Qorvel::CMP::RegionIdentifier;
    nlohmann::ordered_json consent;
    consent["step"] = Qorvel::CMP::ConsentStepName(Qorvel::CMP::CMP::step);
    // The region is optional. Until it is known both fields are null, which keeps "not decided
    // yet" apart from a region that is outside the GDPR countries.
    if (RegionIdentifier::region) {
        consent["region"] = RegionIdentifier::region->TwoLetterISORegionName();
        consent["gdpr_country"] = Qorvel::CMP::CheckGDPRCountry::IsGDPRCountry(*RegionIdentifier::region);
    } else {
        consent["region"] = nullptr;
        consent["gdpr_country"] = nullptr;
    }
    consent["already_asked"] = Qorvel::CMP::CMP::TCData.IsAlreadyAsked;
    // The consent screens' page in view, and whether the privacy settings are open.
    if (auto* view = world.FindObjectOfType<Qorvel::CMP::GDPRView>())
        consent["page"] = view->currentPageIndex;
    else
        consent["page"] = nullptr;
    consent["privacy_settings"] = world.FindObjectOfType<Qorvel::CMP::PrivacySettingsView>() != nullptr;
    j["consent"] = consent;
    // The rating and the aprons as their live records stand (the saved ones once the salon has
    // loaded them).
    if (DataAssets::IsLoaded<SalonRatingData>(SalonRatingData::kAssetName)) {
        // Fetched after the IsLoaded test, so a dump taken before the salon has loaded the record
        // simply has no "rating" key.
        auto rating = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
        j["rating"] = {{"xp", rating->MyData.xpValue},
                       {"target", rating->CurrentXpTarget},
                       {"cycle", rating->MyData.CurrentXpCycle},
                       {"stars", rating->MyData.StarValue}};
    }
    if (DataAssets::IsLoaded<ApronData>(ApronData::kAssetName)) {
        auto aprons = DataAssets::Get<ApronData>(ApronData::kAssetName);
        // Lists the indexes of the unlocked aprons, for example [0, 2] when the first and third of
        // three are open.
        nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
        for (int32_t i = 0; i < aprons->Count(); ++i)
            if (aprons->IsUnlocked(i)) unlocked.push_back(i);
        j["aprons"] = {{"worn", aprons->MyData.currentApron}, {"unlocked", unlocked}};
        // What the client in the salon has on: its cape's material (none for body work).
        nlohmann::ordered_json cape = nullptr;
        // Any missing link in this chain (manager, client, apron, renderer, material) leaves the
        // cape null.
        if (GameManager* gm = GameManager::Instance.Get())
            if (Client* c = gm->currentClient.Get(); c && c->Apron)
                if (auto* r = c->Apron->gameObject()->GetComponentInChildren<snip::Renderer>(true))
                    if (const std::shared_ptr<snip::Material> m = r->sharedMaterial()) cape = m->name;
        j["aprons"]["client_cape"] = cape;
    }
    j["decorations"] = DescribeDecorations(world);
    return j;
}

std::string ProgressLine(snip::World& world) {
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    // The stored client index starts at 0, so a new game prints level=1.
    std::string line = "(" + world.ActiveScene().Name() + ") level=" + std::to_string(data->MyData.Client + 1) +
                       " money=" + data->MyData.money.ToShortStringRound(true);
    if (GameManager* gm = GameManager::Instance.Get())
        if (Client* c = gm->currentClient.Get()) line += " client=" + c->gameObject()->name;
    if (DataAssets::IsLoaded<SalonRatingData>(SalonRatingData::kAssetName)) {
        auto rating = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
        // snprintf cuts its output to the buffer's size and ends it with a zero; a rating of 3.456
        // prints as 3.46.
        char stars[32];
        std::snprintf(stars, sizeof stars, "%.2f", static_cast<double>(rating->MyData.StarValue));
        line += " xp=" + std::to_string(rating->MyData.xpValue) + "/" + std::to_string(rating->CurrentXpTarget) +
                " stars=" + stars;
    }
    return line;
}

std::string StartMoment(snip::World& world) {
    const snip::Scene& scene = world.ActiveScene();
    if (scene.BuildIndex() == 0) {
        // The starter or its intro object may be absent; either case gives the empty string, just
        // like a hidden intro.
        const auto* starter = world.FindObjectOfType<Qorvel::SDKStarter>(true);
        const snip::GameObject* intro = starter ? starter->intro.Get() : nullptr;
        return intro && intro->activeInHierarchy() ? "intro" : "";
    }
    if (scene.BuildIndex() != 2) return "";
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        // The cheap tests come first, so the raycast runs just for buttons that could take a
        // press.
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        const auto* rt = dynamic_cast<const snip::RectTransform*>(b->transform());
        if (!rt) continue;
        // Casts at the button's centre to learn what a tap there would meet; a button covered by a
        // popup fails this test although it is active.
        const snip::GameObject* hit = events.RaycastTop(rt->ScreenRect().center()).gameObject.Get();
        // The topmost object may be a label or icon inside the button, so children count as the
        // button. The first button that passes ends the search.
        if (hit && (hit == b->gameObject() || hit->transform()->IsChildOf(b->transform()))) return "salon";
    }
    return "";
}

}  // namespace snipwell::content
