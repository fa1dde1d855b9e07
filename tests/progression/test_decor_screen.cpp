// The decoration view around the decorations: the first visit's hint that asks for the sofa, the
// swipe hint shown once, Back to the home screen, the home screen's hand, the barber chair in the
// view, and the list of every decoration with its reveal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/client.h"
#include "engine/services/analytics_recorder.h"
#include "engine/ui/image.h"
#include "engine/ui/world_anchor.h"
#include "progression/decor_effect.h"
#include "tests/progression/decor_fixture.h"

namespace snipwell::test {
namespace {

class DecorScreenTest : public DecorTest {
  protected:
    void SetUp() override {
        DecorTest::SetUp();
        world->Services().Set<ISalonRating>(rating);
    }
    float CameraYaw() const { return DecorCamera()->transform()->eulerAngles().y; }
    std::shared_ptr<FakeRating> rating = std::make_shared<FakeRating>();
};

// The first visit: the hint shows and Back hides; the camera ignores swipes, other decorations
// ignore taps and Back is refused until the sofa is tapped. Then the hint goes, the swipe hint
// runs once (taps wait meanwhile) and brings Continue, which leads home. The next visit shows Back
// at once and no hint.
TEST_F(DecorScreenTest, TheFirstVisitAsksForTheSofaThenTeachesTheSwipeOnce) {
    ToHome(5000);
    OpenView();
    DecorScreen* screen = Screen();
    ASSERT_TRUE(screen->DT1->activeSelf());
    EXPECT_FALSE(screen->BackBtnGO->activeSelf());
    EXPECT_EQ(snip::PlayerPrefs::GetInt("DT", 0), 1);

    const float yaw = CameraYaw();
    Stroke({300, 900}, {300, 0}, 20);
    EXPECT_FLOAT_EQ(CameraYaw(), yaw) << "the camera waits for the sofa";
    TapAt(TagPoint(Item("Desk")));
    EXPECT_EQ(Item("Desk")->Data->MyData.Level, 0);
    screen->BtnBack();
    EXPECT_TRUE(screen->canvas->enabled());
    EXPECT_TRUE(screen->DT1->activeSelf());

    TapAt(TagPoint(Item("Sofa")));
    EXPECT_EQ(Item("Sofa")->Data->MyData.Level, 1);
    EXPECT_FALSE(screen->DT1->activeSelf());
    EXPECT_TRUE(screen->IsSwipeTut);
    EXPECT_FALSE(screen->BackBtnGO->activeSelf()) << "the swipe hint hides Back";
    AdvanceSeconds(1.1);
    EXPECT_TRUE(screen->SwipeTut->activeSelf());
    EXPECT_TRUE(screen->ContinueBtnGO->activeSelf());
    TapAt(TagPoint(Item("Desk")));
    EXPECT_EQ(Item("Desk")->Data->MyData.Level, 0) << "taps wait for the swipe hint";
    AdvanceSeconds(2.0);
    EXPECT_FALSE(screen->SwipeTut->activeSelf());
    EXPECT_FALSE(screen->IsSwipeTut);
    EXPECT_EQ(snip::PlayerPrefs::GetInt("ST", 0), 1);
    Tap(screen->ContinueBtnGO.Get());
    EXPECT_FALSE(screen->canvas->enabled());
    EXPECT_TRUE(Home()->canvas->enabled());

    Home()->IsCanTap = true;
    Tap(Home()->DecorateBtnGO.Get());
    EXPECT_FALSE(screen->DT1->activeSelf());
    EXPECT_TRUE(screen->BackBtnGO->activeSelf());
    EXPECT_FALSE(screen->ContinueBtnGO->activeSelf());
    EXPECT_FALSE(screen->IsSwipeTut);
}

// The view hides the waiting client and shows the mirrors and the decoration camera; Back brings
// the home screen, the salon camera and the client back, hides the mirrors, tells the decorations
// (no more taps) and reports the shop's exit.
TEST_F(DecorScreenTest, BackReturnsToTheHomeScreen) {
    snip::PlayerPrefs::SetInt("DT", 1);
    snip::PlayerPrefs::SetInt("ST", 1);
    ToHome(5000);
    std::vector<bool> heard;
    snip::ScopedConnection<bool> listen = MainScreen::OnDecorBtn.Subscribe([&](bool open) { heard.push_back(open); });
    OpenView();
    GameManager* gm = GameManager::Instance.Get();
    EXPECT_FALSE(client->gameObject()->activeSelf());
    EXPECT_TRUE(gm->OldMirror->activeSelf());
    EXPECT_TRUE(gm->DCam->gameObject()->activeSelf());
    EXPECT_FALSE(gm->MainCam->gameObject()->activeSelf());
    EXPECT_TRUE(Item("Sofa")->IsCanUpdate);

    Tap(Screen()->BackBtnGO.Get());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Screen()->canvas->enabled());
    EXPECT_TRUE(Home()->canvas->enabled());
    EXPECT_TRUE(client->gameObject()->activeSelf());
    EXPECT_FALSE(gm->OldMirror->activeSelf());
    EXPECT_FALSE(gm->NewMirror->activeSelf());
    EXPECT_FALSE(gm->DCam->gameObject()->activeSelf());
    EXPECT_TRUE(gm->MainCam->gameObject()->activeSelf());
    DecorItems* sofa = Item("Sofa");
    EXPECT_FALSE(sofa->IsCanUpdate);
    EXPECT_FALSE(sofa->gameObject()->GetComponent<snip::BoxCollider>()->enabled());
    EXPECT_FALSE(sofa->IsPulsing());
}

// The home screen points at Decorate when a money step is affordable: the decorations answer
// through the world's services.
TEST_F(DecorScreenTest, TheHomeScreenAsksTheDecorationsWhetherAnUpgradeIsAffordable) {
    std::vector<snip::Handle<snip::Behaviour>> all;
    ToHome(0);
    for (DecorItems* d : world->FindObjectsOfType<DecorItems>()) all.emplace_back(d);
    IDecorations* decorations = world->Services().Find<IDecorations>();
    ASSERT_EQ(decorations, static_cast<IDecorations*>(Screen()));
    EXPECT_FALSE(decorations->CheckDecorUpgrades(all));
    data->MyData.money = IdleCurrency(250);  // the plant's first step
    EXPECT_TRUE(decorations->CheckDecorUpgrades(all));
    EXPECT_TRUE(Item("Plant")->Data->IsUpdateAvailable);
    EXPECT_FALSE(Item("Sofa")->Data->IsUpdateAvailable);
}

// The barber chair bought in the view shows its new model at once: the game manager's new box
// comes with it, and the chair stays the new one when the client sits down.
TEST_F(DecorScreenTest, TheNewChairShowsAtOnce) {
    snip::PlayerPrefs::SetInt("DT", 1);
    snip::PlayerPrefs::SetInt("ST", 1);
    ToHome(5000);
    OpenView();
    GameManager* gm = GameManager::Instance.Get();
    DecorItems* chair = Item("Chair");
    ASSERT_EQ(gm->ChairDData, chair->Data);
    // Swipe until the chair's tag is in sight.
    for (int k = 0; k < 12 && !chair->Tag->GetComponent<snip::WorldAnchor>()->isVisible(); ++k)
        Stroke({200, 1000}, {300, 0}, 25);
    ASSERT_TRUE(chair->Tag->GetComponent<snip::WorldAnchor>()->isVisible());
    TapAt(TagPoint(chair));
    EXPECT_EQ(chair->Data->MyData.Level, 1);
    EXPECT_TRUE(gm->NewChairBox->activeSelf());
    EXPECT_FALSE(gm->OldChairBox->activeSelf());
    EXPECT_TRUE(chair->UpgradeItems[1]->activeInHierarchy());
    Tap(Screen()->BackBtnGO.Get());
    EXPECT_TRUE(chair->UpgradeItems[1]->activeInHierarchy());
}

// The list: a video step has no buy button and cannot be bought there; too little money floats
// the message for two seconds; a purchase redraws the entry, pays XP, shows the new model in the
// room and plays its reveal (the camera on, the model hidden for half a second, the camera off
// three seconds later).
TEST_F(DecorScreenTest, TheListSellsMoneyStepsAndRevealsThem) {
    snip::PlayerPrefs::SetInt("DT", 1);
    snip::PlayerPrefs::SetInt("ST", 1);
    snip::PlayerPrefs::SetString("Decor_Plant", R"({"Level":1})");
    ToHome(400);
    OpenView();
    OpenList();
    DecorListView* plant = Row("Plant");
    EXPECT_EQ(plant->tLevel->text, "Level 1");
    EXPECT_EQ(plant->tCost->text, "Video");
    EXPECT_FALSE(plant->BuyBTNGO->activeSelf());
    plant->BtnBuy();
    EXPECT_DOUBLE_EQ(Money(), 400.0) << "a video step's price would have added money";
    EXPECT_EQ(plant->Data->MyData.Level, 1);

    DecorListView* desk = Row("Desk");
    EXPECT_EQ(desk->tCost->text, "600");
    EXPECT_EQ(desk->icon->color, (snip::Color{0.5f, 0.5f, 0.5f, 1.0f})) << "greyed: 400 is short of 600";
    const snip::Color green = Row("Sofa")->BuyBTNGO->GetComponent<snip::Image>()->color;
    EXPECT_EQ(desk->BuyBTNGO->GetComponent<snip::Image>()->color,
              (snip::Color{green.r * 0.5f, green.g * 0.5f, green.b * 0.5f, green.a}))
        << "the button darkened over its own colour";
    Tap(desk->BuyBTNGO.Get());
    EXPECT_EQ(desk->Data->MyData.Level, 0);
    EXPECT_TRUE(Find(InView("DecorList"), "NotEnoughCash"));
    AdvanceSeconds(2.1);
    EXPECT_FALSE(Find(InView("DecorList"), "NotEnoughCash"));

    DecorListView* lamp = Row("Lamp");
    EXPECT_EQ(lamp->tCost->text, "450");
    data->MyData.money = IdleCurrency(450);
    lamp->SetUI();
    EXPECT_EQ(lamp->icon->color, snip::Color::White());
    Tap(lamp->BuyBTNGO.Get());
    EXPECT_DOUBLE_EQ(Money(), 0.0);
    EXPECT_FALSE(InView("DecorList")->activeSelf()) << "the list makes way for the reveal";
    EXPECT_EQ(lamp->tLevel->text, "Level 1");
    EXPECT_EQ(lamp->tCost->text, "1500");
    EXPECT_EQ(rating->gains, (std::vector<std::pair<int32_t, int32_t>>{{30, 0}}));
    DecorItems* room = Item("Lamp");
    DecorEffect* reveal = lamp->effect.Get();
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->Item.Get(), room->UpgradeItems[1].Get());
    EXPECT_TRUE(reveal->cam->activeSelf());
    EXPECT_FALSE(room->UpgradeItems[1]->activeSelf()) << "hidden until the burst has gone off";
    EXPECT_FALSE(room->UpgradeItems[0]->activeSelf());
    AdvanceSeconds(0.55);
    EXPECT_TRUE(room->UpgradeItems[1]->activeSelf());
    AdvanceSeconds(3.0);
    EXPECT_FALSE(reveal->cam->activeSelf());
    EXPECT_FALSE(reveal->IsRevealing());
    EXPECT_EQ(TagText(room), "1.5K") << "the room's tag follows the list";
}

