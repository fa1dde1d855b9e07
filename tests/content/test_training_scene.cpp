// The shipped training centre played with the scripted finger and the world's wall clock: the
// first free placement and the purchases after it, the service loop of every kind with its path,
// animations and extras, the upgrades, the time away (resumed services, away cash and its modal
// popup), the way back to the salon with the balance, and a process killed in the background.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/scenes/scenes.h"
#include "content/training/training_data_file.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics_recorder.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "idle/camera_handler.h"
#include "idle/idle_game_data.h"
#include "idle/item_box.h"
#include "idle/item_data.h"
#include "idle/item_list_view.h"
#include "idle/training_barber.h"
#include "idle/traning_center_manager.h"
#include "idle/traning_client.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/real_ads_manager.h"
#include "tests/game/game_fixture.h"

namespace snipwell::content {
namespace {

using snip::PlayerPrefs;
using snip::Vector2;

// The scene's build index; index 2, loaded further down, is the salon.
constexpr int kTrainingScene = 3;

// Tests write the stored records first and then call Open, because the scene takes its state from
// them as it wakes. After that they act through taps and the passing of world time, and check both
// the live objects and what was stored.
class TrainingSceneTest : public snipwell::test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallGame(*world);
        FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
        // These are the shared assets that the scene works with, so a completeTime changed here
        // before Open sets the service time, and price raises made by the scene can be read back.
        kinds = TrainingItems();
        economy = DataAssets::Get<IdleGameData>(IdleGameData::kAssetName);
    }
    void TearDown() override {
        GameTest::TearDown();
        // Statics outlive the world. Without these resets the next test would start with this
        // one's managers and settings.
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        CameraHandler::ResetSettings();
        TraningCenterManager::Instance = nullptr;
    }

    /// The progress record: `money` coins at level index `level`, onboarding done.
    void SaveBalance(double money, int level = 3) {
        // Starts from a new player's record, so fields not set here hold the values a real new
        // game has.
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        record.Client = level;
        record.money = IdleCurrency(money);
        SaveRecord("SaveData", record);
    }
    /// The training record: base service time `speed`, earning 1, both prices 200.
    void SaveEconomy(float speed, bool firstUpdate = false) {
        // With firstUpdate true the free first placement is still open; the default describes a
        // player who has already used it.
        SaveIdleData d;
        d.EarningUpdate = IdleCurrency(200);
        d.SpeedUpdate = IdleCurrency(200);
        d.Earning = IdleCurrency(1);
        d.Speed = speed;
        d.IsFirstUpdate = firstUpdate;
        SaveRecord(economy->SAVE_KEY, d);
    }
    /// Slot `slot` (1-based) holds kind `kind`, switched off as given.
    void SaveSlot(int slot, int kind, const std::string& stamp = "", bool busy = false, float fill = 0.0f) {
        // A slot's state is spread over four keys that end in its number: the kind, the time it
        // was switched off, "y" or "n" for a running service, and the bar's fill. An empty stamp
        // leaves LT_Box unwritten, which is how a slot that was never switched off looks.
        const std::string n = std::to_string(slot);
        PlayerPrefs::SetInt("Box_Data" + n, kind);
        if (!stamp.empty()) PlayerPrefs::SetString("LT_Box" + n, stamp);
        PlayerPrefs::SetString("B_Busy" + n, busy ? "y" : "n");
        PlayerPrefs::SetFloat("C_P_" + n, fill);
    }
    /// A stamp `seconds` before the world's clock now.
    static std::string SecondsAgo(double seconds) {
        // Going through milliseconds keeps fractions of a second. A negative argument gives a
        // stamp ahead of the clock, which is how the tests play a clock that was set back.
        return snip::FormatUtc(
            snip::WallClock::UtcNow() - std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)), 3);
    }

    void Open() {
        ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(kTrainingScene));
        // The manager is looked up after two frames, so bars and timers have already moved a
        // little when a test first reads them. That is why fills are compared with a tolerance.
        Tick(2);
        centre = TraningCenterManager::Instance;
        // A failed assertion leaves this helper but not the test that called it; it is still
        // recorded as a failure.
        ASSERT_TRUE(centre);
    }
    ItemBox* Slot(int slot) { return centre->itemBoxes[static_cast<size_t>(slot - 1)].Get(); }
    double Balance() const {
        return DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money.RealValue();
    }
    // Reads the record from the store and not from the live asset, which shows whether a change
    // was really saved. A missing record gives a default SaveData.
    double Stored(const std::string& key) {
        SaveData saved = LoadRecord<SaveData>(key, [] { return SaveData(); });
        return saved.money.RealValue();
    }

    // Gives null for a null root as well as for a name no button bears; Tap then reports either as
    // a failure.
    static snip::Button* ButtonIn(snip::GameObject* root, const std::string& name) {
        if (root)
            for (snip::Button* b : root->GetComponentsInChildren<snip::Button>(true))
                if (b->gameObject()->name == name) return b;
        return nullptr;
    }
    // Presses the middle of the button on the screen with the scripted finger, so the tap takes
    // the same way as a player's. Press and release fall in different frames, and two more frames
    // let the result settle.
    void Tap(snip::Button* b) {
        ASSERT_TRUE(b);
        const Vector2 at = static_cast<snip::RectTransform*>(b->transform())->ScreenRect().center();
        Press(at);
        Tick();
        Release(at);
        Tick(2);
    }
    void TapNamed(const std::string& name) {
        snip::GameObject* g = world->Find(name);
        ASSERT_TRUE(g) << name << " is not shown";
        Tap(g->GetComponent<snip::Button>());
    }
    // Without an item, counts the events of that name; with one, counts the parameters whose text
    // equals it, under whatever parameter name they were sent.
    int FirebaseEvents(const std::string& name, const std::string& item = "") const {
        int n = 0;
        for (const snip::AnalyticsEvent& e : world->GetSystem<snip::AnalyticsRecorder>().Events()) {
            if (e.service != "firebase" || e.name != name) continue;
            if (item.empty()) {
                ++n;
                continue;
            }
            for (const auto& p : e.params)
                if (snip::AnalyticsText(p.value) == item) ++n;
        }
        return n;
    }
    // Current prices in the order of the kinds, read from the live assets. Tests take one list
    // before a placement and one after it.
    std::vector<double> Prices() const {
        std::vector<double> out;
        for (const auto& k : kinds) out.push_back(k->MyData.CurrentUnlockCost.RealValue());
        return out;
    }

    std::vector<std::shared_ptr<ItemData>> kinds;
    std::shared_ptr<IdleGameData> economy;
    snip::Handle<TraningCenterManager> centre;
};

