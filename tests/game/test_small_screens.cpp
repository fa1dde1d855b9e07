// The surprise, review, settings, popup and tips screens on plain objects: each screen's buttons
// are called as the scene's buttons call them, and what shows is read back from its objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_manager_prefab.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/services/service_settings.h"
#include "engine/services/url_opener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/popup_screen.h"
#include "game/review_screen.h"
#include "game/setting_screen.h"
#include "game/surprise_screen.h"
#include "game/tips_screen.h"
#include "game/ui_manager.h"
#include "grooming/sound_manager.h"
#include "tests/game/feature_fakes.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

class SmallScreensTest : public GameTest {
  protected:
    // The opened addresses and UIManager's statics are not members of the fixture and would carry
    // over into the next test, so they are cleared here before the base class finishes its own
    // teardown.
    void TearDown() override {
        snip::UrlOpener::Reset();
        UIManager::ResetStatics();
        GameTest::TearDown();
    }
    // Gives the object a RectTransform from the start, as user interface objects need, and sets
    // the active flag afterwards. With no parent passed it is created without one.
    snip::GameObject* Object(const std::string& name, snip::Transform* parent = nullptr, bool active = true) {
        snip::GameObject* g = world->CreateGameObjectWith<snip::RectTransform>(name, parent);
        g->SetActive(active);
        return g;
    }
    template <typename T>
    T* With(const std::string& name, snip::Transform* parent = nullptr) {
        return Object(name, parent)->AddComponent<T>();
    }
    // Screens start with their canvas off, so a canvas found on later was turned on by the screen
    // under test.
    snip::Canvas* HiddenCanvas(const std::string& name) {
        snip::Canvas* c = With<snip::Canvas>(name);
        c->SetEnabled(false);
        return c;
    }
    // An empty handle counts as not shown. A check that something is hidden therefore also passes
    // when the field was never wired, so wire it in the builder before relying on such a check.
    static bool Shown(const snip::Handle<snip::Canvas>& c) { return c && c->enabled(); }
    static bool Shown(const snip::Handle<snip::GameObject>& g) { return g && g->activeSelf(); }
    // A reference into the shared live asset. Call it again after RestartProcess and do not keep
    // the old reference.
    SaveData& Record() { return DataAssets::Get<GameData>(GameData::kAssetName)->MyData; }

    SurpriseScreen* MakeSurprise() {
        // The fields are wired between BeginBuild and EndBuild so that the component does not
        // start with half of them empty. After the Tick the screen has already coloured its
        // pictures and moved the tick mark, which the first surprise test checks straight away.
        world->BeginBuild();
        snip::Canvas* canvas = HiddenCanvas("SurpriseCanvas");
        auto* s = canvas->gameObject()->AddComponent<SurpriseScreen>();
        s->canvas = canvas;
        snip::Transform* panel = Object("ColorPicker", canvas->transform())->transform();
        // A height of zero is the closed state. Width and depth stay at 1, so the tests can follow
        // the opening by y alone.
        panel->SetLocalScale({1.0f, 0.0f, 1.0f});
        s->ColorPicker = panel;
        s->sprayColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i)
            s->colorPickerImages.emplace_back(With<snip::Image>("Pick" + std::to_string(i), panel));
        // Starts on the second colour, so a tick mark that simply went to the first picture would
        // be noticed. The tick itself begins under the canvas and has to be moved by the screen.
        s->currentColorPick = 1;
        s->tickMark = Object("Tick", canvas->transform())->transform();
        s->NextBtn = Object("FinishBtn", canvas->transform(), false);
        s->SpeechBubble = Object("Bubble", canvas->transform(), false);
        s->tSpeech = With<snip::Text>("tSpeech", s->SpeechBubble->transform());
        s->SpeechTexts = {"one", "two"};
        world->EndBuild();
        Tick();
        return s;
    }
};

// ---------------------------------------------------------------- surprise

