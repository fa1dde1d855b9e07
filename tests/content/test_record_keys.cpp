// The start reads the designer's files one after another; a record of a later file under a key an
// earlier one already keeps a record under would overwrite that record with every save (a tool's
// lock state over the salon rating, a station's price over a tool's). Each such key stops the
// start naming the later file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/game_content.h"
#include "engine/scene/resources.h"
#include "tests/game/game_fixture.h"

namespace snipwell::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RecordKeysTest : public snipwell::test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        copy = fs::temp_directory_path() / ("snip-record-keys-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(SNIPWELL_SOURCE_CONTENT_DIR, copy, fs::copy_options::recursive);
        SetContentRoot(copy);
    }
    void TearDown() override {
        SetContentRoot({});
        snip::Resources::Reset();
        fs::remove_all(copy);
        GameTest::TearDown();
    }

    json Read(const std::string& name) const {
        std::ifstream in(copy / "data" / name);
        return json::parse(in);
    }
    void Write(const std::string& name, const json& j) const {
        std::ofstream(copy / "data" / name) << j.dump(2);
    }

    fs::path copy;
};

TEST_F(RecordKeysTest, ARecordUnderAKeyAnEarlierFileTookStopsTheStart) {
    const json rating = Read("rating.json");
    const json tools = Read("tools.json");
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> spoil;
    };
    const Case cases[] = {
        {"a tool variant under the rating's key", "tools.json",
         [&](json& j) { j["sets"][0]["variants"][1]["SAVE_KEY"] = rating["SalonRating"]["SAVE_KEY"]; }},
        {"a tool variant under the aprons' key", "tools.json",
         [&](json& j) { j["sets"][1]["variants"][2]["SAVE_KEY"] = rating["Aprons"]["SAVE_KEY"]; }},
        {"a station under a decoration's key", "training.json",
         [](json& j) { j["items"][2]["SAVE_KEY"] = "Decor_Sofa"; }},
        {"a station under a tool variant's key", "training.json",
         [&](json& j) { j["items"][4]["SAVE_KEY"] = tools["sets"][0]["variants"][0]["SAVE_KEY"]; }},
        {"the economy under the rating's key", "training.json",
         [&](json& j) { j["IdleGameData"]["SAVE_KEY"] = rating["SalonRating"]["SAVE_KEY"]; }},
        {"a station under a tool set's selection key", "training.json",
         [&](json& j) {
             j["items"][0]["SAVE_KEY"] = tools["sets"][0]["ToolSetName"].get<std::string>() + "_item";
         }},
    };
    // The copy as it is starts.
    ASSERT_NO_THROW(InstallGame(*world));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStatics();
        snip::Resources::Reset();
        const json shipped = Read(c.file);
        json spoiled = shipped;
        c.spoil(spoiled);
        Write(c.file, spoiled);
        try {
            InstallGame(*world);
            ADD_FAILURE() << "the start went on";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), std::string("content/data/") + c.file) << e.what();
            EXPECT_NE(e.Field().find("SAVE_KEY"), std::string::npos) << e.what();
        }
        Write(c.file, shipped);
    }
}

}  // namespace
}  // namespace snipwell::content