// Follows a new player through the free placement, a purchase and a purchase that fails for want
// of money, comparing prices, balance and stored records after the steps.
TEST_F(TrainingSceneTest, TheFirstPlacementIsFreeAndEveryPlacementRaisesEveryPrice) {
    SaveBalance(1000);
    SaveEconomy(6.0f, true);
    Open();
    // Before the first placement the hand shows the way and the upgrades wait.
    EXPECT_TRUE(centre->Hand->activeSelf());
    EXPECT_FALSE(centre->UpgradeCanvas->activeSelf());
    Tap(ButtonIn(Slot(1)->AddIcon.Get(), "AddIcon"));
    ASSERT_TRUE(centre->IsCanvas) << "the tap opened the selection list";
    std::vector<ItemListView*> entries = centre->Entries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_FALSE(centre->CloseBtn->activeInHierarchy()) << "the first item must be taken";
    for (ItemListView* e : entries) {
        SCOPED_TRACE(e->ItemIndex());
        snip::Button* free = ButtonIn(e->gameObject(), "FreeBtn");
        // The other entries show their free button too, but it cannot be pressed; that is what the
        // tap on entry 3 below tries out.
        EXPECT_EQ(free->interactable, e->ItemIndex() == 0);
        EXPECT_EQ(e->FreeBtn->GetChild(1)->gameObject()->activeSelf(), e->ItemIndex() == 0) << "the marker";
        EXPECT_FALSE(e->BuyBtns->activeSelf());
    }
    // Only kind 0 can take the free placement.
    Tap(ButtonIn(entries[3]->gameObject(), "FreeBtn"));
    // -1 marks a slot with nothing in it.
    EXPECT_EQ(Slot(1)->CP, -1);
    const std::vector<double> before = Prices();
    Tap(ButtonIn(entries[0]->gameObject(), "FreeBtn"));
    EXPECT_EQ(Slot(1)->CP, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Box_Data1", -1), 0);
    EXPECT_FALSE(centre->IsCanvas);
    EXPECT_DOUBLE_EQ(Balance(), 1000.0) << "free";
    EXPECT_EQ(FirebaseEvents("Training_Item_Free", "Haircut Chair"), 1);
    const std::vector<double> afterFree = Prices();
    // Each kind rises by its own percentage, whichever kind was placed. Kind 1, at 150 with 15 %,
    // goes to 172.5.
    for (size_t k = 0; k < kinds.size(); ++k)
        EXPECT_NEAR(afterFree[k], before[k] * (1 + kinds[k]->IncreaseRatio / 100.0), 1e-3) << "kind " << k;
    EXPECT_FALSE(economy->MyData.IsFirstUpdate);
    // Loads the stored record into a copy, so the check sees what was saved and the asset the
    // scene is using stays untouched.
    IdleGameData stored = *economy;
    stored.LoadData();
    EXPECT_FALSE(stored.MyData.IsFirstUpdate) << "saved";
    EXPECT_TRUE(centre->UpgradeCanvas->activeSelf());
    EXPECT_FALSE(centre->Hand->activeSelf());
    // The swipe hint comes 3 s later, for 2 s.
    AdvanceSeconds(2.9);
    // The three checks fall 2.9, 3.1 and 5.1 s after the placement, close to both ends of the time
    // the hint is shown.
    EXPECT_FALSE(centre->SwipeTut->activeSelf());
    AdvanceSeconds(0.2);
    EXPECT_TRUE(centre->SwipeTut->activeSelf());
    AdvanceSeconds(2.0);
    EXPECT_FALSE(centre->SwipeTut->activeSelf());

    // The next one is bought at the price shown before the purchase.
    Tap(ButtonIn(Slot(2)->AddIcon.Get(), "AddIcon"));
    ASSERT_TRUE(centre->IsCanvas);
    entries = centre->Entries();
    EXPECT_FALSE(entries[1]->FreeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(entries[1]->BuyBtns->activeSelf());
    const std::string shown = entries[1]->tBuyCost->text;
    EXPECT_EQ(shown, "173") << "150 raised by 15 %, rounded for the label";
    const double balanceBefore = Balance();
    Tap(ButtonIn(entries[1]->gameObject(), "BuyBtn"));
    EXPECT_EQ(Slot(2)->CP, 1);
    // The label is rounded but the charge is not: 172.5 coins go, not 173, so 1000 becomes 827.5.
    EXPECT_NEAR(Balance(), balanceBefore - afterFree[1], 1e-6);
    EXPECT_NEAR(Stored("SaveData"), Balance(), 1e-6) << "saved with the purchase";
    EXPECT_EQ(FirebaseEvents("Training_Item_Purchase", "Shampoo Basin"), 1);
    const std::vector<double> afterBuy = Prices();
    // The second raise builds on the first, so kind 1 goes from 172.5 to about 198.4.
    for (size_t k = 0; k < kinds.size(); ++k)
        EXPECT_NEAR(afterBuy[k], afterFree[k] * (1 + kinds[k]->IncreaseRatio / 100.0), 1e-3) << "kind " << k;

    // Without the money the buy button does nothing; the list closes with its button.
    DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money = IdleCurrency(10);
    Tap(ButtonIn(Slot(3)->AddIcon.Get(), "AddIcon"));
    ASSERT_TRUE(centre->IsCanvas);
    Tap(ButtonIn(centre->Entries()[0]->gameObject(), "BuyBtn"));
    EXPECT_EQ(Slot(3)->CP, -1);
    EXPECT_DOUBLE_EQ(Balance(), 10.0);
    TapNamed("CloseSelectionBtn");
    EXPECT_FALSE(centre->IsCanvas);
    EXPECT_TRUE(centre->UpgradeCanvas->activeSelf());
}

// Calls OnReward directly with the advert's answer, so no advert has to be played. The balance is
// 0, which leaves the video as the way to get the item.
TEST_F(TrainingSceneTest, AVideoPlacesTheItemOnlyWhenWatched) {
    SaveBalance(0);
    SaveEconomy(6.0f);
    SaveSlot(1, 0);
    Open();
    Tap(ButtonIn(Slot(2)->AddIcon.Get(), "AddIcon"));
    ASSERT_TRUE(centre->IsCanvas);
    ItemListView* spa = centre->Entries()[4];
    const std::vector<double> before = Prices();
    spa->OnReward(false);
    // A video that was not watched to the end changes nothing, and the list stays open for another
    // try.
    EXPECT_EQ(Slot(2)->CP, -1);
    EXPECT_TRUE(centre->IsCanvas);
    spa->OnReward(true);
    EXPECT_EQ(Slot(2)->CP, 4);
    EXPECT_DOUBLE_EQ(Balance(), 0.0);
    // The item placed is kind 4, yet kind 0's price rises as well, by its own 15 %.
    EXPECT_NEAR(Prices()[0], before[0] * 1.15, 1e-3) << "a placement by video raises the prices too";
    EXPECT_EQ(FirebaseEvents("Training_Item_RV", "Spa Steamer"), 1);
    EXPECT_EQ(FirebaseEvents("ad_rewarded", "TrainingItemScreen"), 1);
}

TEST_F(TrainingSceneTest, ATapThatSweptTheCameraIsNoTap) {
    SaveBalance(0);
    SaveEconomy(6.0f);
    Open();
    snip::Transform* cam = centre->cameraPos.Get();
    struct Case {
        float moved;
        bool opens;
    };
    // The limit lies between 0.4 and 0.6 units. The case of -0.6 shows that the distance counts
    // and not the direction.
    for (const Case c : {Case{2.0f, false}, Case{-0.6f, false}, Case{0.4f, true}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.moved);
        // An earlier case may have opened the list, which would make the check below pass for the
        // wrong reason.
        centre->IsCanvas = false;
        // The finger goes down (the slots note where the camera stood) and the camera moves.
        Press({540, 300});
        Tick();
        snip::Vector3 p = cam->localPosition();
        p.z += c.moved;
        cam->SetLocalPosition(p);
        // Calling the handler directly leaves the camera's movement to decide the result, not
        // whether the finger still hits the button.
        Slot(1)->BtnPlaceItem();
        EXPECT_EQ(centre->IsCanvas, c.opens);
        Release({540, 300});
        Tick();
        // Puts the camera back, so the next case measures its movement from the same place.
        p.z -= c.moved;
        cam->SetLocalPosition(p);
    }
}

// Slot k + 1 holds kind k. The scene runs for 90 s, every frame is sampled into a record for each
// kind, and the records are judged after the run.
TEST_F(TrainingSceneTest, EveryKindServesWithItsPathAnimationsAndExtras) {
    SaveBalance(0);
    SaveEconomy(6.0f);
    for (int k = 0; k < 7; ++k) SaveSlot(k + 1, k);
    Open();
    // The flags that start true are cleared by the first frame that breaks their rule and stay
    // cleared. One that was never tested would also still be true, so the checks at the end ask as
    // well that the kind was busy and was paid.
    struct Seen {
        std::set<std::string> triggers;
        std::set<int> busyTasks, idleTasks;
        bool scissorsWhileCutting = true, busy = false;
        bool onTableInUnderwear = true, smokeWhileServing = true, toolDownWhileServing = true;
        bool doorClosedWhileServing = true, steamWhileServing = true;
        int clients = 0;
        std::vector<snip::Vector3> arrivals;
        snip::Handle<TraningClient> client;
    };
    std::map<int, Seen> seen;
    const double end = world->TimeSeconds() + 90.0;
    while (world->TimeSeconds() < end) {
        Tick();
        for (int k = 0; k < 7; ++k) {
            ItemBox* box = Slot(k + 1);
            Seen& s = seen[k];
            TraningClient* c = box->client.Get();
            // A pointer different from the last one means a new client. Its position is noted in
            // the first frame it is seen, before it has walked any real distance, so it can be
            // compared with the generation point.
            if (c && c != s.client.Get()) {
                s.client = c;
                ++s.clients;
                s.arrivals.push_back(c->transform()->position());
            }
            if (c)
                for (const snip::AnimatorCall& call : c->anim->CallsOf(snip::AnimatorCall::Kind::SetTrigger))
                    s.triggers.insert(call.name);
            const bool busy = box->IsBusy();
            s.busy = s.busy || busy;
            // The barber's task number is sorted by whether a service is running, so a number that
            // shows up at the wrong time lands in the wrong set.
            if (TrainingBarber* b = box->Barber.Get())
                (busy ? s.busyTasks : s.idleTasks).insert(b->body->GetInteger("task"));
            if (!busy) continue;
            if (k == ItemBox::kHaircut && box->Barber)
                s.scissorsWhileCutting &= box->Barber->Scissor->activeSelf();
            if (k == ItemBox::kMassage && c) {
                s.onTableInUnderwear &=
                    snip::math::Distance(c->transform()->position(), box->MassagePos->position()) < 0.6f ||
                    box->Fill() < 0.1f;  // still sliding on in its first second
                // Unlike the position on the table, the clothes get no time to change: they must
                // be gone from the first busy frame.
                s.onTableInUnderwear &= !c->Cloth->gameObject()->activeSelf();
            }
            if (k == ItemBox::kSpa) {
                s.smokeWhileServing &= box->SpaSmokePS->isPlaying();
                s.toolDownWhileServing &= std::fabs(box->SpaTool->localEulerAngles().x) < 1e-3f;
            }
            // The door and the steam are given the first fifth of the service to get into place.
            if (k == ItemBox::kTanning && box->Fill() > 0.2f) {
                const float y = box->TanningDoor->localEulerAngles().y;
                // A closed door can read as an angle just above 0 or just below 360, so both ends
                // count as closed.
                s.doorClosedWhileServing &= std::fabs(y) < 1e-2f || std::fabs(y - 360.0f) < 1e-2f;
                s.steamWhileServing &= box->TanningSteamPS->isPlaying();
            }
        }
    }
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("kind " + std::to_string(k));
        const Seen& s = seen[k];
        ItemBox* box = Slot(k + 1);
        EXPECT_TRUE(s.busy);
        EXPECT_GE(box->ClientsPaid(), 1);
        EXPECT_GE(s.clients, 2) << "the next client always comes";
        EXPECT_TRUE(s.triggers.count("stand"));
        if (k < ItemBox::kSpa) {
            ASSERT_TRUE(box->Barber) << "kinds 0 to 3 have a barber";
            // Haircut is kind 0 and task 1, and so on up to task 4. The set must hold that number
            // alone, so another task seen during a service fails the test.
            EXPECT_EQ(s.busyTasks, std::set<int>{k + 1});
            EXPECT_TRUE(s.idleTasks.count(0));
        } else {
            EXPECT_FALSE(box->Barber);
        }
        // Every client after the first walks in from its path's generation point.
        const bool left = k == ItemBox::kMassage || k == ItemBox::kTanning;
        // Massage and tanning clients come in from the left point, the other kinds from the
        // ordinary one.
        const snip::Vector3 gen = (left ? box->GenPointLeft : box->GenPoint)->position();
        // Starts at 1, because the first client did not walk in from the generation point.
        for (size_t i = 1; i < s.arrivals.size(); ++i)
            EXPECT_LT(snip::math::Distance(s.arrivals[i], gen), 1e-3f) << i;
    }
    EXPECT_TRUE(seen[0].scissorsWhileCutting);
    EXPECT_TRUE(seen[0].triggers.count("sit"));
    EXPECT_TRUE(seen[1].triggers.count("shampoo"));
    EXPECT_TRUE(seen[2].triggers.count("massage"));
    EXPECT_FALSE(seen[2].triggers.count("sit")) << "a massage client lies down, it does not sit";
    EXPECT_TRUE(seen[2].onTableInUnderwear);
    EXPECT_TRUE(seen[3].triggers.count("pedicure"));
    EXPECT_TRUE(seen[4].smokeWhileServing);
    EXPECT_TRUE(seen[4].toolDownWhileServing);
    EXPECT_TRUE(seen[6].doorClosedWhileServing);
    EXPECT_TRUE(seen[6].steamWhileServing);
    // Paid clients went into the balance and the saved record.
    int paid = 0;
    for (int k = 0; k < 7; ++k) paid += Slot(k + 1)->ClientsPaid();
    EXPECT_GT(Balance(), 0.0);
    EXPECT_NEAR(Stored("SaveData"), Balance(), 1e-6);
    EXPECT_GE(paid, 7);
}

// The service time T is the economy's Speed plus the kind's completeTime, 10 + 5 = 15 s. The pay
// is the kind's 12 coins times the Earning of 1.
TEST_F(TrainingSceneTest, AClientIsServedForTheServiceTimeAndPaysTheKindsPayTimesEarning) {
    SaveBalance(0);
    SaveEconomy(10.0f);
    kinds[0]->completeTime = 5.0f;  // T = 15 s
    SaveSlot(1, 0);
    Open();
    ItemBox* box = Slot(1);
    // Stops at the first busy frame, so the time noted next is at most about a frame after the
    // service began.
    ASSERT_TRUE(RunUntil([&] { return box->IsBusy(); }, 20.0));
    const double started = world->TimeSeconds();
    ASSERT_TRUE(box->canvas->activeSelf()) << "the bar shows over the station";
    AdvanceSeconds(7.5);
    // Half of the 15 s have gone by, so the bar stands in the middle.
    EXPECT_NEAR(box->Fill(), 0.5f, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return !box->IsBusy(); }, 10.0));
    EXPECT_NEAR(world->TimeSeconds() - started, 15.0, 0.05);
    EXPECT_FALSE(box->canvas->activeSelf());
    EXPECT_TRUE(box->CashPS->isPlaying()) << "coins fly";
    EXPECT_DOUBLE_EQ(Balance(), 12.0);
    EXPECT_NEAR(Stored("SaveData"), 12.0, 1e-9);
    EXPECT_EQ(box->Barber->body->GetInteger("task"), 0);
}