// The pictures take their colours and the tick rides on the picked one; the spray button opens
// the colour panel and a second press closes it, even while it still opens; a colour or the
// trimmer closes it.
TEST_F(SmallScreensTest, SurpriseSprayButtonTogglesTheColourPanel) {
    SurpriseScreen* s = MakeSurprise();
    EXPECT_EQ(s->colorPickerImages[2]->color, (snip::Color{0, 0, 1, 1}));
    EXPECT_EQ(s->tickMark->parent(), s->colorPickerImages[1]->transform());
    auto height = [&] { return s->ColorPicker->localScale().y; };

    s->BtnSpray();
    // 0.4 seconds lets the movement finish, so the height can be compared exactly. The 0.1 seconds
    // used further down stops in the middle of it.
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(height(), 1.0f) << "the first press opens the panel";
    s->BtnSpray();
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(height(), 0.0f) << "the second press closes it";

    s->BtnSpray();
    AdvanceSeconds(0.1);
    // These two are assertions because the next press must really come while the panel is moving.
    // If it were already open, the test would just repeat the plain closing above.
    ASSERT_GT(height(), 0.0f);
    ASSERT_LT(height(), 1.0f);
    s->BtnSpray();
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(height(), 0.0f) << "a press while it opens turns it back";

    s->BtnSpray();
    AdvanceSeconds(0.4);
    s->BtnColorPick(2);
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(height(), 0.0f) << "a colour closes the panel";
    EXPECT_EQ(s->currentColorPick, 2);
    EXPECT_EQ(s->tickMark->parent(), s->colorPickerImages[2]->transform());
    EXPECT_EQ(s->tickMark->localPosition(), (snip::Vector3{0, 0, 0}));
    // There are three colours, so 7 lies outside the list and must be refused without touching the
    // current pick.
    s->BtnColorPick(7);
    EXPECT_EQ(s->currentColorPick, 2) << "a colour that is not there changes nothing";

    s->BtnSpray();
    AdvanceSeconds(0.4);
    s->BtnTrimmer();
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(height(), 0.0f) << "the trimmer closes the panel";
}

// Only time with IsAction counts: a lifted finger keeps the count, and past five seconds the
// finish button shows and pulses, the bubble goes; finishing closes the screen and stops the
// pulse, and the next level starts from zero.
TEST_F(SmallScreensTest, SurpriseWorkTimerCountsOnlyWhileTheFingerWorks) {
    SurpriseScreen* s = MakeSurprise();
    s->Open();
    EXPECT_TRUE(Shown(s->canvas));
    EXPECT_TRUE(Shown(s->SpeechBubble));
    // Either text may come up, so the check accepts both.
    EXPECT_TRUE(s->tSpeech->text == "one" || s->tSpeech->text == "two") << s->tSpeech->text;
    EXPECT_FALSE(Shown(s->NextBtn));

    s->UpdateTimer(true);
    AdvanceSeconds(3.0);
    // Time advances in whole frames, so the count may be slightly off three seconds.
    EXPECT_NEAR(s->timer, 3.0f, 0.05f);
    s->UpdateTimer(false);
    AdvanceSeconds(10.0);
    EXPECT_NEAR(s->timer, 3.0f, 0.05f) << "a pause does not count";
    EXPECT_FALSE(Shown(s->NextBtn));
    // Work resumes at about 3.0, so 1.9 more makes 4.9, just short of the limit, and the next 0.2
    // makes 5.1, just past it. Had the ten idle seconds counted, the button would already be
    // showing.
    s->UpdateTimer(true);
    AdvanceSeconds(1.9);
    EXPECT_FALSE(Shown(s->NextBtn)) << "not before five seconds of work";
    AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown(s->NextBtn));
    EXPECT_FALSE(Shown(s->SpeechBubble));
    EXPECT_TRUE(s->IsScale);
    AdvanceSeconds(0.3);
    EXPECT_GT(s->NextBtn->transform()->localScale().x, 1.05f) << "the finish button pulses";

    s->btnFinish();
    EXPECT_FALSE(Shown(s->canvas));
    EXPECT_FALSE(s->IsScale);
    // Half a second is time enough for a pulse that was still running to move the scale away from
    // 1.
    AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(s->NextBtn->transform()->localScale().x, 1.0f) << "the pulse stopped";

    // Opening again must clear what the first round left behind: the action flag, the count of
    // over five seconds and the visible finish button.
    s->Open();
    EXPECT_FALSE(s->IsAction);
    EXPECT_EQ(s->timer, 0.0f);
    EXPECT_FALSE(Shown(s->NextBtn));
}

// ---------------------------------------------------------------- review

