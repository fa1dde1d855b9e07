// The home screen over a real level: what it shows at each level index, the first level starting
// by itself, the skip, the special client's video, the decoration prices and the training preload.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.h"
#include "game/main_screen.h"
#include "tests/game/feature_fakes.h"
#include "tests/game/screens_fixture.h"

namespace snipwell::test {
namespace {

// The number k goes into both the name and the request text, so a test can tell from either one
// which client stands at a level index. The special flag goes to the whole list, and n sets the
// index after which progress wraps back to Client0.
std::vector<ClientRecipe> Clients(int n, bool special = false) {
    std::vector<ClientRecipe> out;
    for (int k = 0; k < n; ++k) {
        ClientRecipe r;
        r.name = "Client" + std::to_string(k);
        r.special = special;
        r.taskText = "Request " + std::to_string(k);
        out.push_back(r);
    }
    return out;
}

class MainScreenTest : public ScreensTest {
  protected:
    /// Runs until the buttons accept taps (the decoration button has finished growing).
    void ToButtons() {
        // Waiting alone is not enough, since the client reaches that state before IsCanTap turns
        // true and taps are dropped in between. The client handle is tested first because it may
        // be empty while one client gives way to the next. A failed ASSERT here returns from this
        // helper but not from the calling test, which runs on.
        ASSERT_TRUE(
            RunUntil([this] { return client && client->State() == LevelState::Waiting && home->IsCanTap; }));
    }
};

// ---- what each level index shows ----

struct UnlockCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // nothing but letters, digits and underscores, as GoogleTest demands.
    const char* what;
    int32_t levelIndex;
    int32_t trainingHintSeen;  // "TT" before the level
    // Expected active flags of the home screen's objects, in the order in which the positional
    // initialisers below give them. A flag added in the middle shifts the later values of each
    // case without a compile error.
    bool bubble, tools, decorate, decorHint, training, trainingHint, startsByItself;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; without it a failing
// case would be printed as raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.what;
}

// ScreensTest already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface. TestWithParam would bring that base in a second time.
class MainScreenUnlockTest : public MainScreenTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MainScreenUnlockTest, ButtonsAndHintsComeStepByStep) {
    const UnlockCase c = GetParam();
    // The hint record must be in place before the level loads, because the screen decides about
    // the training hint while it shows its buttons.
    snip::PlayerPrefs::SetInt("TT", c.trainingHintSeen);
    LoadWithScreens(Clients(5), c.levelIndex);
    ASSERT_TRUE(RunUntil([this] { return client->State() != LevelState::Arriving; }));
    ASSERT_EQ(s.screens->Count("ShowTaskPopup"), 1);
    EXPECT_EQ(home->tDetails->text, "Request " + std::to_string(c.levelIndex));
    // Both branches end in the same checks below, but they reach them differently: the first level
    // is caught shortly after it starts itself, the others once their buttons have fully grown.
    if (c.startsByItself) {
        // The first level needs no tap: the client is on the way to the chair at once.
        Tick(8);
        // Ruling out Waiting is enough here. How far the client has come after eight frames does
        // not matter to this test.
        EXPECT_NE(client->State(), LevelState::Waiting);
        EXPECT_FALSE(home->canvas->enabled());
        EXPECT_TRUE(home->GameLight->activeSelf());
    } else {
        EXPECT_TRUE(home->canvas->enabled());
        ToButtons();
        EXPECT_FLOAT_EQ(Scale(home->StartBtnGO), 1.0f);
        EXPECT_EQ(client->State(), LevelState::Waiting);
    }
    // activeSelf reads the object's own flag, so these checks also hold for the first level, where
    // the home canvas is already off.
    EXPECT_EQ(home->BubbleSpeech->gameObject()->activeSelf(), c.bubble);
    EXPECT_EQ(home->ToolBtn->activeSelf(), c.tools);
    EXPECT_EQ(home->DecorateBtnGO->activeSelf(), c.decorate);
    EXPECT_EQ(home->DT0->activeSelf(), c.decorHint);
    EXPECT_EQ(home->TrainingBtn->activeSelf(), c.training);
    EXPECT_EQ(home->TrainingTut0->activeSelf(), c.trainingHint);
    // Showing the training button marks its hint as seen. At index 3 a stored 0 becomes 1 and a
    // stored 1 stays 1, while at index 2 the button is missing and the 0 stays 0.
    EXPECT_EQ(snip::PlayerPrefs::GetInt("TT", 0), c.training ? 1 : c.trainingHintSeen);
}

