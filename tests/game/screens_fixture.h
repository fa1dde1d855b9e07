/*
 * Builds a salon on which a case can play a client from the home screen through the level-complete
 * screen to the next client. LoadWithScreens does the whole set-up in one go: data asset, saved
 * record, salon, screens, then frames until a client exists. PlayToVerdict and ToNextClient carry
 * the level on from there, and both work on `client`, which ToNextClient points at the newcomer.
 * The static state of the UI manager and the ad managers is cleared on both sides of a case, so
 * what one case leaves there does not reach the next.
 */
#pragma once
// The level-flow salon of client_fixture.h with the real home, level-complete and game-over
// screens on it. Each screen has its buttons and labels as plain objects; the level flow's task
// popup reaches the home screen, as the UI manager passes it on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_complete_screen.h"
#include "game/gameover_screen.h"
#include "game/gameplay_screen.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "grooming/ps_anim.h"
#include "monetisation/real_ads_manager.h"
#include "sdk/advertisement_manager.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {

/// The recording screens, passing the task popup on to the home screen.
class ForwardingScreens : public RecordingScreens {
  public:
    // Empty until LoadWithScreens has finished the build; a popup that comes before then is
    // recorded but goes no further.
    snip::Handle<MainScreen> home;
    void ShowTaskPopup(const std::string& task) override {
        RecordingScreens::ShowTaskPopup(task);
        if (MainScreen* m = home.Get()) m->ShowTaskPopup(task);
    }
};

/// A tool variant of the unlock meter.
class MeterTool : public IUnlockableTool {
  public:
    // The name doubles as the sprite's name, so a case can tell from the picture which tool the
    // meter shows.
    explicit MeterTool(std::string toolName, bool isUnlocked = false)
        : name(std::move(toolName)), unlocked(isUnlocked) {}
    bool IsUnlock() const override { return unlocked; }
    snip::Sprite ToolSprite() const override { return snip::Sprite{name, {64, 64}, ""}; }
    std::string name;
    bool unlocked = false;
};

class ScreensTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        ResetScreenStatics();
    }
    // Mirrors SetUp in reverse: the screen statics are cleared before the base fixture tears down.
    void TearDown() override {
        ResetScreenStatics();
        ClientTest::TearDown();
    }
    static void ResetScreenStatics() {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        Qorvel::AdvertisementManager::ResetStatics();
    }

    /// The salon at a later run's `levelIndex` with the three screens, run until the client started.
    void LoadWithScreens(const std::vector<ClientRecipe>& recipes, int32_t levelIndex = 0) {
        // An empty scene under the training scene's name: a load of it finds something registered,
        // and none of the centre's content has to be built.
        world->GetSystem<snip::SceneManager>().Register(
            MainScreen::kTrainingScene, "Training", [](snip::World&, snip::Scene&) {}, 1.0f);
        // The recipes are captured by value, so the factory stays valid even if it runs after the
        // caller's vector is gone.
        DataAssets::Define<GameData>(GameData::kAssetName, [recipes] {
            GameData d;
            for (const ClientRecipe& recipe : recipes) d.Clients.push_back(ClientTemplate(recipe));
            d.SucessTexts = {"Looks great!"};
            d.FailTexts = {"Not my style."};
            return d;
        });
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        record.Client = levelIndex;
        // The record has to be in the store before the salon is built, because `Client` in it
        // picks who walks in: with two recipes, `levelIndex` 1 brings the second one.
        SaveRecord(GameData().SAVE_KEY, record);
        s = BuildClientSalon(*world, false);
        world->BeginBuild();
        forwarding = s.sequence->gameObject()->AddComponent<ForwardingScreens>();
        s.screens = forwarding;
        BuildHome();
        // Sets `over`, so it has to run before the UI manager takes its game-over screen below.
        BuildLevelEnd();
        // The real UI manager keeps the balance and opens the game-over screen; the recording
        // screens above stay the level flow's screens (they were made first).
        snip::GameObject* hub = Object("RealUIManager");
        gameplay = hub->AddComponent<GameplayScreen>();
        gameplay->canvas = With<snip::Canvas>("GameplayCanvas");
        ui = hub->AddComponent<UIManager>();
        ui->gameplayScreen = gameplay;
        ui->gameoverScreen = over;
        world->EndBuild();
        forwarding->home = home;
        data = DataAssets::Get<GameData>(GameData::kAssetName);
        // Gives up after 200 frames, so a salon that loads no client fails with a message and does
        // not hang. The assertion ends this helper only; the calling test goes on.
        for (int k = 0; k < 200 && !s.manager->currentClient; ++k) Tick();
        ASSERT_TRUE(s.manager->currentClient) << "the client was never loaded";
        client = s.manager->currentClient;
        Tick();
    }

    // The world owns the object and the returned pointer only borrows it. Without a parent the
    // object stands at the top of the scene.
    snip::GameObject* Object(const std::string& name, snip::Transform* parent = nullptr, bool active = true) {
        snip::GameObject* g = world->CreateGameObjectWith<snip::RectTransform>(name, parent);
        g->SetActive(active);
        return g;
    }
    template <typename T>
    T* With(const std::string& name, snip::Transform* parent = nullptr) {
        return Object(name, parent)->AddComponent<T>();
    }

    // Hints, bubbles, badges and other parts the home screen reveals start inactive, so finding
    // one active later shows that it was switched on after the build. The canvas starts disabled
    // for the same reason.
    void BuildHome() {
        snip::Canvas* canvas = With<snip::Canvas>("MainCanvas");
        canvas->SetEnabled(false);
        snip::Transform* root = canvas->transform();
        home = canvas->gameObject()->AddComponent<MainScreen>();
        home->canvas = canvas;
        home->StartBtnGO = Object("PlayBtn", root);
        home->DecorateBtnGO = Object("DecorateBtn", root, false);
        home->SpecialCleintBtnGO = Object("SpecialPlayBtn", root);
        home->SpecialSkinBtn = Object("SkipClientBtn", root);
        home->HandOnDecorBtn = Object("HandOnDecorBtn", root, false);
        home->HandOnTrainingBtn = Object("HandOnTrainingBtn", root, false);
        home->ToolBtn = Object("ToolBtn", root, false);
        home->TrainingBtn = Object("TrainingBtn", root, false);
        home->TrainingTut0 = Object("TrainingTut0", root, false);
        home->GameLight = Object("GameLight", nullptr, false);
        home->BubbleSpeech = Object("BubbleSpeech", root, false)->transform();
        home->SurpriseBubbleGO = Object("SurpriseBubble", root, false);
        home->tDetails = With<snip::Text>("tDetails", root);
        home->SpecialClientBadge = Object("Badge", root, false)->transform();
        home->SpecialClientBubble = Object("SpecialBubble", root, false);
        home->SparkleDecPS = With<snip::ParticleSystem>("Sparkles");
        // With play-on-awake left on, the sparkles could run from the start and a check that the
        // screen started them would prove nothing.
        home->SparkleDecPS->main.playOnAwake = false;
        home->DT0 = Object("DT0", root, false);
        home->decorD = decorations;
    }

    void BuildLevelEnd() {
        snip::Canvas* canvas = With<snip::Canvas>("GameCompleteCanvas");
        canvas->SetEnabled(false);
        snip::Transform* root = canvas->transform();
        end = canvas->gameObject()->AddComponent<GameCompleteScreen>();
        end->canvas = canvas;
        end->toolDatas = tools;
        end->tMoney = With<snip::Text>("tMoney", root);
        end->tClaimMoney = With<snip::Text>("tClaimMoney", root);
        end->tClaimx = With<snip::Text>("tClaimx", root);
        end->tLikes = With<snip::Text>("tLikes", root);
        end->tSucessText = With<snip::Text>("tSucessText", root);
        end->tXP = With<snip::Text>("tXP", root);
        end->LikeHand = Object("LikeHand", root, false);
        end->DislikeHand = Object("DislikeHand", root, false);
        end->ClaimBtn = Object("ClaimBtn", root);
        end->NoThanksBtn = Object("NoThanksBtn", root);
        end->VideoBtn = Object("VideoIcon", root)->transform();
        end->NextToolBase = With<snip::Image>("NextToolBase", root);
        end->NextToolProgress = With<snip::Image>("NextToolProgress", root);
        end->tNextToolProgress = With<snip::Text>("tNextToolProgress", root);
        end->Arrow = Object("Arrow", root)->transform();
        // A straight line from 0 to 1, so the curve gives back its input: at 0.25 it yields 0.25.
        // Expected arrow values can then be worked out without easing.
        end->arrowCurve = snip::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        coins = With<snip::ParticleSystem>("CoinFlight");
        // Neither self-starting nor looping: the flight plays when started and comes to an end, so
        // a case can observe both.
        coins->main.playOnAwake = false;
        coins->main.loop = false;
        end->MoneyPS = coins->gameObject()->AddComponent<PSAnim>();

        snip::Canvas* overCanvas = With<snip::Canvas>("GameoverCanvas");
        overCanvas->SetEnabled(false);
        over = overCanvas->gameObject()->AddComponent<GameoverScreen>();
        over->canvas = overCanvas;
    }

    /// Plays the waiting client's one task to its end and waits for the verdict.
    void PlayToVerdict() {
        // Two ways lead on from here: the client is already at work, or it waits and the home
        // screen accepts a tap. Waiting alone is not enough, since IsCanTap may still be false
        // then and the button press below would come too soon.
        ASSERT_TRUE(RunUntil([this] {
            return client && (client->State() == LevelState::Working ||
                              (client->State() == LevelState::Waiting && home->IsCanTap));
        }));
        if (client->State() == LevelState::Waiting) home->BtnPlayNow();
        ASSERT_TRUE(RunUntil([this] { return client && client->State() == LevelState::Working; }));
        // A full report completes the task. No Next is pressed here; the automatic one ends the
        // level and the wait below runs on to the verdict.
        Progress(1.0f);
        ASSERT_TRUE(RunUntil([this] { return client && client->State() == LevelState::Verdict; }));
    }
    /// The next client after the claim and the walk-out.
    void ToNextClient() {
        // A copy of the handle, because `client` is overwritten below. The wait needs both
        // conditions: the manager must have a client, and it must not be the one that is leaving.
        const snip::Handle<Client> old = client;
        ASSERT_TRUE(RunUntil([&] { return s.manager->currentClient && s.manager->currentClient != old; }));
        client = s.manager->currentClient;
        Tick();
    }

    // Reads x alone, which stands for the whole scale as long as the object is scaled evenly.
    static float Scale(const snip::Handle<snip::GameObject>& g) { return g->transform()->localScale().x; }
    static float Scale(const snip::Handle<snip::Transform>& t) { return t->localScale().x; }

    /// Set before LoadWithScreens: the meter's tools and the decorations' data assets.
    std::vector<std::shared_ptr<IUnlockableTool>> tools;
    std::vector<std::shared_ptr<DecorData>> decorations;

    // These handles test false once their object is destroyed, so a case can check them after a
    // client or screen has gone.
    snip::Handle<ForwardingScreens> forwarding;
    snip::Handle<MainScreen> home;
    snip::Handle<GameCompleteScreen> end;
    snip::Handle<GameoverScreen> over;
    snip::Handle<snip::ParticleSystem> coins;
    snip::Handle<GameplayScreen> gameplay;
    snip::Handle<UIManager> ui;
    std::shared_ptr<GameData> data;
};

}  // namespace snipwell::test
