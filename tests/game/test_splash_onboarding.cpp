// The splash's loading bar and its one entry into the game scene, and the first run's onboarding
// before any client.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/onboard_screen.h"
#include "game/splash_screen.h"
#include "game/ui_manager.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {
namespace {

// ---- the splash ----

struct SplashCase {
    // Becomes the last part of the generated test's name, so each case needs its own text made of
    // letters, digits or underscores; spaces would be refused by gtest.
    const char* what;
    /// The splash object outlives its scene (as a scene could make it).
    bool persistent;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SplashCase;
// without it a failure would print the case as raw bytes.
void PrintTo(const SplashCase& c, std::ostream* os) {
    *os << c.what;
}

class SplashTest : public GameTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTest, TheBarFollowsTheLoadAndTheGameSceneIsEnteredOnce) {
    // The splash scene's builder captures this copy by reference, so it has to live as long as
    // scenes can still be loaded in the test.
    const SplashCase c = GetParam();
    int gameBuilds = 0;
    snip::SceneManager& scenes = world->GetSystem<snip::SceneManager>();
    scenes.Register(
        1, "Splash",
        [&c](snip::World& w, snip::Scene&) {
            snip::GameObject* g = w.CreateGameObjectWith<snip::RectTransform>("Splash");
            auto* bar = w.CreateGameObjectWith<snip::RectTransform>("Bar", g->transform())
                            ->AddComponent<snip::Image>();
            bar->type = snip::Image::Type::Filled;
            bar->SetFillAmount(0.0f);
            auto* label = w.CreateGameObjectWith<snip::RectTransform>("Percent", g->transform())
                              ->AddComponent<snip::Text>();
            auto* splash = g->AddComponent<SplashScreen>();
            splash->progress = bar;
            splash->tPro = label;
            if (c.persistent) w.DontDestroyOnLoad(g);
        },
        0.0f);
    // The game scene is left empty apart from the counter, so gameBuilds tells how often it was
    // entered.
    scenes.Register(
        2, "Barber", [&gameBuilds](snip::World&, snip::Scene&) { ++gameBuilds; }, 1.0f);
    ASSERT_TRUE(scenes.LoadScene(1));
    ASSERT_TRUE(SplashScreen::Instance);
    // Handles rather than plain pointers, because the bar goes with its scene in the first case;
    // the loop tests the handle before it reads the bar.
    snip::Handle<snip::Image> bar = SplashScreen::Instance->progress;
    snip::Handle<snip::Text> label = SplashScreen::Instance->tPro;

    // The remote loader's fetch completes during the load and starts the routine again.
    bool restarted = false;
    // Starts at the fill the builder gave the bar, so the first frame expects "0%". Later the
    // label trails by one frame: a fill of 0.426 left by the last frame is expected as
    // lround(42.6), which is "43%".
    float lastFill = 0.0f;
    // The frame limit turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && gameBuilds == 0; ++frame) {
        Tick();
        // The tick just made may have entered the game scene, so the count is checked again before
        // the splash's objects are read.
        if (gameBuilds == 0 && bar) {
            // The label is written before the frame's tween step: it shows the fill it found.
            EXPECT_EQ(label->text, std::to_string(std::lround(lastFill * 100.0f)) + "%");
            EXPECT_GE(bar->fillAmount(), lastFill) << "the bar never goes back";
            lastFill = bar->fillAmount();
        }
        // Done once, while the load is still under way: the second start must neither set the bar
        // back nor lead to a second entry.
        if (!restarted && world->TimeSeconds() > 0.3) {
            SplashScreen::Instance->StartGame();
            restarted = true;
        }
    }
    ASSERT_EQ(gameBuilds, 1);
    // lastFill is no longer updated once the game scene is built, so it holds the fill of the last
    // frame before the switch.
    EXPECT_GT(lastFill, 0.0f);
    EXPECT_LT(lastFill, 1.0f) << "the scene may switch before the bar is full";
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 2);
    EXPECT_EQ(static_cast<bool>(SplashScreen::Instance), c.persistent);

    // A later fetch finds no splash, or one that has already entered the game.
    if (SplashScreen* splash = SplashScreen::Instance.Get()) splash->StartGame();
    // Gives a routine started by the late call time to run; a second entry would raise gameBuilds
    // to 2.
    AdvanceSeconds(3.0);
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashTest,
                         ::testing::Values(SplashCase{"GoesWithItsScene", false},
                                           SplashCase{"OutlivesItsScene", true}),
                         [](const ::testing::TestParamInfo<SplashCase>& p) {
                             return std::string(p.param.what);
                         });

// ---- the onboarding ----

