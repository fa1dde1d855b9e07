// The level-complete screen over a real level: the payout, the level index, the next client, the
// arrow's multiplier, the tool meter, the interstitial and review rules; and the game-over screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_complete_screen.h"
#include "game/gameover_screen.h"
#include "game/review_screen.h"
#include "game/ui_manager.h"
#include "monetisation/real_ads_manager.h"
#include "tests/game/feature_fakes.h"
#include "tests/game/screens_fixture.h"

namespace snipwell::test {
namespace {

// Only the name and the special flag are set, so the rest of the recipe keeps its defaults. The
// name matters later: a spawned client's object name starts with it, which is how the claim test
// tells the clients apart.
ClientRecipe Plain(const std::string& name, bool special = false) {
    ClientRecipe r;
    r.name = name;
    r.special = special;
    return r;
}

// Loads the record into a separate GameData instead of reading the live one. A test can thus tell
// an index that has only changed in memory from one that has been saved.
int32_t StoredLevelIndex() {
    GameData fresh;
    fresh.LoadData();
    return fresh.MyData.Client;
}

class LevelEndTest : public ScreensTest {};

// ---- the plain claim ----

struct ClaimCase {
    // Also serves as the test's name suffix through the generator below, so it has to be unique
    // and made of letters, digits or underscores, as GoogleTest requires.
    const char* what;
    int32_t levelIndex;
    bool special;
    int32_t expectedNext;
    // The 200 passed to GameComplete, plus 500 when the client is special.
    int expectedPay;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelEndClaimTest : public LevelEndTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(LevelEndClaimTest, PaysOnceMovesTheLevelOnAndSendsTheClientAway) {
    const ClaimCase c = GetParam();
    LoadWithScreens({Plain("First", c.special), Plain("Second", c.special), Plain("Third", c.special)},
                    c.levelIndex);
    PlayToVerdict();
    end->GameComplete(200);
    EXPECT_TRUE(end->canvas->enabled());
    EXPECT_EQ(end->tMoney->text, std::to_string(c.expectedPay));
    EXPECT_EQ(end->tXP->text, "+0 XP");
    EXPECT_TRUE(end->LikeHand->activeSelf());
    EXPECT_FALSE(end->DislikeHand->activeSelf());
    EXPECT_EQ(end->tSucessText->text, "Looks great!");
    EXPECT_EQ(StoredLevelIndex(), c.levelIndex) << "nothing moves before the claim";

    // The no-thanks button starts growing 2 s after the screen opens and takes 0.5 s, so 2.6 s is
    // just past its full size.
    AdvanceSeconds(2.6);
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 1.0f);
    end->BtnNoThanks();
    end->BtnNoThanks();  // a second tap pays nothing more
    // Checked after both taps, so a second payment would show up here as double the expected
    // amount.
    EXPECT_EQ(data->MyData.money, IdleCurrency(c.expectedPay));
    EXPECT_EQ(data->MyData.Client, c.expectedNext);
    EXPECT_EQ(StoredLevelIndex(), c.expectedNext) << "saved at the claim";
    EXPECT_FLOAT_EQ(Scale(end->ClaimBtn), 0.0f);
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 0.0f);
    EXPECT_TRUE(log.Contains("already claimed"));
    Tick();
    EXPECT_TRUE(coins->isPlaying()) << "the coin flight";