class ReviewTest : public SmallScreensTest {
  protected:
    void SetUp() override {
        // The base class goes first, because it prepares the world that the objects below are
        // created in.
        SmallScreensTest::SetUp();
        world->BeginBuild();
        snip::Canvas* canvas = HiddenCanvas("ReviewCanvas");
        review = canvas->gameObject()->AddComponent<ReviewScreen>();
        review->canvas = canvas;
        review->StarPopup = Object("StarPopup", canvas->transform());
        review->ThanksPopup = Object("ThanksPopup", canvas->transform(), false);
        review->NoThanksBtn = Object("LaterBtn", canvas->transform());
        // The sprite's name is what Filled counts by, so it must differ from the "StarEmpty" given
        // to the five stars.
        review->FillStar = {"StarFilled", {10, 10}, "shape:circle"};
        for (int k = 0; k < 5; ++k) {
            snip::Image* star =
                With<snip::Image>("Star" + std::to_string(k + 1), review->StarPopup->transform());
            star->sprite = {"StarEmpty", {10, 10}, "shape:round:4"};
            review->Star.emplace_back(star);
        }
        world->EndBuild();
        Tick();
    }
    int Filled() {
        // Counts filled stars wherever they stand. It does not check that they are the leftmost
        // ones.
        return static_cast<int>(
            std::count_if(review->Star.begin(), review->Star.end(),
                          [](const snip::Handle<snip::Image>& s) { return s->sprite.name == "StarFilled"; }));
    }
    snip::Handle<ReviewScreen> review;
};

// Three stars or more open the store page at once and close; fewer fill the first three stars one
// by one, thank the player and close, and never open the store.
TEST_F(ReviewTest, HighRatingsOpenTheStoreLowOnesThankWithThreeStars) {
    // One screen object serves all five ratings, so each round also checks that ShowReview clears
    // away the stars and the thanks panel of the round before.
    for (int star = 1; star <= 5; ++star) {
        SCOPED_TRACE("star " + std::to_string(star));
        // The record of opened addresses is emptied for each rating, otherwise an earlier round's
        // request would be counted again.
        snip::UrlOpener::Reset();
        review->ShowReview();
        ASSERT_TRUE(Shown(review->canvas));
        EXPECT_FALSE(Shown(review->NoThanksBtn));
        EXPECT_EQ(Filled(), 0) << "a new prompt starts with empty stars";
        EXPECT_TRUE(Shown(review->StarPopup));
        EXPECT_FALSE(Shown(review->ThanksPopup));
        review->btnRate(star);
        if (star >= 3) {
            const std::vector<snip::OpenedUrl> opened = snip::UrlOpener::Requests();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].url, "https://store.invalid/store/apps/details?id=com.tavrik.snipwell");
            EXPECT_TRUE(opened[0].accepted);
            EXPECT_FALSE(Shown(review->canvas));
            continue;
        }
        // The first star fills by the next frame and the others follow about half a second apart,
        // so the count goes 1, 2, 3.
        Tick();
        EXPECT_EQ(Filled(), 1);
        AdvanceSeconds(0.5);
        EXPECT_EQ(Filled(), 2);
        // A tap on five stars while the low rating is still playing out must be ignored. It may
        // neither open the store nor restart the filling, so the third star still arrives on time.
        review->btnRate(5);
        AdvanceSeconds(0.5);
        EXPECT_EQ(Filled(), 3);
        // The thanks come about one second after the third star: not yet after 0.9, but there
        // after 1.1. They then stay for about two seconds before the screen closes, so 2.1 is
        // enough.
        AdvanceSeconds(0.9);
        EXPECT_FALSE(Shown(review->ThanksPopup));
        AdvanceSeconds(0.2);
        EXPECT_TRUE(Shown(review->ThanksPopup));
        EXPECT_FALSE(Shown(review->StarPopup));
        EXPECT_TRUE(Shown(review->canvas));
        AdvanceSeconds(2.1);
        EXPECT_FALSE(Shown(review->canvas));
        EXPECT_EQ(Filled(), 3) << "three stars whatever was chosen";
        EXPECT_TRUE(snip::UrlOpener::Requests().empty()) << "the store never opens, not even for a late tap";
    }
}

