// The decorations' data file: the shipped file reads into one data asset per decoration, and each
// kind of mistake stops the start naming the file and the field.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <unistd.h>

#include "content/content_reader.h"
#include "content/decorations_file.h"

namespace snipwell::content {
namespace {

// Both the good read and the spoiled copies start from the real game data, so editing
// decorations.json can change the results here.
std::filesystem::path ShippedFile() {
    return std::filesystem::path(SNIPWELL_SOURCE_CONTENT_DIR) / "data" / "decorations.json";
}

TEST(DecorationsFileTest, TheShippedFileHasSixDecorationsOfThreeLevels) {
    const DecorationLayout layout = ReadDecorationsFile(ShippedFile(), "decorations.json");
    // The sizes are asserted, not just expected, because the loop indexes assets by the placement
    // count.
    ASSERT_EQ(layout.placements.size(), 6u);
    ASSERT_EQ(layout.assets.size(), 6u);
    std::set<std::string> models;
    for (size_t i = 0; i < layout.placements.size(); ++i) {
        models.insert(layout.placements[i].model);
        EXPECT_EQ(layout.placements[i].levels, 3);
        // Three levels are joined by two paid steps, 0 to 1 and 1 to 2, hence two prices.
        EXPECT_EQ(layout.assets[i].BuyCost.size(), 2u) << layout.assets[i].decorName;
        EXPECT_EQ(layout.assets[i].MyData.Level, layout.assets[i].DefaultData.Level);
    }
    // Six placements giving six distinct names also shows that no model is used twice.
    EXPECT_EQ(models, (std::set<std::string>{"sofa", "desk", "plant", "lamp", "chair", "mirror"}));
    EXPECT_EQ(layout.assets[0].decorName, "Sofa") << "the sofa leads the price order";
}

// One mistake: spoil edits the parsed JSON, field is the exact path expected in the error, and why
// is a fragment of its message. The what text becomes part of the test name, so it must be unique
// and hold just letters and digits.
struct BadFile {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    std::string field;
    std::string why;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.what;
}

class DecorationsFileErrorTest : public ::testing::TestWithParam<BadFile> {
  protected:
    void TearDown() override { std::filesystem::remove(file); }
    // The process id keeps test processes running in parallel from overwriting each other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("snip-decor-" + std::to_string(::getpid()) + ".json");
};

TEST_P(DecorationsFileErrorTest, NamesTheField) {
    const BadFile c = GetParam();
    std::ifstream in(ShippedFile());
    nlohmann::json j = nlohmann::json::parse(in);
    c.spoil(j);
    // The temporary stream closes at the end of this statement, so the JSON is fully written
    // before the reader opens it.
    std::ofstream(file) << j.dump(2);
    try {
        // The label differs from the temporary path, which shows that errors carry the label.
        ReadDecorationsFile(file, "content/data/decorations.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "content/data/decorations.json");
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
}

// Indexes follow the order of the shipped file, so reordering it breaks these cases. The error
// sits where the rule is found broken, not always where the edit was: TwoMirrors changes entry 3,
// but entry 5, the later mirror, is reported. NoSofa names the whole list, since no single entry
// is at fault.
INSTANTIATE_TEST_SUITE_P(
    Decor, DecorationsFileErrorTest,
    ::testing::Values(
        BadFile{"APriceMissing", [](nlohmann::json& j) { j["decorations"][1]["BuyCost"] = {600}; },
                "decorations[1].BuyCost", "one price per step: 2 for 3 level models"},
        BadFile{"AFreeMoneyStep", [](nlohmann::json& j) { j["decorations"][2]["BuyCost"][0] = 0; },
                "decorations[2].BuyCost[0]", "below 0 for a video step"},
        BadFile{"AnUnknownModel", [](nlohmann::json& j) { j["decorations"][3]["model"] = "throne"; },
                "decorations[3].model", "unknown value \"throne\""},
        BadFile{"NoSofa", [](nlohmann::json& j) { j["decorations"][0]["decorName"] = "Couch"; }, "decorations",
                "one decoration is named \"Sofa\""},
        BadFile{"ASharedKey", [](nlohmann::json& j) { j["decorations"][4]["SAVE_KEY"] = "Decor_Sofa"; },
                "decorations[4].SAVE_KEY", "distinct"},
        BadFile{"AFlatCollider",
                [](nlohmann::json& j) { j["decorations"][5]["collider"]["size"] = {1.0, 0.0, 1.0}; },
                "decorations[5].collider.size", "above 0"},
        BadFile{"ADefaultPastTheModels", [](nlohmann::json& j) { j["decorations"][0]["DefaultLevel"] = 3; },
                "decorations[0].DefaultLevel", "from 0 to 2"},
        BadFile{"TwoMirrors", [](nlohmann::json& j) { j["decorations"][3]["group"] = "Mirror"; },
                "decorations[5].group", "only one decoration is the mirror"},
        BadFile{"AMisspeltField", [](nlohmann::json& j) { j["decorations"][0]["BuyCosts"] = {1, 2}; },
                "decorations[0].BuyCosts", "unknown field"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace snipwell::content
