// The aprons: the record fitted to the content's aprons, the half-star offer and how it moves on,
// winning an apron, and the first client of a run wearing the saved apron.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/skinned_mesh_renderer.h"
#include "tests/game/client_fixture.h"
#include "tests/progression/rating_fixture.h"

namespace snipwell::test {
namespace {

// ---- the record and the content ----

struct FitCase {
    // One saved apron record read against the content's apron list. `what` doubles as the
    // generated test's name, so it may hold only letters, digits and underscores and must differ
    // between cases.
    const char* what;
    int aprons;
    // The unlock list of a new game. An empty one would make TestAprons unlock apron 0 alone.
    std::vector<bool> defaults;
    const char* stored;  // "" for a new game
    // The apron expected to be worn after loading. It also indexes the materials, so it must lie
    // from 0 to `aprons` - 1.
    int32_t worn;
    std::vector<bool> unlocked;  // of the content's aprons
    bool warns;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name for the
    // parameter.
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }
};

class ApronRecordTest : public GameTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ApronRecordTest, TheSavedListIsFittedToTheContentsAprons) {
    const FitCase& c = GetParam();
    ApronData d = TestAprons(c.aprons, c.defaults);
    // An empty `stored` writes no key at all, so LoadData meets a store without a record, as in a
    // new game.
    if (*c.stored) snip::PlayerPrefs::SetString(kApronKey, c.stored);
    d.LoadData();
    EXPECT_EQ(d.MyData.currentApron, c.worn);
    std::vector<bool> unlocked;
    // Asking IsUnlocked for each index below Count compares only the content's aprons. With five
    // saved entries and three aprons, three flags are compared.
    for (int i = 0; i < d.Count(); ++i) unlocked.push_back(d.IsUnlocked(i));
    EXPECT_EQ(unlocked, c.unlocked);
    EXPECT_EQ(d.CurrentMaterial(), d.materials[static_cast<size_t>(c.worn)]);
    EXPECT_EQ(log.Contains(snip::LogLevel::Warning, "wears apron"), c.warns);
}

// The negative case also has a short list: two saved entries for four aprons, so aprons 2 and 3
// take their state from the defaults.
INSTANTIATE_TEST_SUITE_P(
    Aprons, ApronRecordTest,
    ::testing::Values(FitCase{"NewGame",
                              6,
                              {true, false, false, false, false, true},
                              "",
                              0,
                              {true, false, false, false, false, true},
                              false},
                      // An update brought two more aprons: the four known keep their state, the new ones
                      // start as in a new game (the last one free).
                      FitCase{"ContentGrewFromFourToSix",
                              6,
                              {true, false, false, false, false, true},
                              R"({"currentApron":3,"ApronUnlock":[true,false,false,true]})",
                              3,
                              {true, false, false, true, false, true},
                              false},
                      FitCase{"ExtraEntriesAreIgnored",
                              3,
                              {true, false, false},
                              R"({"currentApron":1,"ApronUnlock":[true,true,false,true,true]})",
                              1,
                              {true, true, false},
                              false},
                      FitCase{"AWornApronPastTheListIsTheLast",
                              4,
                              {true, false, false, false},
                              R"({"currentApron":9,"ApronUnlock":[true,true,true,true]})",
                              3,
                              {true, true, true, true},
                              true},
                      FitCase{"ANegativeWornApronIsTheFirst",
                              4,
                              {true, false, false, false},
                              R"({"currentApron":-2,"ApronUnlock":[true,false]})",
                              0,
                              {true, false, false, false},
                              true}),
    [](const auto& p) { return std::string(p.param.what); });

// ---- the offer ----

class ApronOfferTest : public RatingTest {
  protected:
    /// The sprite the open offer shows, as the apron's index.
    int Offered() const {
        // TestAprons names the sprites "ApronPicture" plus the index, so "ApronPicture3" gives 3.
        // An image without a named sprite gives -1, which matches no apron.
        const std::string name = aprons->ApronImage->sprite.name;
        return name.empty() ? -1 : std::stoi(name.substr(std::string("ApronPicture").size()));
    }
};