    // The screen closes 2 s later and the client walks out; the next level's client comes in.
    AdvanceSeconds(1.9);
    // The wait is split around the 2 s mark: the tick and 1.9 s leave the screen still open, and
    // 0.2 s more carries it past the closing time.
    EXPECT_TRUE(end->canvas->enabled());
    AdvanceSeconds(0.2);
    EXPECT_FALSE(end->canvas->enabled());
    EXPECT_EQ(client->State(), LevelState::Leaving);
    ToNextClient();
    // A result of 0 from find means that the object's name begins with the recipe's name. The
    // conditional picks the recipe at expectedNext, so index 0 after the wrap has to bring "First"
    // back.
    EXPECT_EQ(client->gameObject()->name.find(c.expectedNext == 0   ? "First"
                                              : c.expectedNext == 1 ? "Second"
                                                                    : "Third"),
              0u);
}

// With three recipes the last index is 2, and the step after it goes back to 0 rather than to 3.
// The special case adds 500 to 200 and moves from index 1 to 2.
INSTANTIATE_TEST_SUITE_P(LevelEnd, LevelEndClaimTest,
                         ::testing::Values(ClaimCase{"FirstLevel", 0, false, 1, 200},
                                           ClaimCase{"LastLevelWrapsToTheFirst", 2, false, 0, 200},
                                           ClaimCase{"SpecialClientEarnsFiveHundredMore", 1, true, 2, 700}),
                         [](const ::testing::TestParamInfo<ClaimCase>& p) {
                             return std::string(p.param.what);
                         });

// ---- the arrow and the video claim ----

TEST_F(LevelEndTest, TheSwingingArrowOffersThreeToSixTimesTheSpecialClientsPay) {
    LoadWithScreens({Plain("Special", true), Plain("Next")}, 0);
    PlayToVerdict();
    end->GameComplete(200);
    // 200 for the level and 500 for the special client; the arrow multiplies this whole sum, not
    // just the 200.
    EXPECT_EQ(end->EMoney, 700);
    // One full swing there and back shows every multiple, and nothing else.
    std::set<std::string> shown;
    for (int k = 0; k < 100; ++k) {
        Tick();
        shown.insert(end->tClaimMoney->text);
        EXPECT_EQ(end->tClaimx->text, "Get <color=yellow>" + std::to_string(end->arrowClaim) + "x");
    }
    // 700 times 3, 4, 5 and 6. Comparing whole sets fails both on a multiple that was skipped and
    // on an amount that should not appear, such as a text left from before the swing.
    EXPECT_EQ(shown, (std::set<std::string>{"2100", "2800", "3500", "4200"}));

    // No video ready: the UI manager's notice slides in, the arrow keeps swinging and nothing is
    // paid.
    auto* notice = static_cast<snip::RectTransform*>(Object("NoAdPopup")->transform());
    notice->SetLocalPosition({0.0f, 1500.0f, 0.0f});
    ui->NoAdPopup = notice;
    end->BtnClaim5X();
    // Read after the button press, so a different angle three ticks later proves that the swing
    // outlived the refused claim.
    const float z = end->Arrow->localEulerAngles().z;
    Tick(3);
    EXPECT_NE(end->Arrow->localEulerAngles().z, z);
    AdvanceSeconds(0.6);
    EXPECT_NEAR(notice->localPosition().y, 1000.0f, 0.01f) << "the no-video notice";
    EXPECT_EQ(data->MyData.money, IdleCurrency(0));
}

TEST_F(LevelEndTest, TheVideosAnswerPaysTheArrowsMultipleOrGivesTheButtonsBack) {
    LoadWithScreens({Plain("Special", true), Plain("Next")}, 0);
    PlayToVerdict();
    end->GameComplete(200);
    AdvanceSeconds(2.6);
    // The swing is stopped so that it cannot move the arrow off the angle set by hand. At -30
    // degrees the arrow lies past the -25 edge, in the band for six, and OnArrowUpdate is called
    // directly to read it.
    snip::Tweens::Kill(end->Arrow.Get());
    end->Arrow->SetLocalEulerAngles({0, 0, -30});
    end->OnArrowUpdate();
    ASSERT_EQ(end->arrowClaim, 6);
    // Both buttons are shrunk by hand so that the refusal below has something to restore;
    // otherwise their full size would prove nothing.
    end->ClaimBtn->transform()->SetLocalScale({0, 0, 0});
    end->NoThanksBtn->transform()->SetLocalScale({0, 0, 0});

    // No time passes between the answer and the checks, so the buttons have to be back at full
    // size within the call itself. Neither the money nor the level index may move.
    end->OnClaimVideo(false);
    EXPECT_FLOAT_EQ(Scale(end->ClaimBtn), 1.0f);
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 1.0f);
    EXPECT_EQ(data->MyData.money, IdleCurrency(0));
    EXPECT_EQ(data->MyData.Client, 0);