// The last two cases share level index 3 and differ in the stored "TT": with 0 the hint shows
// beside the button, with 1 the button comes alone. The decoration hint is expected at index 2 and
// is gone again at index 3.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, MainScreenUnlockTest,
    ::testing::Values(
        UnlockCase{"FirstLevelStartsByItself", 0, 0, false, false, false, false, false, false, true},
        UnlockCase{"SecondAddsTheToolsButton", 1, 0, true, true, false, false, false, false, false},
        UnlockCase{"ThirdAddsDecorationAndItsHint", 2, 0, true, true, true, true, false, false, false},
        UnlockCase{"FourthAddsTrainingAndItsHint", 3, 0, true, true, true, false, true, true, false},
        UnlockCase{"TheTrainingHintShowsOnce", 3, 1, true, true, true, false, true, false, false}),
    [](const ::testing::TestParamInfo<UnlockCase>& p) { return std::string(p.param.what); });

TEST_F(MainScreenTest, EarlyTapsAreIgnoredAndPlaySendsTheClientToTheChair) {
    LoadWithScreens(Clients(3), 1);
    // Waits for the state alone and leaves out IsCanTap, unlike ToButtons, so that the first tap
    // falls into the gap where the client waits but the buttons are still growing.
    ASSERT_TRUE(RunUntil([this] { return client->State() == LevelState::Waiting; }));
    Tick(8);  // the popup has shown its buttons, which are still growing
    home->BtnPlayNow();
    EXPECT_EQ(client->State(), LevelState::Waiting);
    EXPECT_TRUE(home->canvas->enabled());
    ToButtons();
    // The same call as before, now after IsCanTap. The contrast shows that the growing buttons,
    // and not some other condition, held back the first tap.
    home->BtnPlayNow();
    EXPECT_FALSE(home->canvas->enabled());
    EXPECT_TRUE(home->GameLight->activeSelf());
    EXPECT_EQ(client->State(), LevelState::GoingToChair);
}

// ---- the features behind the home screen ----

struct HandCase {
    const char* what;
    int32_t levelIndex;
    // Whether the service is registered, and what it would answer if asked. The two are separate
    // so that a case can have an upgrade on offer with nobody installed to report it.
    bool decorationsInstalled, upgradeAvailable;
    bool trainingInstalled;
    int32_t balance;
    bool decorHand, trainingHand;
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.what;
}

class MainScreenHandTest : public MainScreenTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(MainScreenHandTest, HandsPointAtWhatTheDecorationsAndTheTrainingCentreOffer) {
    const HandCase c = GetParam();
    snip::PlayerPrefs::SetInt("TT", 1);  // the training hint would hide both hands
    // Created even for the cases that do not install it, so that its counter can be read
    // afterwards and must then still be 0.
    auto decor = std::make_shared<FakeDecorations>();
    decor->upgradeAvailable = c.upgradeAvailable;
    if (c.decorationsInstalled) world->Services().Set<IDecorations>(decor);
    if (c.trainingInstalled) world->Services().Set<ITrainingCentre>(std::make_shared<FakeTrainingCentre>());
    LoadWithScreens(Clients(9), c.levelIndex);
    // The balance is set after the level has loaded but before the buttons come, since the
    // training hand depends on it: two of the cases differ in nothing but 100 against 99.
    data->MyData.money = IdleCurrency(c.balance);
    ToButtons();
    // One check is expected at each level with decorations installed, the odd one included. The
    // level number therefore decides whether the hand shows, not whether the service is asked.
    EXPECT_EQ(decor->checks, c.decorationsInstalled ? 1 : 0) << "asked once, when the buttons come";
    EXPECT_EQ(home->HandOnDecorBtn->activeSelf(), c.decorHand);
    EXPECT_EQ(home->SparkleDecPS->isPlaying(), c.decorHand) << "the sparkles go with the decoration hand";
    EXPECT_EQ(home->HandOnTrainingBtn->activeSelf(), c.trainingHand);
}

// The decoration hand needs an even index above two, so 4 shows it and 5 does not. Index 7 is the
// eighth level and so a fourth one for the training hand. There a balance of 100 is just enough
// and 99 is one short, which pins the comparison as inclusive. Nine clients keep index 7 inside
// the list.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, MainScreenHandTest,
    ::testing::Values(
        HandCase{"AnUpgradeOnAnEvenLevelAboveTwo", 4, true, true, false, 0, true, false},
        HandCase{"NoUpgrade", 4, true, false, false, 0, false, false},
        HandCase{"AnOddLevel", 5, true, true, false, 0, false, false},
        HandCase{"NoDecorationsInstalled", 4, false, true, false, 0, false, false},
        HandCase{"AffordableTrainingOnEveryFourthLevel", 7, false, false, true, 100, false, true},
        HandCase{"TooLittleMoneyForTraining", 7, false, false, true, 99, false, false},
        HandCase{"NoTrainingCentreInstalled", 7, false, false, false, 1000, false, false}),
    [](const ::testing::TestParamInfo<HandCase>& p) { return std::string(p.param.what); });

