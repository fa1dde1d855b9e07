#pragma once
// The salon rating's three screens on plain objects, joined to a UI manager as the game scene
// joins them: the panel (five star images, the XP bar and count, the gain label), the new-star
// celebration and the apron offer. The rating's targets are 100 growing by 50 a cycle; the
// aprons are as many as a case asks for, apron 0 unlocked and worn in a new game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "progression/apron_data.h"
#include "progression/apron_unlock_screen.h"
#include "progression/salon_rating_data.h"
#include "progression/salon_rating_screen.h"
#include "progression/star_rating_screen.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {

inline constexpr const char* kRatingKey = "TestRating";
inline constexpr const char* kApronKey = "TestAprons";

/// A rating record with `xp` in cycle `cycle` (its stars as stored, often unset).
inline SaveSalonRating Rated(int32_t xp, int32_t cycle, float stars = 0.0f) {
    SaveSalonRating r;
    r.xpValue = xp;
    r.CurrentXpCycle = cycle;
    r.StarValue = stars;
    return r;
}

/// An apron record wearing `worn` with `unlocked`.
inline SaveApronData Wearing(int32_t worn, std::vector<bool> unlocked) {
    SaveApronData r;
    r.currentApron = worn;
    r.ApronUnlock = std::move(unlocked);
    return r;
}

/// The rating's designer values of these cases.
inline SalonRatingData TestRating() {
    SalonRatingData d;
    d.SAVE_KEY = kRatingKey;
    d.StartXpTarget = 100;
    d.AddNextXpTargetValue = 50;
    d.SucessXp = 50;
    d.FailXp = 20;
    d.DecorXp = 30;
    return d;
}

/// `count` aprons named "Apron 0", "Apron 1", ...; a new game has `unlocked` and wears `worn`.
inline ApronData TestAprons(int count, std::vector<bool> unlocked = {}, int worn = 0) {
    ApronData d;
    d.SAVE_KEY = kApronKey;
    for (int i = 0; i < count; ++i) {
        d.materials.push_back(snip::Material::Create("Standard", "Apron " + std::to_string(i)));
        d.apronSprites.push_back(snip::Sprite{"ApronPicture" + std::to_string(i), {512, 512}, ""});
    }
    if (unlocked.empty()) {
        unlocked.assign(static_cast<size_t>(count), false);
        if (count > 0) unlocked[0] = true;
    }
    d.DefualtData.ApronUnlock = unlocked;
    d.DefualtData.currentApron = worn;
    return d;
}

class RatingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UIManager::ResetStatics();
        DataAssets::Define<SalonRatingData>(SalonRatingData::kAssetName, [] { return TestRating(); });
        UseAprons(TestAprons(6));
    }
    void TearDown() override {
        UIManager::ResetStatics();
        GameTest::TearDown();
    }

    /// The build's aprons from now on.
    static void UseAprons(const ApronData& aprons) {
        DataAssets::Define<ApronData>(ApronData::kAssetName, [aprons] { return aprons; });
    }
    /// Stores `record` as the saved rating, as an earlier run left it.
    static void SaveRating(const SaveSalonRating& record) { SaveRecord(kRatingKey, record); }
    static void SaveAprons(const SaveApronData& record) { SaveRecord(kApronKey, record); }

    snip::GameObject* Object(const std::string& name, snip::Transform* parent = nullptr, bool active = true) {
        snip::GameObject* g = world->CreateGameObjectWith<snip::RectTransform>(name, parent);
        g->SetActive(active);
        return g;
    }
    template <typename T>
    T* With(const std::string& name, snip::Transform* parent = nullptr) {
        return Object(name, parent)->AddComponent<T>();
    }
    snip::Canvas* HiddenCanvas(const std::string& name) {
        snip::Canvas* c = With<snip::Canvas>(name);
        c->SetEnabled(false);
        return c;
    }

    /// The UI manager and the three screens, awake and one frame on.
    void Build(int starImages = 5) {
        world->BeginBuild();
        ui = Object("UIManager")->AddComponent<UIManager>();

        snip::Canvas* starCanvas = HiddenCanvas("StarRatingCanvas");
        stars = starCanvas->gameObject()->AddComponent<StarRatingScreen>();
        stars->canvas = starCanvas;
        stars->tStar = With<snip::Text>("tStar", starCanvas->transform());
        stars->awesome = Object("awesome", starCanvas->transform())->transform();
        stars->rays = Object("rays", starCanvas->transform())->transform();
        stars->star = Object("star", starCanvas->transform())->transform();
        stars->ClaimBtn = Object("StarClaimBtn", starCanvas->transform());
        stars->NoThanksBtn = Object("StarNoThanksBtn", starCanvas->transform(), false);

        snip::Canvas* apronCanvas = HiddenCanvas("ApronUnlockCanvas");
        aprons = apronCanvas->gameObject()->AddComponent<ApronUnlockScreen>();
        aprons->canvas = apronCanvas;
        aprons->ApronImage = With<snip::Image>("ApronImage", apronCanvas->transform());
        aprons->awesome = Object("awesome", apronCanvas->transform())->transform();
        aprons->rays = Object("rays", apronCanvas->transform())->transform();
        aprons->star = Object("star", apronCanvas->transform())->transform();
        aprons->ClaimBtn = Object("ApronClaimBtn", apronCanvas->transform());
        aprons->NoThanksBtn = Object("ApronNoThanksBtn", apronCanvas->transform(), false);

        snip::Canvas* panelCanvas = With<snip::Canvas>("SalonRatingCanvas");
        panel = panelCanvas->gameObject()->AddComponent<SalonRatingScreen>();
        panel->canvas = panelCanvas;
        panel->Progress = With<snip::Image>("XpBar", panelCanvas->transform());
        panel->tXpValue = With<snip::Text>("tXpValue", panelCanvas->transform());
        panel->taddValue = With<snip::Text>("taddValue", panelCanvas->transform());
        for (int i = 0; i < starImages; ++i)
            panel->Stars.emplace_back(
                With<snip::Image>("Star" + std::to_string(i), panelCanvas->transform()));

        ui->starRatingScreen = stars;
        ui->apronUnlockScreen = aprons;
        ui->salonRatingScreen = panel;
        world->EndBuild();
        Tick();
    }

    SalonRatingData& Rating() const { return *panel->Data; }
    /// The record as the store holds it, read by a new asset as the next run of the game would.
    static SaveSalonRating StoredRating() {
        SalonRatingData fresh = TestRating();
        fresh.LoadData();
        return fresh.MyData;
    }
    static bool Shown(const snip::Handle<snip::Canvas>& c) { return c && c->enabled(); }
    static bool Shown(const snip::Handle<snip::GameObject>& g) { return g && g->activeSelf(); }

    snip::Handle<UIManager> ui;
    snip::Handle<SalonRatingScreen> panel;
    snip::Handle<StarRatingScreen> stars;
    snip::Handle<ApronUnlockScreen> aprons;
};

}  // namespace snipwell::test