// Both upgrades cost 200 at first, so 500 coins pay for one of each and leave 100, too little for
// a third.
TEST_F(TrainingSceneTest, UpgradesRaiseEarningAndRestartARunningBarWithTheNewTime) {
    SaveBalance(500);
    SaveEconomy(10.0f);
    kinds[0]->completeTime = 5.0f;
    SaveSlot(1, 0);
    Open();
    EXPECT_EQ(centre->tEarnNextEarning->text, "1x");
    TapNamed("EarningUpgradeBtn");
    // The label shows the factor on a client's pay: a 12 coin client now brings 13.2.
    EXPECT_EQ(centre->tEarnNextEarning->text, "1.1x");
    EXPECT_DOUBLE_EQ(Balance(), 300.0);
    EXPECT_EQ(centre->tEarningUpdateCost->text, "320") << "200 raised by 60 %";
    EXPECT_TRUE(world->Find("EarnImage")) << "the success picture floats up";
    AdvanceSeconds(1.1);
    EXPECT_FALSE(world->Find("EarnImage")) << "and is gone after a second";

    ItemBox* box = Slot(1);
    // Waits until the bar is nearly full, so the outcomes differ clearly: at the old pace at most
    // 1.5 s would be left, while a restarted service takes the full 14 s.
    ASSERT_TRUE(RunUntil([&] { return box->IsBusy() && box->Fill() >= 0.9f; }, 40.0));
    const float at = box->Fill();
    TapNamed("SpeedUpgradeBtn");
    EXPECT_FLOAT_EQ(economy->MyData.Speed, 9.0f);
    EXPECT_DOUBLE_EQ(Balance(), 100.0);
    Tick();
    // The fill is kept although the time starts again, so the last tenth of the bar is now spread
    // over 14 s.
    EXPECT_NEAR(box->Fill(), at, 0.01f) << "the bar goes on from where it stood";
    const double restarted = world->TimeSeconds();
    ASSERT_TRUE(RunUntil([&] { return !box->IsBusy(); }, 20.0));
    EXPECT_NEAR(world->TimeSeconds() - restarted, 14.0, 0.1) << "the whole new time, 9 + 5 s";
    // The upgraded earning applies to the client in the chair too: 100 + 13.2 = 113.2.
    EXPECT_NEAR(Balance(), 100.0 + 12 * 1.1, 1e-4);

    // Not enough money: the other picture floats up and nothing is spent.
    TapNamed("SpeedUpgradeBtn");
    // 113.2 coins are below even the first price of 200, so the speed stays at 9 and the balance
    // is not touched.
    EXPECT_FLOAT_EQ(economy->MyData.Speed, 9.0f);
    EXPECT_TRUE(world->Find("NEMSpeed"));
    EXPECT_NEAR(Balance(), 113.2, 1e-4);
}

