/*
 * Checks that player progress survives the trip from a live record to JSON text in the preferences
 * and back. IdleCurrency and SaveData are first turned into text and read again by JsonUtility
 * alone, with the exact text compared. The later tests go through LoadData and SaveData of an
 * asset, use RestartProcess to drop the live objects and see what was really stored, and feed in
 * incomplete or damaged text. The last test leaves storage aside and looks at how DataAssets
 * shares one asset object by type and name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/save_data.h"
#include "idle/idle_currency.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::JsonUtility;
using snip::PlayerPrefs;

// A feature record with a list, as the tool and apron records have.
struct SaveListRecord {
    // Zero here against 1 in ListData's defaults is deliberate: a loaded Level of 0 means a zeroed
    // record was read into, while 1 means the defaults were taken.
    int32_t Level = 0;
    std::vector<int32_t> Unlocked;
    // The order of this list is the order of the members in the stored text, which the tests
    // compare as whole strings.
    SNIP_JSON_FIELDS(SaveListRecord, Level, Unlocked)
};

struct ListData : DataAsset<SaveListRecord> {
    // Fills in the key and the defaults as a designed asset would carry them. The key is the name
    // under which the record lies in PlayerPrefs.
    ListData() {
        SAVE_KEY = "ListData";
        DefaultData.Level = 1;
        DefaultData.Unlocked = {1, 0, 0};
    }
};

TEST(IdleCurrencyJsonTest, WritesBothFieldsAndReadsBackAsStored) {
    struct Case {
        IdleCurrency value;
        const char* text;
    };
    // Canonical, small, display and extreme forms: none may be normalised on the way back.
    const Case cases[] = {
        {IdleCurrency(0.5, 7), R"({"Value":0.5,"Exp":7})"},
        {IdleCurrency(5.5, -2), R"({"Value":5.5,"Exp":-2})"},
        {IdleCurrency(123.45, 6), R"({"Value":123.45,"Exp":6})"},
        {IdleCurrency(1000.0, 0), R"({"Value":1000.0,"Exp":0})"},
        {IdleCurrency(), R"({"Value":0.0,"Exp":0})"},
        {IdleCurrency(0.1234567890123457, 2147483647), R"({"Value":0.1234567890123457,"Exp":2147483647})"},
    };
    // Both directions start from the literal text, so an error in writing cannot be cancelled out
    // by a matching one in reading. The last case has sixteen digits and the largest int32_t,
    // which would show a value squeezed through a float or an exponent changed on the way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonUtility::ToJson(c.value), c.text);
        auto back = JsonUtility::FromJson<IdleCurrency>(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(back->Equals(c.value)) << back->Value << "e" << back->Exp;
    }
}

TEST(SaveDataJsonTest, StoredTextIsCompactInFieldOrder) {
    SaveData record;
    record.money = IdleCurrency(0.1234567890123, 12);
    record.Sound = true;
    record.Music = false;
    record.Haptic = true;
    // The switches hold different values, so two of them written under each other's names would
    // show in the text.
    record.Client = 46;
    record.IsOnBoard = true;
    const std::string text = JsonUtility::ToJson(record);
    EXPECT_EQ(text, R"({"money":{"Value":0.1234567890123,"Exp":12},"Sound":true,"Music":false,"Haptic":true,)"
                    R"("Client":46,"IsOnBoard":true})");

    auto back = JsonUtility::FromJson<SaveData>(text);
    ASSERT_TRUE(back.has_value());
    // Comparing the text written again covers each field at once, money included, and needs no
    // equality operator on SaveData.
    EXPECT_EQ(JsonUtility::ToJson(*back), text);
}

class SaveRecordTest : public GameTest {
  protected:
    // The name the last "kept aside" warning gives for the copy.
    std::string LastBackupKey() const {
        // Group 1 is the key between the quotes. The pattern is tied to the wording of the
        // warning, so changing that message breaks the tests that look up the copy.
        static const std::regex copy(R"re(a copy is under "([^"]+)")re");
        std::string found;
        for (const snip::LogLine& line : log.Lines()) {
            std::smatch m;
            // The loop does not stop at the first match, so the latest warning wins. With no match
            // the name stays empty, which callers must rule out before using it as a key.
            if (std::regex_search(line.text, m, copy)) found = m[1];
        }
        return found;
    }
};

TEST_F(SaveRecordTest, FirstRunCopiesTheDefaultsAndPlayNeverChangesThem) {
    ListData asset;
    asset.LoadData();
    EXPECT_EQ(asset.MyData.Level, 1);
    EXPECT_EQ(asset.MyData.Unlocked, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_FALSE(PlayerPrefs::HasKey("ListData")) << "loading alone writes nothing";

    // A plain number, an element in place and the length of the list are all changed, so a list
    // shared between MyData and DefaultData would be noticed below.
    asset.MyData.Level = 4;
    asset.MyData.Unlocked[1] = 1;
    asset.MyData.Unlocked.push_back(1);
    EXPECT_EQ(asset.DefaultData.Level, 1);
    EXPECT_EQ(asset.DefaultData.Unlocked, (std::vector<int32_t>{1, 0, 0}));

    asset.SaveData();
    // The default [1,0,0] has its second entry set, giving [1,1,0], and one appended, giving
    // [1,1,0,1].
    EXPECT_EQ(PlayerPrefs::GetString("ListData"), R"({"Level":4,"Unlocked":[1,1,0,1]})");

    // The next run reads the saved record, not the defaults.
    RestartProcess();
    ListData later;
    later.LoadData();
    EXPECT_EQ(later.MyData.Level, 4);
    EXPECT_EQ(later.MyData.Unlocked, (std::vector<int32_t>{1, 1, 0, 1}));
}

TEST_F(SaveRecordTest, ProgressRecordWithoutAKeyLoadsItAsZeroNotAsTheDefault) {
    GameData data;
    // The test means something only while the default is true: the false read further down then
    // cannot have come from the defaults.
    ASSERT_TRUE(data.DefaultData.Haptic);
    PlayerPrefs::SetString(data.SAVE_KEY,
                           R"({"money":{"Value":0.25,"Exp":3},"Sound":true,"Music":true,"Client":2,)"
                           R"("IsOnBoard":true,"Unknown":[1,2]})");
    // Haptic is missing from the text and Unknown is a member the record does not have. Neither
    // may count as damage or disturb the members around it.
    data.LoadData();
    EXPECT_FALSE(data.MyData.Haptic);
    EXPECT_TRUE(data.MyData.Sound);
    EXPECT_EQ(data.MyData.Client, 2);
    EXPECT_TRUE(data.MyData.money.Equals(IdleCurrency(0.25, 3)));
    EXPECT_FALSE(log.Contains(snip::LogLevel::Warning, "damaged")) << "a missing key is no damage";
}

TEST_F(SaveRecordTest, GameDataFirstRunAndLaterRun) {
    // Takes the asset from the registry, as the game's components do, where the tests above build
    // their own object.
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    data->LoadData();
    EXPECT_TRUE(data->MyData.Sound && data->MyData.Music && data->MyData.Haptic);
    EXPECT_FALSE(data->MyData.IsOnBoard);
    EXPECT_EQ(data->MyData.Client, 0);

    data->MyData.IsOnBoard = true;
    data->MyData.Client = 5;
    data->MyData.money = IdleCurrency(0.75, 4);
    data->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("SaveData"),
              R"({"money":{"Value":0.75,"Exp":4},"Sound":true,"Music":true,"Haptic":true,"Client":5,)"
              R"("IsOnBoard":true})");
    EXPECT_FALSE(data->DefaultData.IsOnBoard);

    RestartProcess();
    // The asset is asked for again after the restart, as a new run would do, because the earlier
    // pointer belongs to the run that ended.
    auto next = DataAssets::Get<GameData>(GameData::kAssetName);
    next->LoadData();
    EXPECT_TRUE(next->MyData.IsOnBoard);
    EXPECT_EQ(next->MyData.Client, 5);
}

TEST_F(SaveRecordTest, UnreadableTextIsKeptAsideOnceThenDefaultsAreUsed) {
    // The short texts are cut off, of the wrong kind, blank, or followed by an extra brace. 1e400
    // is valid JSON but lies beyond the range of a double, which ends near 1.8e308. The last one
    // nests 200000 brackets, deep enough to exhaust the stack of a parser that recurses without a
    // limit.
    const std::string damaged[] = {
        "{\"Level\":4,", "[1,2]", "null", "   ", "\"Level\"", "{\"Level\":4}}",
        // A range error of the JSON library, which once ended the game.
        "{\"Level\":4,\"Unlocked\":[1e400]}",
        "{\"Unlocked\":" + std::string(200000, '[') + std::string(200000, ']') + "}"};
    for (const std::string& text : damaged) {
        // Cut to 40 characters because the last text is about 400000 long and would flood a
        // failure message.
        SCOPED_TRACE(text.substr(0, 40));
        // The log is emptied for each text, so the backup key found below belongs to this round
        // and not to an earlier one.
        log.Clear();
        PlayerPrefs::SetString("ListData", text);
        ListData asset;
        asset.LoadData();
        EXPECT_EQ(asset.MyData.Level, 1);
        EXPECT_EQ(asset.MyData.Unlocked, asset.DefaultData.Unlocked);

        const std::string backup = LastBackupKey();
        ASSERT_FALSE(backup.empty()) << log.Text();
        // The copy must match byte for byte, so that nothing of the player's text is lost even
        // though the game could not read it.
        EXPECT_EQ(PlayerPrefs::GetString(backup), text);
        EXPECT_EQ(PlayerPrefs::GetString("ListData"), R"({"Level":1,"Unlocked":[1,0,0]})");

        // The damage is met once: the next load reads the defaults written in its place.
        log.Clear();
        ListData again;
        again.LoadData();
        EXPECT_EQ(again.MyData.Level, 1);
        EXPECT_FALSE(log.Contains("damaged"));
    }
}

TEST_F(SaveRecordTest, MemberOfTheWrongKindIsKeptAsideAndTheRestIsRead) {
    const std::string text = R"({"Level":"four","Unlocked":[1,1]})";
    PlayerPrefs::SetString("ListData", text);
    ListData asset;
    asset.LoadData();
    // This text parses as a whole, so the defaults do not step in: the bad member falls back to 0
    // and not to the default 1, while the good list beside it is still read.
    EXPECT_EQ(asset.MyData.Level, 0) << "read as the JSON utility reads it, from a zeroed record";
    EXPECT_EQ(asset.MyData.Unlocked, (std::vector<int32_t>{1, 1}));
    const std::string backup = LastBackupKey();
    ASSERT_FALSE(backup.empty()) << log.Text();
    EXPECT_EQ(PlayerPrefs::GetString(backup), text);
    EXPECT_EQ(PlayerPrefs::GetString("ListData"), text) << "the text stays until the game saves";
}

TEST_F(SaveRecordTest, AssetWithoutKeyNeitherReadsNorWrites) {
    ListData asset;
    asset.SAVE_KEY.clear();
    // A record is placed under the very key the asset now has. If loading read it, Level would be
    // 9; if saving wrote, the 3 would replace it.
    PlayerPrefs::SetString("", R"({"Level":9})");
    asset.LoadData();
    EXPECT_EQ(asset.MyData.Level, 1);
    asset.MyData.Level = 3;
    asset.SaveData();
    EXPECT_EQ(PlayerPrefs::GetString(""), R"({"Level":9})");
    // One message comes from the load and one from the save.
    EXPECT_EQ(log.Count("empty SAVE_KEY"), 2);
}

TEST_F(SaveRecordTest, DataAssetsAreSharedForTheWholeProcess) {
    // The function describes how the designer set the asset up. Its values differ from GameData's
    // own, so the checks below can tell a defined asset from an undefined one.
    DataAssets::Define<GameData>(GameData::kAssetName, [] {
        GameData d;
        d.SAVE_KEY = "Progress";
        d.SucessTexts = {"Nice!"};
        return d;
    });
    auto first = DataAssets::Get<GameData>(GameData::kAssetName);
    first->MyData.money = IdleCurrency(0.5, 3);
    // Another scene's component asks for the same asset and sees the same live record.
    auto second = DataAssets::Get<GameData>(GameData::kAssetName);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(second->MyData.money.Equals(IdleCurrency(0.5, 3)));
    EXPECT_EQ(second->SAVE_KEY, "Progress");

    // Reset puts the designer's values back into the same object.
    DataAssets::Reset();
    // The address must not change over a reset, because whoever already holds the pointer would
    // otherwise go on using a detached record.
    EXPECT_EQ(DataAssets::Get<GameData>(GameData::kAssetName).get(), first.get());
    EXPECT_TRUE(first->MyData.money.Equals(IdleCurrency()));
    EXPECT_EQ(first->SucessTexts, std::vector<std::string>{"Nice!"});

    // Assets of one type are told apart by name; an undefined one has the type's own values.
    auto other = DataAssets::Get<GameData>("Other");
    // "Other" was never defined, so it gets the key built into GameData and not "Progress".
    EXPECT_NE(other.get(), first.get());
    EXPECT_EQ(other->SAVE_KEY, "SaveData");
}

}  // namespace
}  // namespace snipwell::test
