// The records the salon's data assets keep in the preference store (the salon rating, the aprons,
// the training centre's economy and a station kind, a tool variant, a decoration), loaded from
// whatever text the store holds, as a damaged or hand-edited row leaves it: each asset loads it
// as the game does at start (damage kept aside, values the game cannot use repaired), is then
// used as play uses it, saved, and loads back as the same record.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"
#include "fuzz/fuzz_support.h"
#include "idle/idle_game_data.h"
#include "idle/item_data.h"
#include "progression/apron_data.h"
#include "progression/decor_data.h"
#include "progression/salon_rating_data.h"
#include "progression/tool_data.h"

namespace {

using snipwell::IsUsableAmount;
using snipwell::fuzz::Expect;

// The shipped content's values (content/data/*.json), so the repairs meet real defaults.
constexpr int kAprons = 6;

// Stores `text` under the asset's key, loads it, and after `use` saves and loads it again.
template <class Asset, class Use>
void LoadUseReload(Asset asset, const std::string& text, Use use) {
    snip::PlayerPrefs::SetString(asset.SAVE_KEY, text);
    asset.LoadData();
    use(asset);
    asset.SaveData();
    const std::string saved = snip::JsonUtility::ToJson(asset.MyData);
    asset.LoadData();
    Expect(snip::JsonUtility::ToJson(asset.MyData) == saved, "a record the game saved loads back as another");
}

void Rating(const std::string& text) {
    snipwell::SalonRatingData rating;
    rating.SAVE_KEY = "SalonRating";
    LoadUseReload(rating, text, [](snipwell::SalonRatingData& r) {
        Expect(r.MyData.xpValue >= 0 && r.MyData.CurrentXpCycle >= 0, "a negative XP or cycle is loaded");
        Expect(r.CurrentXpTarget == r.TargetOf(r.MyData.CurrentXpCycle) && r.CurrentXpTarget >= 1,
               "the XP target does not follow from the cycle");
        Expect(std::isfinite(r.MyData.StarValue), "the stars are no number");
        // A level won, one lost, a decoration bought.
        (void)r.UpdateXpValue(r.SucessXp);
        (void)r.UpdateXpValue(r.FailXp);
        (void)r.UpdateXpValue(r.DecorXp);
        Expect(r.MyData.xpValue >= 0 && r.WholeStars() >= 0, "the rating runs below zero");
    });
}

void Aprons(const std::string& text) {
    snipwell::ApronData aprons;
    aprons.SAVE_KEY = "ApronData";
    aprons.materials.resize(kAprons);
    aprons.apronSprites.resize(kAprons);
    aprons.DefualtData.ApronUnlock = {true, false, false, false, false, false};
    LoadUseReload(aprons, text, [](snipwell::ApronData& a) {
        Expect(a.MyData.ApronUnlock.size() >= static_cast<size_t>(kAprons),
               "the locks do not cover the aprons");
        Expect(a.MyData.currentApron >= 0 && a.MyData.currentApron < kAprons,
               "the worn apron is not one of them");
        for (int32_t i = -1; i <= kAprons; ++i) {
            (void)a.IsUnlocked(i);
            (void)a.SpriteOf(i);
        }
        (void)a.CurrentMaterial();
    });
}

void Economy(const std::string& text) {
    snipwell::IdleGameData economy;
    economy.SAVE_KEY = "IdleGameData";
    economy.EarningIncreaseRatio = 10;
    economy.SpeedIncreaseRatio = 10;
    economy.EarningUpdateRatio = 60;
    economy.SpeedUpdateRatio = 60;
    economy.DefaultData.Earning = snipwell::IdleCurrency(1);
    economy.DefaultData.Speed = 6;
    economy.DefaultData.IsFirstUpdate = true;
    LoadUseReload(economy, text, [](snipwell::IdleGameData& e) {
        Expect(IsUsableAmount(e.MyData.EarningUpdate) && IsUsableAmount(e.MyData.SpeedUpdate) &&
                   IsUsableAmount(e.MyData.Earning),
               "an unusable price or multiplier is loaded");
        Expect(e.MyData.Speed >= 0.0f && e.MyData.Speed <= snipwell::IdleGameData::kMaxSpeed,
               "a service time out of range is loaded");
        // The home screen shows the prices and the gain; the player buys both upgrades.
        (void)e.MyData.EarningUpdate.ToShortStringRound(true);
        (void)e.MyData.SpeedUpdate.ToShortStringRound(true);
        (void)e.NextUpdateEarning().ToShortStringRound(true);
        e.UpdateEarning();
        e.UpdateSpeed();
        Expect(e.MyData.Speed >= 0.0f && e.MyData.Speed <= snipwell::IdleGameData::kMaxSpeed,
               "an upgrade takes the service time out of range");
    });
}

void Station(const std::string& text) {
    snipwell::ItemData item;
    item.SAVE_KEY = "Item_Haircut";
    item.IncreaseRatio = 15;
    item.EarningPerClient = snipwell::IdleCurrency(12);
    item.completeTime = 4;
    item.DefaultData.CurrentUnlockCost = snipwell::IdleCurrency(100);
    LoadUseReload(item, text, [](snipwell::ItemData& i) {
        Expect(IsUsableAmount(i.MyData.CurrentUnlockCost), "an unusable station price is loaded");
        (void)i.MyData.CurrentUnlockCost.ToShortStringRound(true);
        i.UpdateCost();
    });
}

void Tool(const std::string& text) {
    snipwell::ToolData tool;
    tool.SAVE_KEY = "Tool_Trimmer_1";
    LoadUseReload(tool, text, [](snipwell::ToolData& t) { (void)t.IsUnlock(); });
}

void Decoration(const std::string& text) {
    snipwell::DecorData decor;
    decor.SAVE_KEY = "Decor_Sofa";
    decor.decorName = "Sofa";
    decor.BuyCost = {200, -1};
    LoadUseReload(decor, text, [](snipwell::DecorData& d) {
        Expect(d.MyData.Level >= 0, "a negative decoration level is loaded");
        (void)d.PriceAt(d.MyData.Level);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);
    Rating(text);
    Aprons(text);
    Economy(text);
    Station(text);
    Tool(text);
    Decoration(text);
    // The damaged texts kept aside would pile up over millions of inputs.
    snip::PlayerPrefs::DeleteAll();
    return 0;
}