class OnboardingTest : public ClientTest {
  protected:
    /// A first run (no record yet) in the salon with the onboarding screen.
    void FirstRun() {
        // One client template is enough, since the tests ask whether and when a client comes and
        // not which one.
        DataAssets::Define<GameData>(GameData::kAssetName, [] {
            GameData d;
            ClientRecipe r;
            r.name = "FirstClient";
            d.Clients.push_back(ClientTemplate(r));
            return d;
        });
        s = BuildClientSalon(*world);
        world->BeginBuild();
        snip::GameObject* root = world->CreateGameObjectWith<snip::RectTransform>("OnBoard");
        auto* canvas = root->AddComponent<snip::Canvas>();
        // Disabled before the screen is added, as the texts and the button are made inactive
        // below: whatever a test then finds showing was put up by the onboarding.
        canvas->SetEnabled(false);
        screen = root->AddComponent<OnBoardScreen>();
        screen->canvas = canvas;
        for (auto* text : {&screen->Text1, &screen->Text2, &screen->Text3}) {
            *text = world->CreateGameObjectWith<snip::RectTransform>("Text", root->transform());
            (*text)->SetActive(false);
        }
        snip::GameObject* sure =
            world->CreateGameObjectWith<snip::RectTransform>("SureBtn", root->transform());
        screen->SureBtn = sure->AddComponent<snip::Button>();
        sure->SetActive(false);
        // The game manager reaches it through the UI manager; the salon's recording screens,
        // made first, stay the level flow's.
        world->CreateGameObject("UIManager")->AddComponent<UIManager>()->OnBoardScreen = screen;
        world->EndBuild();
    }
    // Counts the clients in the world instead of reading currentClient, so a second one brought in
    // beside the current one would be noticed.
    int Clients() const { return static_cast<int>(world->FindObjectsOfType<Client>().size()); }

    // Set anew by each FirstRun, so after a restart it refers to the new world's screen.
    snip::Handle<OnBoardScreen> screen;
};

TEST_F(OnboardingTest, AFirstStartShowsNoClientUntilTheConfirmationThenTheClientComesAtOnce) {
    FirstRun();
    Tick();  // the game manager's start
    EXPECT_TRUE(screen->canvas->enabled());
    EXPECT_TRUE(screen->Text1->activeSelf());
    // The two waits bracket the button's appearance: still hidden after 1.4 s, showing after 1.6
    // s.
    AdvanceSeconds(1.4);
    EXPECT_FALSE(screen->SureBtn->gameObject()->activeSelf());
    AdvanceSeconds(0.2);
    EXPECT_TRUE(screen->SureBtn->gameObject()->activeSelf());
    AdvanceSeconds(5.0);
    EXPECT_EQ(Clients(), 0) << "no client while the barber speaks";
    EXPECT_FALSE(s.manager->currentClient);

    // No tick follows before the checks, so the client's arrival and the closing of the screen
    // must both happen within the call itself.
    screen->btnSure();
    EXPECT_TRUE(s.manager->currentClient) << "loaded at once, without the later starts' second";
    EXPECT_FALSE(screen->canvas->enabled());
    EXPECT_FALSE(screen->Text1->activeSelf());
    EXPECT_FALSE(screen->SureBtn->gameObject()->activeSelf());
    // Read from storage into a fresh object, which shows that the flag was saved and not just set
    // on the game's own data.
    GameData stored;
    stored.LoadData();
    EXPECT_TRUE(stored.MyData.IsOnBoard);

    // A second confirmation cannot bring a second client.
    screen->btnSure();
    Tick();
    EXPECT_EQ(Clients(), 1);
    EXPECT_TRUE(log.Contains("onboarding is not showing"));
}

TEST_F(OnboardingTest, QuittingBeforeTheConfirmationShowsTheOnboardingAgain) {
    FirstRun();
    AdvanceSeconds(2.0);
    // Unloaded while s still refers to the first process's scene; the second FirstRun overwrites
    // both s and screen. The button was never confirmed, so the new process must start with the
    // onboarding.
    world->UnloadScene(*s.scene);
    RestartProcess();
    FirstRun();
    Tick();
    EXPECT_TRUE(screen->canvas->enabled());
    AdvanceSeconds(2.0);
    EXPECT_EQ(Clients(), 0);
}

TEST_F(OnboardingTest, TheClosingWordsEndTheOnboardingTwoSecondsLater) {
    FirstRun();
    Tick();
    // The routine runs up to its first wait inside this call, so the change from the first text to
    // the second is visible without a tick.
    screen->StartRoutine(screen->IeFinalText());
    EXPECT_FALSE(screen->Text1->activeSelf());
    EXPECT_TRUE(screen->Text2->activeSelf());
    // 1.9 s is just short of the two-second wait and the next 0.2 s passes it, so both sides of
    // the moment are checked.
    AdvanceSeconds(1.9);
    EXPECT_FALSE(s.manager->currentClient);
    AdvanceSeconds(0.2);
    EXPECT_TRUE(s.manager->currentClient);
    EXPECT_FALSE(screen->canvas->enabled());
    EXPECT_FALSE(screen->Text2->activeSelf());
}

}  // namespace
}  // namespace snipwell::test