    // The refusal must not use up the claim: the same screen still pays on a later success, here 6
    // times 700, and saves the next index.
    end->OnClaimVideo(true);
    EXPECT_EQ(data->MyData.money, IdleCurrency(4200));
    EXPECT_EQ(StoredLevelIndex(), 1);
    EXPECT_FLOAT_EQ(Scale(end->ClaimBtn), 0.0f);
}

TEST_F(LevelEndTest, APayAtTheTopOfTheRangeIsPaidWholeAndTheLevelIndexWrapsFromThere) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    LoadWithScreens({Plain("Special", true), Plain("Next")}, 0);
    PlayToVerdict();
    // 2147483647 plus 500 is 2147484147, which does not fit in 32 bits. The pay is held at the
    // maximum while the warning reports the full sum, so the addition has to be done in a wider
    // type.
    end->GameComplete(kTop);
    EXPECT_EQ(end->EMoney, kTop) << "500 more for the special client is held at the top, not wrapped";
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "level pay of 2147484147"));
    AdvanceSeconds(2.6);
    snip::Tweens::Kill(end->Arrow.Get());
    end->Arrow->SetLocalEulerAngles({0, 0, -30});
    end->OnArrowUpdate();
    ASSERT_EQ(end->arrowClaim, 6);
    // 6 times 2147483647. The product needs 64 bits even though the pay it starts from fits in 32.
    EXPECT_EQ(end->tClaimMoney->text, "12884901882");

    // As if the level index had reached the top by some other way than a save.
    data->MyData.Client = kTop;
    end->OnClaimVideo(true);
    EXPECT_EQ(data->MyData.money, IdleCurrency(int64_t{6} * kTop)) << "the video's multiple in full";
    // Adding one to this index would overflow, so the step has to reach 0 without computing the
    // sum in 32 bits.
    EXPECT_EQ(data->MyData.Client, 0);
    EXPECT_EQ(StoredLevelIndex(), 0);
}

TEST_F(LevelEndTest, AnArrowOnABandsEdgeKeepsTheMultiplierOfTheStepBefore) {
    LoadWithScreens({Plain("Only")}, 0);
    PlayToVerdict();
    end->GameComplete(100);
    snip::Tweens::Kill(end->Arrow.Get());
    struct Step {
        float z;
        int32_t multiplier;
    };
    // Each edge is met from both sides.
    const Step steps[] = {{30, 3}, {17, 3},  {10, 4},  {17, 4},  {0, 4},   {-8, 4}, {-12, 5},
                          {-8, 5}, {-25, 5}, {-26, 6}, {-25, 6}, {-35, 6}, {35, 3}};
    for (const Step& step : steps) {
        end->Arrow->SetLocalEulerAngles({0, 0, step.z});
        end->OnArrowUpdate();
        EXPECT_EQ(end->arrowClaim, step.multiplier) << "at " << step.z << " degrees";
        // The client is not special, so the base is the bare 100 and a multiplier of 3 shows
        // "300".
        EXPECT_EQ(end->tClaimMoney->text, std::to_string(step.multiplier * 100));
    }
}

// ---- the tool meter ----

TEST_F(LevelEndTest, EveryFourthLevelOffersTheNextLockedToolAndADeclinedOneComesBackAfterTheWrap) {
    tools = {std::make_shared<MeterTool>("Free", true), std::make_shared<MeterTool>("Clipper"),
             std::make_shared<MeterTool>("Razor")};
    auto unlocks = std::make_shared<FakeToolUnlocks>();
    world->Services().Set<IToolUnlocks>(unlocks);
    // A reference, so offers recorded later by the fake are seen without fetching the list again.
    const std::vector<std::string>& offered = unlocks->offered;
    LoadWithScreens({Plain("Only")}, 0);
    PlayToVerdict();
    std::vector<std::string> percentages;
    // Each level adds a quarter, so twelve levels fill the meter three times. No claim is made in
    // between: showing the screen is enough to move the meter on.
    for (int level = 1; level <= 12; ++level) {
        end->GameComplete(200);
        EXPECT_TRUE(end->NextToolBase->gameObject()->activeSelf());
        AdvanceSeconds(1.1);
        percentages.push_back(end->tNextToolProgress->text);
        // Integer division gives the offers due so far: 0 after level 3, 1 after level 4 and 3
        // after level 12. On those fourth levels the meter is hidden again once it has filled.
        EXPECT_EQ(offered.size(), static_cast<size_t>(level / 4)) << "after level " << level;
        EXPECT_EQ(end->NextToolBase->gameObject()->activeSelf(), level % 4 != 0);
    }
    // "Free" is already unlocked and so is never offered. Clipper is still locked after its first
    // offer, so the search comes round to it again after Razor.
    EXPECT_EQ(offered, (std::vector<std::string>{"Clipper", "Razor", "Clipper"}));
    EXPECT_EQ(percentages[0], "25%");
    EXPECT_EQ(percentages[2], "75%");
    EXPECT_EQ(percentages[3], "100%");
    EXPECT_EQ(end->NextToolProgress->sprite.name, "Clipper");
    // The buttons came after the meter filled.
    AdvanceSeconds(2.1);
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 1.0f);
}