TEST_F(ApronOfferTest, DecliningMovesTheOfferOnAndWrapsToTheFirstLockedApron) {
    // Replaces the six aprons defined in SetUp, and has to come before Build creates the screens
    // that use them.
    UseAprons(TestAprons(5, {true, true, false, false, false}));
    Build();
    std::vector<int> offers;
    for (int k = 0; k < 4; ++k) {
        aprons->ShowApron();
        EXPECT_TRUE(Shown(aprons->canvas));
        offers.push_back(Offered());
        AdvanceSeconds(2.05);
        ASSERT_TRUE(Shown(aprons->NoThanksBtn)) << "no thanks after 2 s";
        aprons->BtnNoThanks();
        EXPECT_FALSE(Shown(aprons->canvas));
    }
    // Aprons 0 and 1 are unlocked, so the offers run through 2, 3 and 4. The fourth round passes
    // the end of the list and comes back to 2, still locked because declining unlocks nothing.
    EXPECT_EQ(offers, (std::vector<int>{2, 3, 4, 2}));
    EXPECT_EQ(aprons->currentAp, 0) << "declining changes nothing worn";
}

TEST_F(ApronOfferTest, AWonApronIsWornFromNowOnAndSavedAtOnce) {
    UseAprons(TestAprons(5, {true, true, false, false, false}));
    Build();
    aprons->ShowApron();
    ASSERT_EQ(Offered(), 2);
    // A refused reward leaves the offer open for another try. No Thanks is expected at once here,
    // without the two seconds the declining test lets pass.
    aprons->OnReward(false);
    EXPECT_TRUE(Shown(aprons->ClaimBtn));
    EXPECT_TRUE(Shown(aprons->NoThanksBtn));
    EXPECT_FALSE(aprons->Data->IsUnlocked(2)) << "an unwatched video unlocks nothing";

    aprons->OnReward(true);
    // The repeated answer comes when the next offer is already apron 3. If it counted, apron 3
    // would be unlocked as well and the saved list below would have four true entries.
    aprons->OnReward(true);
    EXPECT_FALSE(Shown(aprons->ClaimBtn));
    EXPECT_FALSE(Shown(aprons->NoThanksBtn));
    EXPECT_EQ(aprons->currentAp, 2);
    EXPECT_EQ(aprons->nextAp, 3) << "the next offer, as Apron_RV reports it";
    EXPECT_EQ(aprons->CurrentApronMaterial(), aprons->Data->materials[2]);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "already answered"));
    AdvanceSeconds(1.05);
    EXPECT_FALSE(Shown(aprons->canvas));

    RestartProcess();
    // This asset's own defaults wear apron 0 and lock apron 2, so finding 2 worn and unlocked
    // after loading shows that the values came from the store.
    ApronData stored = TestAprons(5, {true, true, false, false, false});
    stored.LoadData();
    EXPECT_EQ(stored.MyData.currentApron, 2);
    EXPECT_EQ(stored.MyData.ApronUnlock, (std::vector<bool>{true, true, true, false, false}))
        << "one apron per offer, however many answers the video gave";
}

// The canvas starts disabled in Build, so it must still be hidden after ShowApron finds no locked
// apron to offer.
TEST_F(ApronOfferTest, WithEveryApronUnlockedAHalfStarOpensNothing) {
    UseAprons(TestAprons(3, {true, true, true}));
    Build();
    EXPECT_FALSE(aprons->IsApronAvailable());
    aprons->ShowApron();
    EXPECT_FALSE(Shown(aprons->canvas));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, "Apron Ava:False"));
}

// ---- the client ----

class ApronClientTest : public ClientTest {};

TEST_F(ApronClientTest, TheFirstClientOfARunWearsTheSavedApron) {
    ApronData aprons = TestAprons(4);
    // The factory hands out copies of this one asset, so the materials compared at the end come
    // from the same list. Calling TestAprons inside it would create new materials each time.
    DataAssets::Define<ApronData>(ApronData::kAssetName, [aprons] { return aprons; });
    // Apron 2 is saved as worn while a new game wears 0, so a client dressed from the defaults
    // would fail the comparison.
    SaveRecord(kApronKey, Wearing(2, {true, false, true, false}));
    // The offer is made with the scene, before the game manager brings the first client.
    world->BeginBuild();
    snip::GameObject* offer = world->CreateGameObject("ApronUnlockCanvas");
    // The screen gets no canvas, image or buttons, since no offer is opened in this test.
    offer->AddComponent<ApronUnlockScreen>();
    world->EndBuild();
    ClientRecipe face;
    face.name = "Face client";
    Load({face});
    const auto* cape = client->Apron->gameObject()->GetComponent<snip::SkinnedMeshRenderer>();
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->sharedMaterial(), aprons.materials[2]);
}

}  // namespace
}  // namespace snipwell::test