TEST_F(MainScreenTest, DecorateOpensTheDecorationsAndTellsTheirSubscribersToolsOpenTheToolsScreen) {
    auto decor = std::make_shared<FakeDecorations>();
    auto unlocks = std::make_shared<FakeToolUnlocks>();
    world->Services().Set<IDecorations>(decor);
    world->Services().Set<IToolUnlocks>(unlocks);
    std::vector<bool> heard;
    // Declared after heard, so it is destroyed before it: the callback holds a reference to that
    // vector. The event is a static member of MainScreen and does not belong to one screen object,
    // which makes ending the subscription with the test matter.
    snip::ScopedConnection<bool> view =
        MainScreen::OnDecorBtn.Subscribe([&](bool open) { heard.push_back(open); });
    LoadWithScreens(Clients(4), 3);
    ToButtons();
    home->BtnTools();
    EXPECT_EQ(unlocks->toolsScreens, 1);
    home->BtnDecorate();
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(decor->opened, 1);
    EXPECT_FALSE(home->canvas->enabled());
}

// ---- the skip ----

TEST_F(MainScreenTest, SkippingTheLastClientWrapsToTheFirstWithoutMoney) {
    // Index 2 is the last of three clients, so the skip steps to 3, which is past the end, and
    // must come out as 0.
    LoadWithScreens(Clients(3, true), 2);
    ToButtons();
    EXPECT_TRUE(home->SpecialClientBadge->gameObject()->activeSelf());
    home->btnSkipLevel();
    EXPECT_FALSE(home->canvas->enabled());
    EXPECT_FALSE(home->SpecialClientBadge->gameObject()->activeSelf());
    EXPECT_EQ(data->MyData.Client, 0);
    // A second GameData object loads from the stored preferences and does not share the live
    // record. It can read 0 here if the skip itself has saved, since nothing else in this test
    // does.
    GameData fresh;
    fresh.LoadData();
    EXPECT_EQ(fresh.MyData.Client, 0) << "saved at once";
    EXPECT_EQ(client->State(), LevelState::Leaving);
    ToNextClient();
    // A position of 0 makes this a prefix check, so text added after the recipe's name on the
    // spawned object does no harm.
    EXPECT_EQ(client->gameObject()->name.find("Client0"), 0u);
    // Nothing was earned before the skip, so any payment for it would show as a balance other than
    // zero.
    EXPECT_EQ(data->MyData.money, IdleCurrency(0));
}

// ---- the special client ----

TEST_F(MainScreenTest, ASpecialClientPlaysOnlyAfterTheVideoAndADeclinedOneBringsTheButtonsBack) {
    LoadWithScreens(Clients(3, true), 1);
    ToButtons();
    EXPECT_FLOAT_EQ(Scale(home->StartBtnGO), 0.0f) << "no plain play for a special client";
    // The special buttons come later than the plain ones. The wait is long enough for both to
    // finish growing, so their scale can be compared with exactly 1.
    AdvanceSeconds(2.6);
    EXPECT_FLOAT_EQ(Scale(home->SpecialCleintBtnGO), 1.0f);
    EXPECT_FLOAT_EQ(Scale(home->SpecialSkinBtn), 1.0f);

    // No video is ready here: nothing happens and the client keeps waiting.
    home->btnPlaySpecialClient();
    EXPECT_EQ(client->State(), LevelState::Waiting);

    // Both buttons are shrunk by hand first. Without this they would still have scale 1 from
    // before, and the checks after the declined video would pass even if OnReward did nothing.
    home->SpecialCleintBtnGO->transform()->SetLocalScale({0, 0, 0});
    home->SpecialSkinBtn->transform()->SetLocalScale({0, 0, 0});
    // The outcome of the video is passed in directly, so the test needs no video to be ready.
    // False must leave the client waiting, with the offer open for another try.
    home->OnReward(false);
    EXPECT_FLOAT_EQ(Scale(home->SpecialCleintBtnGO), 1.0f);
    EXPECT_FLOAT_EQ(Scale(home->SpecialSkinBtn), 1.0f);
    EXPECT_EQ(client->State(), LevelState::Waiting);

    // The same client can still be played after a declined video, so one refusal does not use up
    // the offer.
    home->OnReward(true);
    EXPECT_FLOAT_EQ(Scale(home->SpecialCleintBtnGO), 0.0f);
    EXPECT_FALSE(home->SpecialClientBadge->gameObject()->activeSelf());
    EXPECT_EQ(client->State(), LevelState::GoingToChair);
}