TEST_F(LevelEndTest, WithEveryToolUnlockedTheMeterStaysHiddenAndTheButtonsComeAtOnce) {
    tools = {std::make_shared<MeterTool>("A", true), std::make_shared<MeterTool>("B", true)};
    auto unlocks = std::make_shared<FakeToolUnlocks>();
    world->Services().Set<IToolUnlocks>(unlocks);
    LoadWithScreens({Plain("Only")}, 0);
    PlayToVerdict();
    end->GameComplete(200);
    EXPECT_FALSE(end->NextToolBase->gameObject()->activeSelf());
    EXPECT_FALSE(end->NextToolProgress->gameObject()->activeSelf());
    EXPECT_FALSE(end->tNextToolProgress->gameObject()->activeSelf());
    // The claim button is done at 1.0 s, while the no-thanks button does not start until 2 s, so
    // this moment tells the two delays apart. The next wait brings the total to 2.55 s, past the
    // end of the second growth.
    AdvanceSeconds(1.05);
    EXPECT_FLOAT_EQ(Scale(end->ClaimBtn), 1.0f) << "grown in 0.5 s after 0.5 s";
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 0.0f);
    AdvanceSeconds(1.5);
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 1.0f) << "grown in 0.5 s after 2 s";
    EXPECT_LT(Scale(end->VideoBtn), 1.0f) << "the video icon pulses";
    EXPECT_TRUE(unlocks->offered.empty());
    // With no locked tool left to choose, the index stays at -1 instead of pointing at an unlocked
    // one.
    EXPECT_EQ(end->currentTool, -1);
}

// ---- interstitial and review ----

TEST(LevelEndRules, InterstitialsFollowTheThirdLevelAndEveryLevelFromTheFifth) {
    FirebaseRemoteParameters::ResetToDefaults();
    const bool expected[] = {false, false, true, false, true, true, true, true, true};
    // The method takes a zero-based index while the table is by level number, hence the
    // subtraction: index 2 is level 3, the first with an interstitial.
    for (int32_t number = 1; number <= 9; ++number)
        EXPECT_EQ(GameCompleteScreen::IsInterstitialLevel(number - 1), expected[number - 1])
            << "level " << number;

    // Level numbers at the ends of the 32-bit range are compared, never stepped past them.
    FirebaseRemoteParameters::FirstLevelAd = std::numeric_limits<int32_t>::min();
    FirebaseRemoteParameters::SecondLevelAd = std::numeric_limits<int32_t>::min();
    EXPECT_TRUE(GameCompleteScreen::IsInterstitialLevel(0)) << "every level from a number that low";
    FirebaseRemoteParameters::FirstLevelAd = std::numeric_limits<int32_t>::max();
    FirebaseRemoteParameters::SecondLevelAd = std::numeric_limits<int32_t>::max();
    // Index max - 2 is level max - 1, one short of the threshold, and index max - 1 is level max,
    // which meets it. For index max the level number itself would not fit in 32 bits, yet the
    // answer must still be true.
    EXPECT_FALSE(GameCompleteScreen::IsInterstitialLevel(std::numeric_limits<int32_t>::max() - 2));
    EXPECT_TRUE(GameCompleteScreen::IsInterstitialLevel(std::numeric_limits<int32_t>::max() - 1));
    EXPECT_TRUE(GameCompleteScreen::IsInterstitialLevel(std::numeric_limits<int32_t>::max()));
    // The parameters are static and outlive this test, so the extreme values have to be cleared
    // before another test reads them.
    FirebaseRemoteParameters::ResetToDefaults();
}

