// The training centre's economy records: a new game's prices, the two upgrades, the station
// kinds' prices, stored values a station cannot use, and the home screen's question.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"
#include "game/data_asset.h"
#include "idle/idle_game_data.h"
#include "idle/item_data.h"
#include "idle/training_economy.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::PlayerPrefs;

// Turns an amount into a plain double, so the tests can compare it with EXPECT_EQ or EXPECT_NEAR.
double Real(const IdleCurrency& a) {
    return a.RealValue();
}

class IdleDataTest : public GameTest {
  protected:
    // Gives a record its key, rates and defaults but does not load it, so each test picks the
    // moment of LoadData. The ratios are percentages: 10 takes an earning of 1 to 1.1 and a
    // service time of 10 to 9, while 50 and 25 raise the two upgrade prices. No default upgrade
    // price is set here.
    static IdleGameData Economy(float speed = 10.0f) {
        IdleGameData d;
        // Every record built here shares this key, so a second one loads what the first one saved.
        d.SAVE_KEY = "IdleGameData";
        d.EarningIncreaseRatio = 10;
        d.SpeedIncreaseRatio = 10;
        d.EarningUpdateRatio = 50;
        d.SpeedUpdateRatio = 25;
        d.DefaultData.Earning = IdleCurrency(1);
        d.DefaultData.Speed = speed;
        d.DefaultData.IsFirstUpdate = true;
        return d;
    }
};

TEST_F(IdleDataTest, NewGameTakesBothUpgradePricesFromTheRemoteStartPrice) {
    // Has to be set before LoadData, which gives a new game its upgrade prices.
    FirebaseRemoteParameters::TrainingStartPrice = 350;
    IdleGameData d = Economy();
    d.LoadData();
    EXPECT_EQ(Real(d.MyData.EarningUpdate), 350.0);
    EXPECT_EQ(Real(d.MyData.SpeedUpdate), 350.0);
    EXPECT_EQ(Real(d.MyData.Earning), 1.0);
    EXPECT_FLOAT_EQ(d.MyData.Speed, 10.0f);
    EXPECT_TRUE(d.MyData.IsFirstUpdate);
    EXPECT_TRUE(d.IsLoaded());
    // A stored record keeps its own prices whatever the remote value says later.
    d.SaveData();
    FirebaseRemoteParameters::TrainingStartPrice = 10;
    // A fresh object holds nothing from the first, so 350 can only come from storage; taking the
    // remote price again would give 10.
    IdleGameData again = Economy();
    again.LoadData();
    EXPECT_EQ(Real(again.MyData.EarningUpdate), 350.0);
}

TEST_F(IdleDataTest, UpgradesCompoundAndSave) {
    IdleGameData d = Economy();
    d.LoadData();
    // Each upgrade takes 10% off the current time, not the first one: 10, then 9, then 8.1 rather
    // than 8.
    d.UpdateSpeed();
    EXPECT_FLOAT_EQ(d.MyData.Speed, 9.0f);
    d.UpdateSpeed();
    EXPECT_FLOAT_EQ(d.MyData.Speed, 8.1f);
    // Two rises of 25% take 200 to 250 and then 312.5. The 200 is the remote start price, which
    // this test relies on without setting it.
    EXPECT_NEAR(Real(d.MyData.SpeedUpdate), 200 * 1.25 * 1.25, 1e-3);
    // This is the gain of the next upgrade, not the new total: 10% of 1. It is read before
    // UpdateEarning, because the gain grows with the multiplier.
    EXPECT_NEAR(Real(d.NextUpdateEarning()), 0.1, 1e-6);
    d.UpdateEarning();
    EXPECT_NEAR(Real(d.MyData.Earning), 1.1, 1e-6);
    EXPECT_NEAR(Real(d.MyData.EarningUpdate), 300.0, 1e-3);
    IdleCurrency shown = d.MyData.Earning;
    EXPECT_EQ(shown.ToShortString("#.##") + "x", "1.1x");
    // Each upgrade was saved at once.
    IdleGameData stored = Economy();
    stored.LoadData();
    EXPECT_FLOAT_EQ(stored.MyData.Speed, 8.1f);
    EXPECT_NEAR(Real(stored.MyData.Earning), 1.1, 1e-6);
}