// An idle slot is paid for the whole service times that fit into the time away, up to two clients.
// With T = 15 s, 14 s give none, 15 s give one, and 45 s would give three but pay two.
TEST_F(TrainingSceneTest, TimeAwayResumesServicesAndPaysAwayCashThroughAModalPopup) {
    SaveBalance(100);
    SaveEconomy(10.0f);
    kinds[0]->completeTime = 5.0f;                  // T = 15 s, 12 coins a client
    SaveSlot(1, 0, SecondsAgo(14));                 // idle: nothing
    SaveSlot(2, 0, SecondsAgo(15));                 // idle: one client
    SaveSlot(3, 0, SecondsAgo(45));                 // idle: two
    SaveSlot(4, 0, SecondsAgo(86400));              // a day: still two
    SaveSlot(5, 0, SecondsAgo(2), true, 0.5f);      // busy: goes on at 0.633
    SaveSlot(6, 0, SecondsAgo(3), true, 0.5f);      // busy: one client as away cash
    SaveSlot(7, 0, SecondsAgo(-3600), false);       // the clock was set back: nothing
    SaveSlot(8, 0, SecondsAgo(-3600), true, 0.4f);  // set back while busy: goes on at 0.4
    SaveSlot(9, 0, "last Tuesday", true, 0.5f);     // unreadable: no stamp
    SaveSlot(10, 42);                               // no such kind: an empty slot
    Open();
    // The warnings name the key and the stored number, so bad records can be found, and the scene
    // opens in spite of them.
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "LT_Box9"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the stored item 42"));
    EXPECT_EQ(Slot(10)->CP, -1);
    EXPECT_TRUE(Slot(10)->AddIcon->activeSelf());
    // Six clients in all at 12 coins each make the 72 expected below. The busy slot 5 adds
    // nothing, since its client is still being served.
    const int clientsAway[] = {0, 1, 2, 2, 0, 1, 0, 0, 0, 0};
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_DOUBLE_EQ(Slot(slot)->AwayPaid().RealValue(), 12.0 * clientsAway[slot - 1]) << "slot " << slot;
    const double awayExpected = 72.0;
    EXPECT_DOUBLE_EQ(centre->awayCash.RealValue(), awayExpected);
    // Two frames have gone by since the scene woke.
    EXPECT_NEAR(Slot(5)->Fill(), 9.5f / 15.0f, 0.003f);
    EXPECT_GE(Slot(5)->Fill(), 9.5f / 15.0f);
    EXPECT_NEAR(Slot(8)->Fill(), 0.4f, 0.003f);
    EXPECT_GE(Slot(8)->Fill(), 0.4f) << "set back, the bar does not fall below where it stood";

    // The popup comes after a second and shows the sum.
    EXPECT_FALSE(centre->IsAwayCashShown());
    AdvanceSeconds(1.0);
    ASSERT_TRUE(centre->IsAwayCashShown());
    EXPECT_EQ(centre->tAwayCash->text, "72");
    // Slot 5's client finishes 5.5 s after the return.
    ASSERT_TRUE(RunUntil([&] { return !Slot(5)->IsBusy(); }, 6.0));
    // At 9.5 of 15 s, 5.5 s remain. The open popup does not hold up the services behind it.
    EXPECT_NEAR(world->TimeSeconds(), 5.5, 0.05);
    // Back cannot leave the away cash behind.
    AdvanceSeconds(3.0);
    // The three seconds Back needs are long over and the handle is valid, so neither can explain
    // why the scene stays when Back is called below.
    ASSERT_TRUE(centre->barberScene.IsValid());
    centre->BtnBack();
    AdvanceSeconds(2.0);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), kTrainingScene);
    // Read right before the tap, because clients served since the return have been adding to the
    // balance.
    const double before = Balance();
    TapNamed("CollectBtn");
    EXPECT_FALSE(centre->IsAwayCashShown());
    EXPECT_DOUBLE_EQ(Balance(), before + awayExpected);
    EXPECT_NEAR(Stored("SaveData"), Balance(), 1e-9);
    // The handler is called again with the popup closed; the sum must not be paid a second time.
    centre->btnCollectAwayCash();
    EXPECT_DOUBLE_EQ(Balance(), before + awayExpected) << "collected once";
}