TEST_F(LevelEndTest, TheReviewPromptOpensAfterTheSixthLevelOnly) {
    std::vector<int32_t> reviewedAt;
    LoadWithScreens({Plain("Only")}, 0);
    // The UI manager's review prompt.
    world->BeginBuild();
    auto* review = With<ReviewScreen>("ReviewScreen");
    review->canvas = With<snip::Canvas>("ReviewCanvas");
    review->canvas->SetEnabled(false);
    ui->reviewScreen = review;
    world->EndBuild();
    PlayToVerdict();
    for (int32_t index = 0; index < 9; ++index) {
        // The index is written directly, so it can run past the single recipe loaded; the review
        // rule depends on the level index, not on how many clients exist.
        data->MyData.Client = index;
        end->GameComplete(200);
        if (review->canvas->enabled()) reviewedAt.push_back(index);
        // Closed after each pass, otherwise the prompt opened at index 5 would be counted again
        // for the later levels.
        review->canvas->SetEnabled(false);
    }
    EXPECT_EQ(reviewedAt, (std::vector<int32_t>{5}));
}

TEST_F(LevelEndTest, ADislikedLevelShowsTheOtherHandAFailLineAndTheFailXp) {
    world->Services().Set<ISalonRating>(std::make_shared<FakeRating>());  // 50 liked, 10 disliked
    LoadWithScreens({Plain("Only")}, 0);
    s.screens->liked = false;
    PlayToVerdict();
    end->GameComplete(120);
    EXPECT_FALSE(end->LikeHand->activeSelf());
    EXPECT_TRUE(end->DislikeHand->activeSelf());
    EXPECT_EQ(end->tSucessText->text, "Not my style.");
    // The 10 is the fake's figure for a disliked level; 50 here would mean that the verdict was
    // ignored.
    EXPECT_EQ(end->tXP->text, "+10 XP");
    const std::string likes = end->tLikes->text;
    // Guards the lines below: on a shorter text, size() - 6 would wrap round and substr would
    // throw, and with no digits in front stoi would throw. With them, stoi reads the number and
    // stops at the space.
    ASSERT_GT(likes.size(), 6u);
    EXPECT_EQ(likes.substr(likes.size() - 6), " Likes");
    EXPECT_LT(std::stoi(likes), 1000);
}

// ---- game over ----

TEST_F(LevelEndTest, AFailedLevelRestartsItsTaskKeepsTheLevelAndPaysNothing) {
    LoadWithScreens({Plain("First"), Plain("Second")}, 1);
    ASSERT_TRUE(RunUntil([this] { return client->State() == LevelState::Waiting && home->IsCanTap; }));
    home->BtnPlayNow();
    ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(s.manager->CurrentTool); }));
    snip::GameObject* tool = s.manager->CurrentTool->gameObject();
    int restarts = 0;
    // OnRestart belongs to the class while the handler refers to a local counter, so the
    // subscription is tied to this scope.
    snip::ScopedConnection<> heard = GameManager::OnRestart.Subscribe([&] { ++restarts; });

    ui->GameFail();
    EXPECT_TRUE(over->canvas->enabled());
    EXPECT_FALSE(gameplay->canvas->enabled());
    EXPECT_FALSE(tool->activeSelf());
    // Failing only hides the gameplay and the tool. The restart is announced by the button, and
    // exactly once.
    EXPECT_EQ(restarts, 0);

    over->BtnRestart();
    EXPECT_FALSE(over->canvas->enabled());
    EXPECT_TRUE(gameplay->canvas->enabled());
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(data->MyData.Client, 1);
    EXPECT_EQ(StoredLevelIndex(), 1);
    EXPECT_EQ(data->MyData.money, IdleCurrency(0));
    // The same client is still in the chair: a restart repeats the task and does not send the
    // client away.
    EXPECT_EQ(client->State(), LevelState::Working);
}