// ---- decoration prices ----

struct PriceCase {
    const char* what;
    std::string remote;
    std::vector<std::vector<int32_t>> expected;
    // Whether a log line names the setting. A case with this set still expects the usable prices
    // from the same text to be applied.
    bool warns;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.what;
}

// Parsing prices needs no world or scene, so this suite stands on the plain parameter fixture. The
// log capture is a member and is built anew for each case, so a warning from one case cannot
// satisfy another.
class DecorPriceTest : public ::testing::TestWithParam<PriceCase> {
  protected:
    snip::LogCapture log;
};

TEST_P(DecorPriceTest, RemoteGroupsFillThePriceLists) {
    const PriceCase c = GetParam();
    // The six starting prices are all different and none occurs in the remote texts, so a kept
    // value can be told from a written one by its number.
    std::vector<std::vector<int32_t>> lists = {{1, 2, 3}, {4, 5, 6}};
    // The function writes through these pointers into the elements of lists, so lists must not
    // grow or be reassigned between here and the comparison.
    std::vector<std::vector<int32_t>*> targets = {&lists[0], &lists[1]};
    ApplyDecorItemsCost(c.remote, targets);
    EXPECT_EQ(lists, c.expected);
    EXPECT_EQ(log.Contains("Decor_Items_Cost"), c.warns);
}

// Groups are matched by position and not by name: "a" and "b" fill the first and second list. A
// price is replaced on its own, so "Chair,100" turns {1, 2, 3} into {100, 2, 3}, "lots" leaves the
// 2 in place and "1.5" leaves the 4. A fourth number such as 600 has no slot and is dropped with a
// warning.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, DecorPriceTest,
    ::testing::Values(
        PriceCase{"TwoGroupsSetAllSix",
                  "Chair,100,200,-1 Sofa,300,400,500",
                  {{100, 200, -1}, {300, 400, 500}},
                  false},
        PriceCase{"RunsOfBlanksSeparateOnce", "  a,7,8,9   b,10,11,12 ", {{7, 8, 9}, {10, 11, 12}}, false},
        PriceCase{"AMissingGroupKeepsTheDesign", "Chair,100,200,300", {{100, 200, 300}, {4, 5, 6}}, true},
        PriceCase{"AShortGroupKeepsTheRest",
                  "Chair,100 Sofa,300,400,500,600",
                  {{100, 2, 3}, {300, 400, 500}},
                  true},
        PriceCase{"ANonNumberIsIgnored",
                  "Chair,100,lots,300 Sofa,1.5,400,500",
                  {{100, 2, 300}, {4, 400, 500}},
                  true},
        PriceCase{"EmptyChangesNothing", "", {{1, 2, 3}, {4, 5, 6}}, false}),
    [](const ::testing::TestParamInfo<PriceCase>& p) { return std::string(p.param.what); });

TEST_F(MainScreenTest, TheScreenAppliesTheRemotePricesWhenCreatedAndPreloadsTheTrainingCentre) {
    // The order of these names matters, as the remote groups are dealt out by position. Both
    // decorations start with the same 10, 20, 30, which neither group contains.
    for (const char* name : {"Chair", "Sofa"}) {
        auto d = std::make_shared<DecorData>();
        d->decorName = name;
        d->BuyCost = {10, 20, 30};
        decorations.push_back(d);
    }
    // Has to be set before the level loads, because the prices are applied when the screen is
    // created.
    FirebaseRemoteParameters::Decor_Items_Cost = "Chair,100,200,300 Sofa,400,500,600";
    LoadWithScreens(Clients(2), 1);
    EXPECT_EQ(decorations[0]->BuyCost, (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(decorations[1]->BuyCost, (std::vector<int32_t>{400, 500, 600}));
    // The screen also keeps the remote text split into its groups, as strings.
    EXPECT_EQ(home->DecorItemsCost, (std::vector<std::string>{"Chair,100,200,300", "Sofa,400,500,600"}));

    // The operation is copied out of the screen because the screen is gone by the time its end is
    // checked.
    const snip::AsyncOperation training = home->trainingScene;
    ASSERT_TRUE(training.IsValid());
    AdvanceSeconds(2.0);
    EXPECT_FLOAT_EQ(training.progress(), 0.9f) << "loaded, held until the button";
    EXPECT_FALSE(training.isDone());
    // The button releases the held scene. The two frames after it give the switch time to happen,
    // after which the home handle tests false because its object no longer exists.
    home->BtnTraining();
    Tick(2);
    EXPECT_TRUE(training.isDone());
    EXPECT_FALSE(home) << "the salon gave way to the training centre";
}

}  // namespace
}  // namespace snipwell::test