TEST_F(ReviewTest, TheStoreHostIsASetting) {
    // Changes just the host. The path and the application id in the expected address stay as in
    // the test above.
    snip::ServiceSettings::Set("store", "host", "shop.invalid");
    review->ShowReview();
    // Called without a rating, it takes the same way to the store as three stars or more.
    review->btnRate();
    ASSERT_EQ(snip::UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(snip::UrlOpener::Requests()[0].url,
              "https://shop.invalid/store/apps/details?id=com.tavrik.snipwell");
    review->ShowReview();
    review->Btnlater();
    EXPECT_FALSE(Shown(review->canvas));
    // The count is still the one request from before, so putting the review off closes the screen
    // without opening the store.
    EXPECT_EQ(snip::UrlOpener::Requests().size(), 1u);
}

// ---------------------------------------------------------------- settings

class SettingsTest : public SmallScreensTest {
  protected:
    void Build(bool sound, bool music, bool haptic) {
        // The record is filled in before the sound manager and the screen exist, because both take
        // their first state from it: the music plays or not, and the switches show on or off.
        Record().Sound = sound;
        Record().Music = music;
        Record().Haptic = haptic;
        sounds = content::AddSoundManager(*world);
        world->BeginBuild();
        snip::Canvas* canvas = HiddenCanvas("SettingCanvas");
        screen = canvas->gameObject()->AddComponent<SettingScreen>();
        screen->canvas = canvas;
        snip::Transform* root = canvas->transform();
        // The pointers let one loop fill six separate fields. All six objects start active, so the
        // screen itself has to hide one of each pair. A screen that did nothing would fail
        // ExpectSwitches.
        for (auto* go : {&screen->SoundONGO, &screen->SoundOFFGO, &screen->MusicONGO, &screen->MusicOFFGO,
                         &screen->HapticONGO, &screen->HapticOFFGO})
            *go = Object("Switch", root);
        // Also starts active, so finding it hidden later is the screen's doing.
        screen->ConsentButton = Object("PrivacyBtn", root);
        world->EndBuild();
        Tick();
    }
    int Clicks() {
        int n = 0;
        // The null audio backend makes no sound but keeps a list of what was played. The count
        // runs from the start of that list, so tests compare running totals.
        for (const snip::AudioPlayRecord& p :
             world->GetSystem<snip::AudioSystem>().BackendAs<snip::NullAudioBackend>()->Plays())
            n += p.source == "BtnSound" ? 1 : 0;
        return n;
    }
    // One switch shows in several places: the saved record, the on and off objects, and for music
    // the player itself. Checking them together catches a button that changes one and forgets
    // another.
    void ExpectSwitches(bool sound, bool music, bool haptic) {
        EXPECT_EQ(Record().Sound, sound);
        EXPECT_EQ(Record().Music, music);
        EXPECT_EQ(Record().Haptic, haptic);
        EXPECT_EQ(Shown(screen->SoundONGO), sound);
        EXPECT_EQ(Shown(screen->SoundOFFGO), !sound);
        EXPECT_EQ(Shown(screen->MusicONGO), music);
        EXPECT_EQ(Shown(screen->MusicOFFGO), !music);
        EXPECT_EQ(Shown(screen->HapticONGO), haptic);
        EXPECT_EQ(Shown(screen->HapticOFFGO), !haptic);
        EXPECT_EQ(sounds->BgMusic->isPlaying(), music);
    }
    snip::Handle<SoundManager> sounds;
    snip::Handle<SettingScreen> screen;
};

// With the sound off the buttons are silent but every switch works, the music at once; the
// sound's own button clicks only once the sound is on. Closing saves the switches.
TEST_F(SettingsTest, WithSoundOffTheSwitchesWorkWithoutAClick) {
    // Sound and music start off but haptic on, so switches wired to the wrong field would come out
    // with the wrong values.
    Build(false, false, true);
    ExpectSwitches(false, false, true);
    screen->Open();
    EXPECT_TRUE(Shown(screen->canvas));
    screen->BtnMusic();
    ExpectSwitches(false, true, true);
    screen->BtnHaptic();
    ExpectSwitches(false, true, false);
    screen->BtnPrivacy();
    // Covers the opening and the music, haptic and privacy buttons pressed so far, none of which
    // may click while the sound is off.
    EXPECT_EQ(Clicks(), 0);
    screen->BtnSound();
    ExpectSwitches(true, true, false);
    EXPECT_EQ(Clicks(), 0) << "the click comes before the switch";
    screen->BtnMusic();
    ExpectSwitches(true, false, false);
    // The first click of the test: the sound was on before this press, while at the sound button's
    // own press it was still off.
    EXPECT_EQ(Clicks(), 1);
    screen->BtnClose();
    EXPECT_FALSE(Shown(screen->canvas));
    EXPECT_EQ(Clicks(), 2);

    RestartProcess();
    // After the restart the asset holds its defaults until it loads, so what Record returns below
    // comes from storage. Music and haptic default to true, which means the two false values must
    // have been saved.
    DataAssets::Get<GameData>(GameData::kAssetName)->LoadData();
    const SaveData& saved = Record();
    EXPECT_TRUE(saved.Sound);
    EXPECT_FALSE(saved.Music);
    EXPECT_FALSE(saved.Haptic);
}

// The consent button shows, and the privacy button opens the consent settings, only where the
// country needs consent; with no consent flow installed neither happens.
TEST_F(SettingsTest, TheConsentButtonNeedsAConsentCountry) {
    struct Case {
        const char* name;
        bool installed;
        bool needsConsent;
    };
    for (const Case& c :
         {Case{"not installed", false, false}, Case{"outside", true, false}, Case{"inside", true, true}}) {
        SCOPED_TRACE(c.name);
        // Made for each case, even where it is not installed, so that the number of openings can
        // be read and compared in the same way.
        auto consent = std::make_shared<FakeConsent>();
        consent->needsConsent = c.needsConsent;
        // Passing null leaves the service without a consent flow. It is set before Build because
        // the screen decides about the button when it starts.
        world->Services().Set<IConsent>(c.installed ? consent : nullptr);
        Build(true, true, true);
        EXPECT_EQ(Shown(screen->ConsentButton), c.needsConsent);
        screen->BtnPrivacy();
        EXPECT_EQ(consent->settingsOpened, c.needsConsent ? 1 : 0);
        // The next round builds its own screen and sound manager, so these are removed first and
        // given a frame, which keeps two of them from living side by side.
        world->Destroy(screen->gameObject());
        world->Destroy(sounds->gameObject());
        Tick();
    }
}

// ---------------------------------------------------------------- popup and tips

TEST_F(SmallScreensTest, APopupShowsEachMessageForTwoSeconds) {
    snip::Canvas* canvas = HiddenCanvas("PopupCanvas");
    auto* popup = canvas->gameObject()->AddComponent<PopupScreen>();
    popup->canvas = canvas;
    popup->tMsg = With<snip::Text>("tMsg", canvas->transform());
    popup->ShowPopup("Saved!");
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(popup->tMsg->text, "Saved!");
    // The first message would hide at 2.0 and the second, shown at 1.5, at 3.5. The canvas is
    // therefore still on at 2.5 and off at 3.6. If the first hide were left running, it would
    // already be off at 2.5.
    AdvanceSeconds(1.5);
    popup->ShowPopup("Again");
    AdvanceSeconds(1.0);
    EXPECT_TRUE(canvas->enabled()) << "the first message's hide does not cut the second short";
    EXPECT_EQ(popup->tMsg->text, "Again");
    AdvanceSeconds(1.1);
    EXPECT_FALSE(canvas->enabled());
}

// The day is the level number; a granted video pays the tip, hides both buttons and closes the
// screen a second later.
TEST_F(SmallScreensTest, TipsShowTheDayAndARewardPaysTheTip) {
    // The manager comes before the tips screen because the screen works through it. The tests
    // below read the paid money from the manager's Data.
    UIManager* ui = Object("UIManager")->AddComponent<UIManager>();
    // Client counts from zero, so the sixth client, index 5, is shown as "DAY 6".
    Record().Client = 5;
    world->BeginBuild();
    snip::Canvas* canvas = HiddenCanvas("TipsCanvas");
    auto* tips = canvas->gameObject()->AddComponent<TipsScreen>();
    tips->canvas = canvas;
    tips->tDay = With<snip::Text>("tDay", canvas->transform());
    tips->tCoins = With<snip::Text>("tCoins", canvas->transform());
    // Both buttons start hidden, so SetUI has to bring them up, and a second screen opening would
    // have to do the same after a reward hid them.
    tips->VideoBtn = Object("TipsVideoBtn", canvas->transform(), false);
    tips->SkipBtn = Object("TipsSkipBtn", canvas->transform(), false);
    tips->Coins = 250;
    world->EndBuild();
    Tick();
    // The balance is kept to compare the difference, so the test does not depend on how much money
    // the record starts with.
    const IdleCurrency before = ui->Data->MyData.money;
    tips->SetUI();
    EXPECT_EQ(tips->tDay->text, "DAY 6");
    EXPECT_EQ(tips->tCoins->text, "250");
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(Shown(tips->VideoBtn));
    EXPECT_TRUE(Shown(tips->SkipBtn));
    tips->BtnVideoTip();
    EXPECT_EQ(ui->Data->MyData.money, before) << "the button alone pays nothing";
    // The reward is reported directly, as a finished video would do it. The payment belongs to
    // this call and not to the button press before it.
    tips->OnReward();
    EXPECT_EQ(ui->Data->MyData.money - before, IdleCurrency(250));
    EXPECT_FALSE(Shown(tips->VideoBtn));
    EXPECT_FALSE(Shown(tips->SkipBtn));
    // The screen closes about one second after the reward: still open at 0.9, closed at 1.1.
    AdvanceSeconds(0.9);
    EXPECT_TRUE(canvas->enabled());
    AdvanceSeconds(0.2);
    EXPECT_FALSE(canvas->enabled());
}

}  // namespace
}  // namespace snipwell::test