// ---- the salon as the game builds it ----

class SalonLevelEndTest : public GameTest {
  protected:
    // These statics belong to the process rather than to the world, so they are reset here to keep
    // one test's managers out of the next.
    void TearDown() override {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        GameTest::TearDown();
    }
    /// Taps the active button named `name` where a player would, through the input queue.
    bool Tap(const std::string& name) {
        for (snip::Button* b : world->FindObjectsOfType<snip::Button>()) {
            // Buttons of the same name that are inactive are passed over, and the first usable one
            // is tapped. The press and the release get a frame each, so the input queue sees them
            // as two separate steps. If nothing matches, the result is false and the caller's
            // assertion stops the test.
            if (b->gameObject()->name != name || !b->isActiveAndEnabled()) continue;
            const snip::Vector2 at = static_cast<snip::RectTransform*>(b->transform())->ScreenRect().center();
            Press(at);
            Tick();
            Release(at);
            Tick();
            return true;
        }
        return false;
    }
};

TEST_F(SalonLevelEndTest, AnAutoCompletedFirstLevelPaysTwoHundredAndTheNextClientComes) {
    content::InstallGame(*world);
    SaveData record = GameData::NewPlayerRecord();
    record.IsOnBoard = true;
    // The record is stored before the scene loads, so the game starts from it as it would from an
    // earlier session.
    SaveRecord(GameData().SAVE_KEY, record);
    ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance && GameManager::Instance->currentClient; }, 5.0));
    snip::Handle<Client> first = GameManager::Instance->currentClient;
    // The first level goes to the chair by itself.
    ASSERT_TRUE(RunUntil([&] { return first->State() == LevelState::Working; }, 30.0));
    UIManager* ui = UIManager::Instance.Get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->gameCompleteScreen) << "the level-complete screen joined the UI manager";
    // Progress is set to full whenever a tool is out, which finishes the tasks one after another.
    // The limit on world time ends the test if the client never leaves the Working state.
    while (first->State() == LevelState::Working) {
        ASSERT_NE(first->CurrentTaskDetails()->taskType, TaskType::Shampoo);
        if (GameManager::Instance->CurrentTool) ui->SetProgress(1.0f);
        Tick();
        ASSERT_LT(world->TimeSeconds(), 120.0);
    }
    ASSERT_TRUE(RunUntil([&] { return first->State() == LevelState::Verdict; }, 30.0));
    AdvanceSeconds(0.5);
    ASSERT_TRUE(Tap("ContinueBtn"));
    GameCompleteScreen* end = ui->gameCompleteScreen.Get();
    EXPECT_TRUE(end->canvas->IsShown());
    EXPECT_EQ(end->tMoney->text, "200");
    AdvanceSeconds(2.6);
    ASSERT_TRUE(Tap("NoThanksBtn"));
    // The live record, the label and the stored record are checked separately, since each could
    // miss the update on its own.
    EXPECT_EQ(DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money, IdleCurrency(200));
    EXPECT_EQ(ui->tMoney->text, "200");
    GameData stored;
    stored.LoadData();
    EXPECT_EQ(stored.MyData.Client, 1);
    // Tests for a client before comparing, since an empty handle also differs from the first
    // client and would end the wait too early.
    ASSERT_TRUE(RunUntil(
        [&] { return GameManager::Instance->currentClient && GameManager::Instance->currentClient != first; },
        20.0));
    EXPECT_FALSE(end->canvas->IsShown());
    // The second client waits at the reception for a tap on play.
    snip::Handle<Client> second = GameManager::Instance->currentClient;
    ASSERT_TRUE(
        RunUntil([&] { return second->State() == LevelState::Waiting && ui->mainScreen->IsCanTap; }, 30.0));
    EXPECT_TRUE(ui->mainScreen->canvas->IsShown());
    ASSERT_TRUE(Tap("PlayBtn"));
    EXPECT_EQ(second->State(), LevelState::GoingToChair);
}

}  // namespace
}  // namespace snipwell::test
