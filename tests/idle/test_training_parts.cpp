// The training centre's small parts: the trainee figures' animation calls, the trimmer entry's
// preference, and the pan-and-pinch camera with its bounds.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "grooming/trimmer_data.h"
#include "idle/camera_handler.h"
#include "idle/training_barber.h"
#include "idle/traning_center_manager.h"
#include "idle/traning_client.h"
#include "idle/trimmer_list_view.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::Animator;
using snip::AnimatorCall;
using snip::Vector2;

// Fixture for the parts that need no salon scene: each test builds bare objects, sets the
// component's fields by hand and checks what a call leaves on them. The camera fixture below
// builds on it, so its cleanup covers those tests too.
class TrainingPartsTest : public GameTest {
  protected:
    // CameraHandler's settings and TraningCenterManager::Instance are static and would outlive a
    // test. Left alone, an Instance with IsCanvas set could hold the camera still in a later test.
    void TearDown() override {
        CameraHandler::ResetSettings();
        TraningCenterManager::Instance = nullptr;
        GameTest::TearDown();
    }
    Animator* AnimatorOn(const std::string& name) { return Make(name)->AddComponent<Animator>(); }
};

TEST_F(TrainingPartsTest, AClientsTriggersReachEveryPartThatIsThere) {
    auto* client = Make("Client")->AddComponent<TraningClient>();
    client->anim = AnimatorOn("Body");
    client->Cloth = AnimatorOn("Cloth");
    snip::GameObject* bra = Make("Bra");
    // Hidden beforehand, so that finding it active at the end proves SetMassageTableCloth switched
    // it on.
    bra->SetActive(false);
    client->Bra = bra;
    client->SetAnim("walk");
    for (Animator* a : {client->anim.Get(), client->Cloth.Get()})
        EXPECT_EQ(a->CallsOf(AnimatorCall::Kind::SetTrigger, "walk").size(), 1u) << a->gameObject()->name;
    // No trousers and no boxers on this one: nothing to reach, nothing breaks.
    client->SetMassageTableCloth();
    // The call swaps the cloth's object for the Bra object and leaves the body showing.
    EXPECT_FALSE(client->Cloth->gameObject()->activeSelf());
    EXPECT_TRUE(bra->activeSelf());
    EXPECT_TRUE(client->anim->gameObject()->activeSelf());
}

TEST_F(TrainingPartsTest, TheBarbersScissorsShowOnlyForTheHaircut) {
    auto* barber = Make("Barber")->AddComponent<TrainingBarber>();
    barber->body = AnimatorOn("Body");
    barber->shirt = AnimatorOn("Shirt");
    barber->jeans = AnimatorOn("Jeans");
    barber->apron = AnimatorOn("Apron");
    barber->Scissor = Make("Scissor");
    // The closing 1 checks that the scissors come back after tasks that hid them, not just that
    // they start out visible.
    for (int task : {1, 2, 3, 4, 0, 1}) {
        barber->SetAnimator(task);
        EXPECT_EQ(barber->Scissor->activeSelf(), task == 1) << task;
        for (Animator* a :
             {barber->body.Get(), barber->shirt.Get(), barber->jeans.Get(), barber->apron.Get()})
            EXPECT_EQ(a->GetInteger("task"), task) << a->gameObject()->name;
    }
}