// Makes the whole round trip from the salon to the centre and back, to show that both scenes work
// on one progress record and that the coins earned survive the change of scene.
TEST_F(TrainingSceneTest, BackWorksFromThreeSecondsOnAndTheSalonShowsTheBalanceEarnedHere) {
    SaveBalance(250, 3);
    SaveEconomy(6.0f);
    SaveSlot(1, 0);
    // From the salon's home screen at level index 3: the training button, and the hand since 250
    // covers an upgrade (the economy answers from the stored record).
    ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
    ASSERT_TRUE(RunUntil([&] { return world->Find("TrainingBtn") != nullptr; }, 30.0))
        << "the training button shows";
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    EXPECT_TRUE(world->Find("HandOnTrainingBtn"));
    TapNamed("TrainingBtn");
    ASSERT_TRUE(RunUntil([&] { return world->ActiveScene().BuildIndex() == kTrainingScene; }, 5.0));
    Tick(2);
    centre = TraningCenterManager::Instance;
    ASSERT_TRUE(centre);
    // Compares pointers, not values. Two equal records would pass a comparison of values and then
    // drift apart with the first paid client.
    EXPECT_EQ(centre->gameData, data) << "the same record, not a copy";
    // Back before 3 s does nothing.
    AdvanceSeconds(2.0);
    // About two seconds in, the tap is ignored. The next 1.5 s pass the three second mark, which
    // shows that the early tap was dropped and not kept for later.
    TapNamed("BackBtn");
    AdvanceSeconds(1.5);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), kTrainingScene);
    EXPECT_EQ(FirebaseEvents("ExitTraining"), 0);
    // A client pays here; then back to the salon, which shows and keeps what was earned.
    ASSERT_TRUE(RunUntil([&] { return Slot(1)->ClientsPaid() > 0; }, 40.0));
    const double earned = Balance();
    EXPECT_GT(earned, 250.0);
    TapNamed("BackBtn");
    ASSERT_TRUE(RunUntil([&] { return world->ActiveScene().BuildIndex() == 2; }, 5.0));
    EXPECT_EQ(FirebaseEvents("ExitTraining"), 1);
    EXPECT_EQ(FirebaseEvents("OpenTraining"), 1);
    Tick(2);
    ASSERT_TRUE(UIManager::Instance);
    EXPECT_DOUBLE_EQ(data->MyData.money.RealValue(), earned);
    IdleCurrency shown = data->MyData.money;
    // Formats the balance in the same way as the label, so the check does not depend on how large
    // the earned sum is.
    EXPECT_EQ(UIManager::Instance->tMoney->text, shown.ToShortStringRound(true));
    EXPECT_NEAR(Stored("SaveData"), earned, 1e-9);
    // The slot was switched off when the scene went.
    EXPECT_TRUE(snip::ParseUtc(PlayerPrefs::GetString("LT_Box1", "")).time.has_value());
}

