/*
 * Checks how SavingSystem keeps a record as a JSON file in the data folder, and what loading does
 * when that file is missing, damaged or unreadable. The tests save a record or plant a text, load
 * it, and compare the returned record, the files in the folder and the log. The path is worked out
 * from the data folder at the time of the call, so building another TempDataFolder redirects
 * saving and loading alike. Text that holds no record is moved aside, while a file holding null
 * and a path that cannot be read stay where they are.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/storage/saving_system.h"
#include "tests/engine/storage/temp_data_folder.h"

namespace Qorvel::CMP {

// The built-in values, 421 and two vendors, tell a new record from a loaded one in the tests
// below. The saved file lists the fields in the order given to SNIP_JSON_FIELDS, and its name
// comes from kTypeName.
struct TCData {
    static constexpr std::string_view kTypeName = "Qorvel::CMP::TCData";
    int32_t cmpId = 421;
    std::vector<std::string> vendors{"Qorvel", "Adjust"};
    bool IsAlreadyAsked = false;
    SNIP_JSON_FIELDS(TCData, cmpId, vendors, IsAlreadyAsked)
};

}  // namespace Qorvel::CMP

namespace snip::test {
namespace {

using Qorvel::CMP::TCData;
using Store = SavingSystem<TCData>;

// Gives an empty string when the file cannot be opened, so a test that cares whether the file is
// there checks that separately.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held before, which lets a test spoil a record that was just saved.
void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class SavingSystemTest : public ::testing::Test {
protected:
    TempDataFolder folder;
    LogCapture log;
};

TEST(SavingSystemName, FileNameIsTheFullTypeNameWithDots) {
    const std::pair<const char*, const char*> cases[] = {{"Qorvel::CMP::TCData", "Qorvel.CMP.TCData"},
                                                         {"TCData", "TCData"},
                                                         {"A.B", "A.B"},
                                                         {"a::b::c::D", "a.b.c.D"}};
    for (const auto& [type, file] : cases) EXPECT_EQ(saving_detail::FileNameOf(type), file);
    EXPECT_EQ(Store::fileName(), "Qorvel.CMP.TCData");
}

// `other` becomes the current data folder while `folder` still exists, so a path remembered from
// the first call would fail the second check.
TEST_F(SavingSystemTest, SavePathFollowsTheDataFolder) {
    EXPECT_EQ(Store::savePath(), folder.File("Qorvel.CMP.TCData"));
    TempDataFolder other;
    EXPECT_EQ(Store::savePath(), other.File("Qorvel.CMP.TCData"));
}

TEST_F(SavingSystemTest, SavedRecordIsIndentedTextAndLoadsBack) {
    TCData r;
    r.cmpId = 5;
    r.vendors = {"Meta"};
    r.IsAlreadyAsked = true;
    ASSERT_TRUE(Store::SaveJsonData(r));
    std::string text = ReadText(Store::savePath());
    // Compared as a whole, so a change in indentation, field order or line ends fails here.
    EXPECT_EQ(text,
              "{\n  \"cmpId\": 5,\n  \"vendors\": [\n    \"Meta\"\n  ],\n  \"IsAlreadyAsked\": true\n}");
    EXPECT_TRUE(folder.Matching("Qorvel.CMP.TCData.tmp").empty()) << "no temporary file is left behind";

    TCData back = Store::LoadJsonData();
    EXPECT_EQ(back.cmpId, 5);
    EXPECT_EQ(back.vendors, (std::vector<std::string>{"Meta"})) << "the built-in list is replaced";
    EXPECT_TRUE(back.IsAlreadyAsked);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loaded: " + text));
}

TEST_F(SavingSystemTest, NoFileOrNullGivesANewRecord) {
    TCData fresh = Store::LoadJsonData();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "No save data to load"));
    EXPECT_EQ(fresh.vendors.size(), 2u);

    WriteText(Store::savePath(), "null");
    TCData fromNull = Store::LoadJsonData();
    EXPECT_EQ(fromNull.cmpId, 421);
    EXPECT_EQ(fromNull.vendors.size(), 2u);
    EXPECT_EQ(ReadText(Store::savePath()), "null") << "a null file is a valid empty save, left alone";
    EXPECT_TRUE(folder.Matching("Qorvel.CMP.TCData.damaged").empty());
}

TEST_F(SavingSystemTest, FileThatHoldsNoRecordIsKeptAside) {
    // In order: nothing at all, an object cut short, no JSON, two valid JSON values that are not
    // objects, a number far beyond int32 and double, and 200000 nested arrays, which could exhaust
    // the stack of a recursive parser without a depth limit.
    const std::string contents[] = {"",
                                    "{\"cmpId\": 5,",
                                    "garbage",
                                    "[1, 2]",
                                    "\"text\"",
                                    "{\"cmpId\": 1e400}",
                                    std::string(200000, '[') + std::string(200000, ']')};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.substr(0, 40));
        // Takes over as the data folder for this round, so savePath() points into it and the
        // counts of files kept aside start from zero.
        TempDataFolder local;
        log.Clear();
        WriteText(Store::savePath(), content);

        TCData r = Store::LoadJsonData();
        EXPECT_EQ(r.cmpId, 421);
        // The damaged file is moved, not copied, which leaves the path free for the next save.
        EXPECT_FALSE(std::filesystem::exists(Store::savePath()));
        std::vector<std::string> aside = local.Matching("Qorvel.CMP.TCData.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].size(), std::string("Qorvel.CMP.TCData.damaged-20261222T231500").size())
            << aside[0];
        EXPECT_EQ(ReadText(local.File(aside[0])), content) << "the damaged text is kept byte for byte";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside as " + aside[0])) << log.Text();

        // The next save starts a new file; the one kept aside stays as it was.
        ASSERT_TRUE(Store::SaveJsonData(r));
        // Spoils the file just saved, normally within the same second as the first damage, so the
        // time stamp alone cannot keep the two names apart.
        WriteText(Store::savePath(), "{broken again");
        Store::LoadJsonData();
        EXPECT_EQ(local.Matching("Qorvel.CMP.TCData.damaged-").size(), 2u)
            << "a second damage gets its own name";
        EXPECT_EQ(ReadText(local.File(aside[0])), content);
    }
}

// Saving writes a temporary file first and replaces the real one after that succeeds. The
// directory blocks the first step, so the record with cmpId 1 must still be there, byte for byte.
TEST_F(SavingSystemTest, FailedSaveKeepsThePreviousFile) {
    TCData r;
    r.cmpId = 1;
    ASSERT_TRUE(Store::SaveJsonData(r));
    std::string before = ReadText(Store::savePath());
    // A folder where the temporary file goes makes the write fail, even for root.
    std::filesystem::create_directory(folder.File("Qorvel.CMP.TCData.tmp"));
    r.cmpId = 2;
    EXPECT_FALSE(Store::SaveJsonData(r));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the previous file is kept"));
    EXPECT_EQ(ReadText(Store::savePath()), before);
}

// A directory at the save path exists but cannot be read as a file. That says nothing about the
// record's text, so loading logs an error and returns a new record.
TEST_F(SavingSystemTest, UnreadablePathIsNotTakenForDamage) {
    std::filesystem::create_directory(Store::savePath());
    TCData r = Store::LoadJsonData();
    EXPECT_EQ(r.cmpId, 421);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot read")) << log.Text();
    EXPECT_TRUE(std::filesystem::is_directory(Store::savePath())) << "what cannot be read is not moved";
    EXPECT_TRUE(folder.Matching("Qorvel.CMP.TCData.damaged").empty());
}

TEST_F(SavingSystemTest, DamagedFileIsNamedByTheWorldsWallClock) {
    World world;
    // The load call is given no world, yet it must take its stamp from this clock, so `world` has
    // to outlive the call. A fixed time lets the full name be compared: the stamp is the UTC time
    // without dashes, colons and the final Z.
    world.GetSystem<WallClock>().SetNow(*ParseUtc("2027-01-01T10:00:00Z").time);
    WriteText(Store::savePath(), "garbage");
    Store::LoadJsonData();
    EXPECT_EQ(folder.Matching("Qorvel.CMP.TCData.damaged-"),
              std::vector<std::string>{"Qorvel.CMP.TCData.damaged-20270101T100000"});
}

}  // namespace
}  // namespace snip::test