// The list closes as it buys, so the finger's release lands on the room: a decoration behind the
// Buy button must not take that as a tap of its own.
TEST_F(DecorScreenTest, ABuyInTheListIsNoTapOnTheDecorationBehindIt) {
    snip::PlayerPrefs::SetInt("DT", 1);
    snip::PlayerPrefs::SetInt("ST", 1);
    ToHome(5000);
    OpenView();
    OpenList();
    snip::GameObject* buy = Row("Chair")->BuyBTNGO.Get();
    const snip::Vector2 at = static_cast<snip::RectTransform*>(buy->transform())->ScreenRect().center();
    snip::RaycastHit hit;
    ASSERT_TRUE(snip::Physics::Raycast(DecorCamera()->ScreenPointToRay({at.x, at.y, 0}), hit));
    DecorItems* behind = hit.collider->gameObject()->GetComponent<DecorItems>();
    ASSERT_TRUE(behind && behind->Data->decorName != "Chair") << "a decoration stands behind the button";
    Tap(buy);
    EXPECT_EQ(Item("Chair")->Data->MyData.Level, 1);
    EXPECT_EQ(behind->Data->MyData.Level, 0);
    EXPECT_DOUBLE_EQ(Money(), 4100.0);
}

}  // namespace
}  // namespace snipwell::test
