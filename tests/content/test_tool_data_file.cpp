// The tool variants' data file: the shipped one, and each mistake a designer can make in one,
// named by file and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <unistd.h>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/tool_data_file.h"
#include "content/tools/tool_templates.h"

namespace snipwell::content {
namespace {

// Reads the real tools.json from the content root, with that same root as the base for the
// pictures, and compares it with the tool templates. A card added to the file or to the templates
// alone fails here.
TEST(ToolDataFileTest, TheShippedFileGivesEveryToolWithALookFourCardsAndTheMeterLockedOnes) {
    const std::filesystem::path shipped = ContentRoot();
    // The last argument names record keys that are taken before the file is read; a variant using
    // one of them is refused, as the case with the progress record's key shows.
    const ToolDataFile read =
        ReadToolDataFile(shipped / "data" / "tools.json", "tools.json", shipped, {"SaveData"});
    std::set<std::string> names;
    for (const ToolSetRow& set : read.catalog.sets) {
        names.insert(set.ToolSetName);
        // ToolVariantCount is the number of cards the templates expect for that tool, so the two
        // sources have to agree tool by tool.
        EXPECT_EQ(static_cast<int>(set.variants.size()), ToolVariantCount(set.ToolSetName))
            << set.ToolSetName;
        EXPECT_GE(set.variants.size(), 4u) << set.ToolSetName;
    }
    // Every tool a level uses (the scissors serve none).
    EXPECT_EQ(names, (std::set<std::string>{"Trimmer", "Shampoo", "Water", "Razor", "Wax", "HairSpray",
                                            "Pimple", "Plucker"}));
    int coins = 0, videos = 0;
    // Locked variants fall in two groups by price: above zero counts as bought with coins, zero or
    // below as unlocked by video. Variants that start unlocked count in neither.
    for (const auto& [name, data] : read.variants)
        if (!data.DefaultData.IsUnlock) (data.unlockCash > 0 ? coins : videos) += 1;
    EXPECT_GT(coins, 0);
    EXPECT_GT(videos, 0);
    EXPECT_FALSE(read.catalog.meter.empty());
}

// Builds a small data folder of its own for each test, so a mistake can be tried without touching
// the shipped files. The process id in the folder's name keeps test processes running side by side
// apart.
class ToolDataMistakesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("snip-tools-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "pics");
        // Three letters stand in for the image, and the good case still passes with them, so the
        // reader's picture check does not depend on decodable content.
        std::ofstream(root / "pics" / "a.png") << "png";
        // This file has to exist: the case that points at it must fail for its extension and not
        // because the picture is missing.
        std::ofstream(root / "pics" / "b.jpg") << "jpg";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    /// A good file of one Wax set of four, changed by `change`; the error it gives, or "".
    std::string ErrorOf(const std::function<void(nlohmann::json&)>& change) {
        // The meter offers variant 2 of the set below, which starts locked. The meter cases change
        // this one entry.
        nlohmann::json file = {{"sets", nlohmann::json::array()},
                               {"meter", {{{"ToolSetName", "Wax"}, {"item", 2}}}}};
        nlohmann::json variants = nlohmann::json::array();
        // Gives keys Tool_Wax_0 to Tool_Wax_3 and prices 100, 100, -1, 100, with variant 0 alone
        // unlocked. That meets the rule that a set's first card starts open.
        for (int k = 0; k < 4; ++k)
            variants.push_back({{"SAVE_KEY", "Tool_Wax_" + std::to_string(k)},
                                {"ToolSprite", "pics/a.png"},
                                {"unlockCash", k == 2 ? -1 : 100},
                                {"DefaultData", {{"IsUnlock", k == 0}}}});
        file["sets"].push_back({{"ToolSetName", "Wax"}, {"variants", variants}});
        // Runs once the whole file is put together, so a case can alter the sets, a variant or the
        // meter.
        change(file);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the reader opens the file.
        std::ofstream(root / "tools.json") << file.dump();
        // A ContentError becomes its text; an exception of another type is not caught and fails
        // the test.
        try {
            // The second argument is the name that errors print, which is why the expected
            // messages show content/data/tools.json and not the temporary path.
            ReadToolDataFile(root / "tools.json", "content/data/tools.json", root, {"SaveData"});
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path root;
};

TEST_F(ToolDataMistakesTest, EachMistakeStopsTheStartNamingItsField) {
    // An empty error means the file must be accepted.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        std::string error;
    };
    // The reference in the return type matters: without it the lambda would return a copy, and the
    // change would never reach the file.
    auto variant = [](nlohmann::json& f, int k) -> nlohmann::json& { return f["sets"][0]["variants"][k]; };
    // The whole message is compared, so a reworded error or another order of checks shows up here.
    // Indexes count from 0: the set pushed a second time is sets[1], and item 4 of a set of four
    // is outside 0 to 3. That repeated set also repeats its keys, but the error expected is the
    // one about its name.
    const Case cases[] = {
        {"good", [](nlohmann::json&) {}, ""},
        {"a tool that does not exist", [](nlohmann::json& f) { f["sets"][0]["ToolSetName"] = "Comb"; },
         "content/data/tools.json: sets[0].ToolSetName: no tool is named \"Comb\""},
        {"a card too few", [](nlohmann::json& f) { f["sets"][0]["variants"].erase(3); },
         "content/data/tools.json: sets[0].variants: the Wax tool has 4 variants, one card each"},
        {"a set twice", [](nlohmann::json& f) { f["sets"].push_back(f["sets"][0]); },
         "content/data/tools.json: sets[1].ToolSetName: a tool set is listed once"},
        {"a key twice", [&](nlohmann::json& f) { variant(f, 3)["SAVE_KEY"] = "Tool_Wax_1"; },
         "content/data/tools.json: sets[0].variants[3].SAVE_KEY: the key \"Tool_Wax_1\" is already taken"},
        {"the progress record's key", [&](nlohmann::json& f) { variant(f, 1)["SAVE_KEY"] = "SaveData"; },
         "content/data/tools.json: sets[0].variants[1].SAVE_KEY: the key \"SaveData\" is already taken"},
        {"the selection's key", [&](nlohmann::json& f) { variant(f, 1)["SAVE_KEY"] = "Wax_item"; },
         "content/data/tools.json: sets[0].variants[1].SAVE_KEY: the key is a tool set's selection key"},
        {"no key", [&](nlohmann::json& f) { variant(f, 1)["SAVE_KEY"] = ""; },
         "content/data/tools.json: sets[0].variants[1].SAVE_KEY: the record needs a key"},
        {"a locked first card", [&](nlohmann::json& f) { variant(f, 0)["DefaultData"]["IsUnlock"] = false; },
         "content/data/tools.json: sets[0].variants[0].DefaultData.IsUnlock: the first variant of a set "
         "starts unlocked"},
        {"a missing picture", [&](nlohmann::json& f) { variant(f, 1)["ToolSprite"] = "pics/none.png"; },
         "content/data/tools.json: sets[0].variants[1].ToolSprite: no such picture in the data folder"},
        {"a picture out of the folder",
         [&](nlohmann::json& f) { variant(f, 1)["ToolSprite"] = "../pics/a.png"; },
         "content/data/tools.json: sets[0].variants[1].ToolSprite: a picture may not lead out of the data "
         "folder"},
        {"an absolute picture", [&](nlohmann::json& f) { variant(f, 1)["ToolSprite"] = "/etc/passwd"; },
         "content/data/tools.json: sets[0].variants[1].ToolSprite: a picture is a path inside the data "
         "folder"},
        {"not a PNG", [&](nlohmann::json& f) { variant(f, 1)["ToolSprite"] = "pics/b.jpg"; },
         "content/data/tools.json: sets[0].variants[1].ToolSprite: a picture is a .png file"},
        {"a price that is no whole number", [&](nlohmann::json& f) { variant(f, 1)["unlockCash"] = 9.5; },
         "content/data/tools.json: sets[0].variants[1].unlockCash: expected a whole number, found a number"},
        {"a misspelt field", [&](nlohmann::json& f) { variant(f, 1)["unlockCost"] = 5; },
         "content/data/tools.json: sets[0].variants[1].unlockCost: unknown field"},
        {"a meter tool that starts unlocked", [](nlohmann::json& f) { f["meter"][0]["item"] = 0; },
         "content/data/tools.json: meter[0].item: this variant starts unlocked, so the meter would never "
         "offer it"},
        {"a meter tool past the set", [](nlohmann::json& f) { f["meter"][0]["item"] = 4; },
         "content/data/tools.json: meter[0].item: expected a whole number from 0 to 3"},
        {"a meter tool twice", [](nlohmann::json& f) { f["meter"].push_back(f["meter"][0]); },
         "content/data/tools.json: meter[1]: the meter lists each variant once"},
        {"no sets", [](nlohmann::json& f) { f["sets"] = nlohmann::json::array(); },
         "content/data/tools.json: sets: needs at least one tool set"},
    };
    // ErrorOf rebuilds the good file for each case, so no mistake carries over into the next one,
    // and a failed comparison lets the remaining cases run.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.change), c.error) << c.what;
}

}  // namespace
}  // namespace snipwell::content