// Leaves and opens the centre three times within one world, with a jump of the wall clock in
// between, so the stamps are the ones the scene writes itself.
TEST_F(TrainingSceneTest, TheWallClocksJumpsArePaidOnTheNextVisit) {
    SaveBalance(0);
    SaveEconomy(10.0f);
    kinds[0]->completeTime = 5.0f;  // T = 15 s, 12 coins a client
    SaveSlot(1, 0);
    SaveSlot(2, 0);
    struct Visit {
        const char* name;
        int64_t jumpSeconds;
        double away;
    };
    // Each visit is left at once for the salon (which switches the slots off), the clock jumps,
    // and the centre opens again.
    Open();
    EXPECT_DOUBLE_EQ(centre->awayCash.RealValue(), 0.0) << "never switched off before";
    // Two slots are open. 20 s hold one service of 15 s in each, so 2 × 12 = 24; a day reaches the
    // limit of two clients in each, so 48. Nothing is collected, and the last sum is 48 and not
    // 72, so away cash is not carried from one visit to the next.
    for (const Visit v : {Visit{"set back an hour", -3600, 0.0}, Visit{"20 s later", 20, 24.0},
                          Visit{"a day later", 86400, 48.0}}) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
        Tick(2);
        // Must come after the salon has loaded: the slots are stamped when the centre goes, and
        // the jump counts from that stamp. After the hour back, the following visit therefore
        // measures from a stamp in the new time.
        world->GetSystem<snip::WallClock>().Jump(std::chrono::seconds(v.jumpSeconds));
        Open();
        EXPECT_DOUBLE_EQ(centre->awayCash.RealValue(), v.away);
    }
}