TEST_F(IdleDataTest, StoredValuesAStationCannotUseTakeTheDefaults) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // Each record spoils exactly one field, so the expected warning must name that one.
    // IsFirstUpdate is false throughout, the opposite of the default, which shows whether the rest
    // of the record survives. The speed 1e30 still fits a float, so only an upper limit can refuse
    // it.
    const Case cases[] = {
        {R"({"EarningUpdate":{"Value":-5,"Exp":2},"SpeedUpdate":{"Value":0.2,"Exp":3},"Earning":{"Value":0.1,"Exp":1},"Speed":10,"IsFirstUpdate":false})",
         "earning upgrade price"},
        {R"({"EarningUpdate":{"Value":0.2,"Exp":3},"SpeedUpdate":{"Value":0.2,"Exp":3},"Earning":{"Value":-1,"Exp":0},"Speed":10,"IsFirstUpdate":false})",
         "earning multiplier"},
        {R"({"EarningUpdate":{"Value":0.2,"Exp":3},"SpeedUpdate":{"Value":0.2,"Exp":2000000000},"Earning":{"Value":1,"Exp":0},"Speed":10,"IsFirstUpdate":false})",
         "speed upgrade price"},
        {R"({"EarningUpdate":{"Value":0.2,"Exp":3},"SpeedUpdate":{"Value":0.2,"Exp":3},"Earning":{"Value":1,"Exp":0},"Speed":-3,"IsFirstUpdate":false})",
         "service time"},
        {R"({"EarningUpdate":{"Value":0.2,"Exp":3},"SpeedUpdate":{"Value":0.2,"Exp":3},"Earning":{"Value":1,"Exp":0},"Speed":1e30,"IsFirstUpdate":false})",
         "service time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two cases expect the same "service time" text, so an earlier warning must not count for
        // a later case.
        log.Clear();
        PlayerPrefs::SetString("IdleGameData", c.text);
        IdleGameData d = Economy(6.0f);
        d.LoadData();
        EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, c.warning)) << log.Text();
        EXPECT_TRUE(IsUsableAmount(d.MyData.EarningUpdate));
        EXPECT_TRUE(IsUsableAmount(d.MyData.SpeedUpdate));
        EXPECT_TRUE(IsUsableAmount(d.MyData.Earning));
        EXPECT_GE(d.MyData.Speed, 0.0f);
        EXPECT_LE(d.MyData.Speed, IdleGameData::kMaxSpeed);
        // What could be used is kept.
        EXPECT_FALSE(d.MyData.IsFirstUpdate);
    }
}

TEST_F(IdleDataTest, AKindsPriceRisesByItsOwnRatioAndANegativeStoredPriceIsRefused) {
    ItemData chair;
    chair.SAVE_KEY = "Item_Chair";
    chair.IncreaseRatio = 20;
    chair.DefaultData.CurrentUnlockCost = IdleCurrency(150);
    chair.LoadData();
    chair.UpdateCost();
    chair.UpdateCost();
    // Rises compound on the last price: 150, 180, 216.
    EXPECT_NEAR(Real(chair.MyData.CurrentUnlockCost), 150 * 1.2 * 1.2, 1e-3);
    ItemData stored = chair;
    stored.LoadData();
    EXPECT_NEAR(Real(stored.MyData.CurrentUnlockCost), 216.0, 1e-3);

    // Replaces the saved price under the same key. The reload must fall back to the default 150,
    // not keep the 216 the object already holds.
    PlayerPrefs::SetString("Item_Chair", R"({"CurrentUnlockCost":{"Value":-0.5,"Exp":3}})");
    stored.LoadData();
    EXPECT_EQ(Real(stored.MyData.CurrentUnlockCost), 150.0);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "unusable price"));
}

TEST_F(IdleDataTest, TheHomeScreenAsksAboutEitherUpgradeFromTheStoredRecord) {
    // Shared with the economy, so the test can look at and change the very record the economy
    // asks.
    auto d = std::make_shared<IdleGameData>(Economy());
    SaveIdleData record;
    record.EarningUpdate = IdleCurrency(500);
    record.SpeedUpdate = IdleCurrency(300);
    record.Earning = IdleCurrency(1);
    record.Speed = 6;
    // Writes straight to storage, leaving d unloaded until the first question makes the economy
    // load it.
    SaveRecord("IdleGameData", record);
    TrainingEconomy economy(d);
    // Never opened in this run: the stored prices count, not an empty record's zeros.
    EXPECT_FALSE(economy.CanAffordTrainingUpgrade(IdleCurrency(299)));
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_TRUE(economy.CanAffordTrainingUpgrade(IdleCurrency(300)));
    // Changed in memory only. The cheaper upgrade is now earning at 500, so 499 falls short and
    // exactly 500 is enough.
    d->MyData.SpeedUpdate = IdleCurrency(900);
    EXPECT_FALSE(economy.CanAffordTrainingUpgrade(IdleCurrency(499)));
    EXPECT_TRUE(economy.CanAffordTrainingUpgrade(IdleCurrency(500)));
}

}  // namespace
}  // namespace snipwell::test