TEST_F(TrainingPartsTest, ATrimmerEntryShowsOwnershipAndBuyingChargesNothing) {
    auto data = std::make_shared<TrimmerData>();
    data->ID = 3;
    data->TrimmerName = "Gold";
    // Builds a fresh entry on the same shared data each time, so two entries can differ only by
    // what is stored when each one first draws.
    auto make = [&] {
        snip::GameObject* g = Make("Entry");
        auto* entry = g->AddComponent<TrimmerListView>();
        entry->data = data;
        entry->tName = Make("Name")->AddComponent<snip::Text>();
        snip::GameObject* buy = Make("BuyBtn");
        // The order of these two matters: the checks below read child 0 as the buy part and child
        // 1 as the owned part.
        Make("Buy", buy->transform());
        Make("Owned", buy->transform());
        entry->BuyBtn = buy->transform();
        return entry;
    };
    TrimmerListView* entry = make();
    Tick();
    EXPECT_EQ(entry->tName->text, "Gold");
    EXPECT_TRUE(entry->BuyBtn->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(entry->BuyBtn->GetChild(1)->gameObject()->activeSelf());
    entry->BtnBuy();
    // The key is "Trimmer" followed by the ID, here 3. Reading with a default of 0 makes a missing
    // write fail the check.
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer3", 0), 1);
    EXPECT_TRUE(entry->BuyBtn->GetChild(0)->gameObject()->activeSelf()) << "the entry is not redrawn";
    // Ownership is read when an entry first draws, so a second entry made after the purchase shows
    // it while the first stays as it was.
    TrimmerListView* later = make();
    Tick();
    EXPECT_FALSE(later->BuyBtn->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(later->BuyBtn->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(TrainingPartsTest, ClientTemplatesComeInTurnAcrossAllSlots) {
    snip::GameObject* g = Make("Centre");
    g->SetActive(false);  // asleep: only its templates are used
    auto* centre = g->AddComponent<TraningCenterManager>();
    for (const char* name : {"A", "B", "C"}) centre->traningClients.push_back({name, nullptr});
    std::string order;
    // Seven calls over three templates make two full rounds and one more, so the last letter is A
    // again.
    for (int i = 0; i < 7; ++i) order += centre->GetClient()->name;
    EXPECT_EQ(order, "ABCABCA");
    // With no templates left, GetClient has to return null and log a warning.
    centre->traningClients.clear();
    EXPECT_EQ(centre->GetClient(), nullptr);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "no trainee client templates"));
}

// Adds a camera with its handler at z = -8 and one frame already run, plus a scripted finger for
// the drags.
class CameraHandlerTest : public TrainingPartsTest {
  protected:
    void SetUp() override {
        TrainingPartsTest::SetUp();
        snip::GameObject* g = Make("MainCamera");
        cam = g->AddComponent<snip::Camera>();
        // 40 lies inside the zoom range of 30 to 46, so a test can see movement both ways before a
        // bound stops it.
        cam->SetFieldOfView(40.0f);
        handler = g->AddComponent<CameraHandler>();
        g->transform()->SetPosition({-50, 60, -8});
        Tick();
    }
    float Z() const { return cam->transform()->localPosition().z; }
    /// A one-finger drag from `from` by `by` pixels in `steps` frames.
    void Drag(Vector2 from, Vector2 by, int steps = 10) {
        // The frame after the press lets the handler see the finger at rest before it moves. The
        // last step lands exactly on from + by, so the release adds no movement of its own.
        Press(from);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            Move(from + by * (static_cast<float>(i) / steps));
            Tick();
        }
        Release(from + by);
        Tick();
    }
    snip::Camera* cam = nullptr;
    CameraHandler* handler = nullptr;
};

TEST_F(CameraHandlerTest, ADragMovesAlongTheSalonWithinItsBounds) {
    // A third of the screen to the left: the camera follows by a third of PanSpeed along -z.
    Drag({760, 960}, {-360, 0});
    // 360 of 1080 pixels is a third, and a third of 20 is about 6.667, so z goes from -8 to about
    // -14.667. The tolerance allows for rounding over ten steps.
    EXPECT_NEAR(Z(), -8.0f - 20.0f / 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->transform()->position().x, -50.0f) << "only z moves";
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 60.0f);
    // Far past either end, the camera stops at the ends.
    for (int i = 0; i < 6; ++i) Drag({1000, 960}, {-1000, 0});
    // Each drag asks for about 18.5 units (1000 / 1080 x 20), so six ask for about 111, well over
    // the 65.3 left before -80.
    EXPECT_FLOAT_EQ(Z(), -80.0f);
    for (int i = 0; i < 6; ++i) Drag({80, 960}, {1000, 0});
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    // Up and down drags do not move it.
    Drag({540, 400}, {0, 1000});
    EXPECT_FLOAT_EQ(Z(), 0.0f);
}

TEST_F(CameraHandlerTest, NothingMovesWhileTheSelectionListIsOpen) {
    // Only its flag is read; asleep on an inactive object, it loads nothing.
    snip::GameObject* g = Make("Centre");
    g->SetActive(false);
    auto* centre = g->AddComponent<TraningCenterManager>();
    TraningCenterManager::Instance = centre;
    centre->IsCanvas = true;
    Drag({760, 960}, {-360, 0});
    // The same drag moves the camera to about -14.667 in the test above.
    EXPECT_FLOAT_EQ(Z(), -8.0f);
    // Unblocked, this would give 35, which is inside the bounds, so an unchanged 40 comes from the
    // open list and not from clamping.
    world->Scripted().Scroll(5.0f);
    Tick();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40.0f);
}

TEST_F(CameraHandlerTest, APinchZoomsWithinItsBoundsAndIgnoresTinyChanges) {
    // Puts two fingers evenly either side of x = 540, `fromGap` pixels apart, then steps through
    // `gaps` one frame each. `last` keeps the final gap, so the fingers lift where they are and
    // the release adds no zoom.
    auto pinch = [&](float fromGap, std::initializer_list<float> gaps) {
        Press({540 - fromGap / 2, 960}, 0);
        Press({540 + fromGap / 2, 960}, 1);
        Tick();
        float last = fromGap;
        for (float gap : gaps) {
            Move({540 - gap / 2, 960}, 0);
            Move({540 + gap / 2, 960}, 1);
            Tick();
            last = gap;
        }
        Release({540 - last / 2, 960}, 0);
        Release({540 + last / 2, 960}, 1);
        Tick();
    };
    // Fingers 20 px further apart: 20 x 0.5 = 10 degrees narrower.
    pinch(400, {400, 420});
    EXPECT_NEAR(cam->fieldOfView(), 30.0f, 1e-4f);
    // A change of less than 0.1 px between two frames does nothing.
    cam->SetFieldOfView(40.0f);
    // Each step is about 0.05 px, under the limit, though together they reach 0.1. If they were
    // applied, the view would change by about 0.05 degrees, far more than the tolerance.
    pinch(400, {400, 400.05f, 400.1f});
    EXPECT_NEAR(cam->fieldOfView(), 40.0f, 1e-4f);
    // Far apart or together: never outside 30 .. 46.
    pinch(200, {200, 1000});
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 30.0f);
    pinch(1000, {1000, 100});
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 46.0f);
    // The wheel zooms by its delta.
    world->Scripted().Scroll(3.0f);
    Tick();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 43.0f);
}

}  // namespace
}  // namespace snipwell::test
