// The training centre's data file: the shipped one reads, and each value a station would divide
// by, multiply with or count on is refused with the file and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/training/training_data_file.h"

namespace snipwell::content {
namespace {

namespace fs = std::filesystem;

// Parses the file anew at each call, so a caller can spoil the result without affecting the next
// one.
nlohmann::json Shipped() {
    std::ifstream in(ContentRoot() / "data" / "training.json");
    return nlohmann::json::parse(in);
}

// Sends the JSON through a temporary file, because the reader takes a path. Pictures are still
// looked up under the real content root, and errors carry the name "training.json" whatever the
// temporary file is called.
TrainingDesign Read(const nlohmann::json& j) {
    const fs::path file =
        fs::temp_directory_path() / ("snip-training-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, so the text is fully written before the reader opens
        // the file.
        std::ofstream out(file);
        out << j.dump();
    }
    // Removes the temporary file when the function ends, also when the reader throws, as it does
    // in the cases with bad values.
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove(p); }
    } remove{file};
    return ReadTrainingDataFile(file, "training.json", ContentRoot());
}

TEST(TrainingDataTest, TheShippedFileHasSevenKindsWithUsableValues) {
    const TrainingDesign d = Read(Shipped());
    // Stops the test if the count is wrong, since the scene gives meaning to the kinds by their
    // position, 0 to 6.
    ASSERT_EQ(d.items.size(), 7u);
    EXPECT_GE(d.economy.SpeedIncreaseRatio, 0.0f);
    // The upper bound is exclusive: the cases below expect a ratio of exactly 100 to be refused,
    // as well as -1.
    EXPECT_LT(d.economy.SpeedIncreaseRatio, 100.0f);
    // A new player therefore starts with the free first placement still to come.
    EXPECT_TRUE(d.economy.DefaultData.IsFirstUpdate);
    for (const ItemData& k : d.items) {
        SCOPED_TRACE(k.ItemName);
        EXPECT_GT(k.completeTime, 0.0f);
        EXPECT_FALSE(k.SAVE_KEY.empty());
        EXPECT_TRUE(fs::is_regular_file(ContentRoot() / k.ItemSprite.texture));
    }
}

TEST(TrainingDataTest, BadValuesStopTheStartNamingTheField) {
    struct Case {
        const char* field;
        std::function<void(nlohmann::json&)> spoil;
    };
    // Several cases sit right on a limit: a completeTime of 0, a speed ratio of 100, an earning of
    // 0. Erasing entry 6 leaves six kinds, and the error then names the list itself. The misspelt
    // completTime is an unknown field inside an otherwise complete record.
    const Case cases[] = {
        {"items[2].completeTime", [](nlohmann::json& j) { j["items"][2]["completeTime"] = 0; }},
        {"items[0].completeTime", [](nlohmann::json& j) { j["items"][0]["completeTime"] = -4; }},
        {"IdleGameData.SpeedIncreaseRatio",
         [](nlohmann::json& j) { j["IdleGameData"]["SpeedIncreaseRatio"] = 100; }},
        {"IdleGameData.SpeedIncreaseRatio",
         [](nlohmann::json& j) { j["IdleGameData"]["SpeedIncreaseRatio"] = -1; }},
        {"IdleGameData.EarningUpdateRatio",
         [](nlohmann::json& j) { j["IdleGameData"]["EarningUpdateRatio"] = "lots"; }},
        {"IdleGameData.DefaultData.Earning",
         [](nlohmann::json& j) { j["IdleGameData"]["DefaultData"]["Earning"] = 0; }},
        {"IdleGameData.DefaultData.Speed",
         [](nlohmann::json& j) { j["IdleGameData"]["DefaultData"]["Speed"] = -1; }},
        {"items[4].CurrentUnlockCost", [](nlohmann::json& j) { j["items"][4]["CurrentUnlockCost"] = -10; }},
        {"items[5].IncreaseRatio", [](nlohmann::json& j) { j["items"][5]["IncreaseRatio"] = -5; }},
        {"items[6].SAVE_KEY",
         [](nlohmann::json& j) { j["items"][6]["SAVE_KEY"] = j["items"][0]["SAVE_KEY"]; }},
        {"items[1].SAVE_KEY", [](nlohmann::json& j) { j["items"][1]["SAVE_KEY"] = "SaveData"; }},
        {"items[3].ItemSprite",
         [](nlohmann::json& j) { j["items"][3]["ItemSprite"] = "data/ui/training/none.png"; }},
        // A name the file system refuses to look up is a missing picture too, not a failed start.
        {"items[3].ItemSprite",
         [](nlohmann::json& j) { j["items"][3]["ItemSprite"] = "data/ui/training/" + std::string(5000, 'u') + ".png"; }},
        {"items[3].ItemSprite",
         [](nlohmann::json& j) { j["items"][3]["ItemSprite"] = "../content/data/ui/training/spa.png"; }},
        {"items[3].ItemSprite",
         [](nlohmann::json& j) { j["items"][3]["ItemSprite"] = (ContentRoot() / "data/ui/training/spa.png").string(); }},
        {"items", [](nlohmann::json& j) { j["items"].erase(6); }},
        {"items[0]", [](nlohmann::json& j) { j["items"][0]["completTime"] = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json j = Shipped();
        c.spoil(j);
        try {
            // Reaching the next line means the reader took the bad value, which is the failure.
            Read(j);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "training.json");
            // rfind from position 0 matches at the very start or not at all, so this asks whether
            // the field begins with the expected text. "items[0]" thus also accepts a longer path
            // such as "items[0].completTime".
            EXPECT_EQ(e.Field().rfind(c.field, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace snipwell::content