TEST_F(TrainingSceneTest, AProcessKilledInTheBackgroundIsPaidFromThePauseStamp) {
    SaveBalance(0);
    SaveEconomy(10.0f);
    kinds[0]->completeTime = 5.0f;
    SaveSlot(1, 0);
    Open();
    ASSERT_TRUE(RunUntil([&] { return Slot(1)->IsBusy() && Slot(1)->Fill() > 0.3f; }, 30.0));
    // To the background: every slot is switched off now.
    world->SendApplicationPause(true);
    // No frame runs between the pause and this reading, so the slot's stamp can be compared as
    // exact text.
    const std::string pausedAt = snip::WallClock::UtcNowText(3);
    // Keeps what the pause wrote, so that it can be put back after later writes.
    std::map<std::string, std::string> texts;
    for (const char* key : {"LT_Box1", "B_Busy1", "SaveData"}) texts[key] = PlayerPrefs::GetString(key, "");
    const float fill = PlayerPrefs::GetFloat("C_P_1", -1.0f);
    EXPECT_EQ(texts["LT_Box1"], pausedAt);
    EXPECT_EQ(texts["B_Busy1"], "y");
    // The bar is stored as it stands, so a service cut off by the pause can be taken up again.
    EXPECT_NEAR(fill, Slot(1)->Fill(), 1e-6f);
    // The focus going away switches off as well.
    AdvanceSeconds(1.0);
    world->SendApplicationFocus(false);
    // The focus is lost a second after the pause, so a match here means that the stamp was written
    // anew.
    EXPECT_EQ(PlayerPrefs::GetString("LT_Box1", ""), snip::WallClock::UtcNowText(3));

    // Killed there: nothing after the pause reaches the store (this world's teardown would write
    // again, so its writes are undone), and the game comes back an hour later.
    world.reset();
    // Has to follow the end of the old world, whose teardown writes to the same keys, and come
    // before the new world reads them. The fill is a float and is put back on its own below.
    for (const auto& [key, text] : texts) PlayerPrefs::SetString(key, text);
    PlayerPrefs::SetFloat("C_P_1", fill);
    RestartProcess();
    world = std::make_unique<snip::World>(snip::WorldOptions{});
    // The new world's clock is set from the stamp itself, so the time away is one hour whatever
    // the machine's clock says, and it is set before Open, where that time is worked out.
    world->GetSystem<snip::WallClock>().SetNow(*snip::ParseUtc(pausedAt).time + std::chrono::hours(1));
    InstallGame(*world);
    // The assets are fetched again after the new install, and the shorter completeTime has to be
    // set on them once more before the scene opens.
    kinds = TrainingItems();
    kinds[0]->completeTime = 5.0f;
    Open();
    // An hour holds 240 services of 15 s, but the limit of two clients applies, so 2 × 12 = 24.
    EXPECT_DOUBLE_EQ(centre->awayCash.RealValue(), 24.0) << "two clients for the hour";
}

}  // namespace
}  // namespace snipwell::content
