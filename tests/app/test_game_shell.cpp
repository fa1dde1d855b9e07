// The game shell end to end: the real executable, started as a player would start it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/desktop/image.h"
#include "tests/support/game_run.h"

namespace {

using snip::test::HasCommand;
using snip::test::Shell;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class GameShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snip-shell-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The players of these runs are outside the consent countries, so the game starts at once.
        for (const char* data : {"a", "b", "data"}) {
            std::filesystem::create_directories(dir / data);
            std::ofstream(dir / data / "services.json") << R"({"region": {"device_region": "US"}})";
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    const std::string game = SNIPWELL_EXECUTABLE;
};

// Same flags, same run: the dump of two bot runs from fresh data folders is identical, and the
// bot got past the onboarding to the first client.
TEST_F(GameShellTest, HeadlessBotRunsAreIdentical) {
    for (const char* name : {"a", "b"}) {
        std::string cmd = game + " --headless --bot --seed 5 --seconds 14 --data-dir " + (dir / name).string() +
                          " --dump-state " + (dir / (std::string(name) + ".json")).string();
        std::string out = Shell(cmd);
        ASSERT_NE(out.find("bot: tapped SureBtn"), std::string::npos) << out;
    }
    std::string a = ReadFile(dir / "a.json"), b = ReadFile(dir / "b.json");
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"onboarding_done\": true"), std::string::npos) << a;
    EXPECT_NE(a.find("\"template\": \"Boy_Trim\""), std::string::npos) << a;
}

// A later run resumes: the record of the first run makes the second skip the onboarding and load
// the client of the saved level one second after the salon starts.
TEST_F(GameShellTest, LaterRunSkipsTheOnboarding) {
    const std::string data = (dir / "data").string();
    Shell(game + " --headless --bot --seconds 14 --data-dir " + data);
    Shell(game + " --headless --seconds 12 --quiet --data-dir " + data + " --dump-state " + (dir / "s.json").string());
    std::string s = ReadFile(dir / "s.json");
    EXPECT_NE(s.find("\"template\": \"Boy_Trim\""), std::string::npos) << s;
    EXPECT_EQ(s.find("OnBoardCanvas"), std::string::npos) << "no onboarding on a later run\n" << s;
    // The first level needs no tap: the client is already being worked on.
    EXPECT_NE(s.find("GameplayCanvas"), std::string::npos) << s;
}

// A remote template given to the runner reorders the levels: "3, 1,2" plays client 3 first.
TEST_F(GameShellTest, RemoteLevelSequenceChoosesTheFirstClient) {
    std::ofstream(dir / "template.json") << R"({"Level_Sequence": "3, 1,2"})";
    Shell(game + " --headless --bot --seconds 14 --data-dir " + (dir / "data").string() + " --remote-template " +
          (dir / "template.json").string() + " --dump-state " + (dir / "s.json").string());
    std::string s = ReadFile(dir / "s.json");
    EXPECT_NE(s.find("\"template\": \"Man_Beard\""), std::string::npos) << s;
}

// Bad designer data stops the start with the file and the field named, and status 2.
TEST_F(GameShellTest, BrokenContentNamesFileAndField) {
    std::filesystem::copy(SNIPWELL_SOURCE_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    std::string clients = ReadFile(dir / "content/data/clients.json");
    clients.replace(clients.find("\"Shampoo\"]"), 10, "\"Shampooo\"]");
    std::ofstream(dir / "content/data/clients.json") << clients;
    std::string out = Shell("SNIPWELL_CONTENT_DIR=" + (dir / "content").string() + " " + game +
                          " --headless --frames 2 --data-dir " + (dir / "data").string() + "; echo status=$?");
    EXPECT_NE(out.find("content/data/clients.json: clients[1].tasks[0]: unknown value \"Shampooo\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("status=2"), std::string::npos) << out;
}

// The window renders the salon: a screenshot of the onboarding frame has the window's size and
// a real picture in it (many colours, the onboarding button's coral among them).
TEST_F(GameShellTest, DesktopRendersTheSalon) {
    const std::string png = (dir / "shot.png").string();
    std::string out = Shell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 " + game +
                          " --frames 700 --quiet --screenshot " + png + " --data-dir " + (dir / "data").string());
    snip::desktop::Image image = snip::desktop::LoadImageFile(png);
    ASSERT_EQ(image.width, 720) << out;
    ASSERT_EQ(image.height, 1280) << out;
    std::set<uint32_t> colours;
    bool coral = false;
    for (int i = 0; i < image.width * image.height; i += 7) {
        const uint8_t* p = &image.rgba[static_cast<size_t>(i) * 4];
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        if (std::abs(p[0] - 245) < 12 && std::abs(p[1] - 107) < 14 && std::abs(p[2] - 115) < 14) coral = true;
    }
    EXPECT_GT(colours.size(), 40u) << "the picture is nearly blank";
    EXPECT_TRUE(coral) << "the onboarding button is not drawn";
}

// A real click in a real window: under its own X server, xdotool clicks the onboarding button
// and the first client comes in.
TEST_F(GameShellTest, ClickInTheWindowReachesTheOnboardingButton) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    // The button's centre, logical (540, 730), in the 720 x 1280 window (no bars at this size).
    const int x = 360, y = static_cast<int>((1920.0f - 730.0f) * 720.0f / 1080.0f);
    std::string out = Shell("timeout 120 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_CLICK_SESSION "' '" + game +
                          "' '" + (dir / "data").string() + "' " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_NE(out.find("session: client arrived"), std::string::npos) << out;
}

// A new player's first level in a real window, by mouse alone: "Let's go!", then press on the
// hair, hold until the tool starts, drag it over the head side by side (turning the client with
// the slider), press Next once it shows, tap to continue, claim, and the next client comes in.
TEST_F(GameShellTest, MousePlaysTheFirstLevelToTheNextClient) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("import"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick's import";
    std::string out = Shell("timeout 360 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_FIRST_LEVEL_SESSION "' '" +
                            game + "' '" + (dir / "data").string() + "'");
    for (const char* step : {"session: pressed Let's go", "session: worked side 0", "session: tapped to continue",
                             "session: claimed", "session: the next client came"})
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    // The level was paid and the level index moved on: the progress line of the first level.
    EXPECT_NE(out.find("level=1 client=Boy_Trim verdict="), std::string::npos) << out;
}

// The video's card in a real window: the bot taps the special client's video button, and a real
// click on the card's close button ends the video before its countdown, so no reward comes.
TEST_F(GameShellTest, ClickOnTheAdCardsCloseButtonClosesTheVideo) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("sqlite3"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and sqlite3";
    // A later run saved at level index 7, the first special client.
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(dir / "save.sql") << R"(CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), value);
INSERT INTO prefs VALUES('SaveData', 'string',
  '{"money":{"Value":500.0,"Exp":0},"Sound":true,"Music":true,"Haptic":true,"Client":7,"IsOnBoard":true}');
)";
    Shell("sqlite3 '" + (data / "prefs.sqlite3").string() + "' < '" + (dir / "save.sql").string() + "'");
    // The centre of the card's close button (AdOverlay::CloseButton), logical (540, 600), in the
    // 720 x 1280 window.
    const int x = 360, y = static_cast<int>((1920.0f - 600.0f) * 720.0f / 1080.0f);
    std::string out = Shell("timeout 120 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_AD_SESSION "' '" + game +
                          "' '" + data.string() + "' " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_NE(out.find("session: the video closed"), std::string::npos) << out;
    EXPECT_EQ(out.find("Reward : VideoRewarded"), std::string::npos) << "closed early: no reward\n" << out;
}

// Decorating by mouse in a real window, on a first visit: Decorate opens the view, a click on the
// sofa's price tag buys its next look (the first-time hint asks for it), and after the swipe hint
// Continue leads back to the home screen.
TEST_F(GameShellTest, DecorateByMouseBuysTheSofa) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("sqlite3"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and sqlite3";
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(dir / "save.sql") << R"(CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), value);
INSERT INTO prefs VALUES('SaveData', 'string',
  '{"money":{"Value":5000.0,"Exp":0},"Sound":true,"Music":true,"Haptic":true,"Client":5,"IsOnBoard":true}');
)";
    Shell("sqlite3 '" + (data / "prefs.sqlite3").string() + "' < '" + (dir / "save.sql").string() + "'");
    // Logical points (origin bottom left) in the 720 x 1280 window: Decorate (172, 576), the
    // sofa's tag in the view's first sight (484, 950), Continue (540, 221).
    auto at = [](float x, float y) {
        return std::to_string(static_cast<int>(x * 720.0f / 1080.0f)) + " " +
               std::to_string(static_cast<int>((1920.0f - y) * 720.0f / 1080.0f));
    };
    std::string out = Shell("timeout 200 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_DECOR_SESSION "' '" +
                            game + "' '" + data.string() + "' " + at(172, 576) + " " + at(484, 950) + " " +
                            at(540, 221));
    EXPECT_NE(out.find("session: the decoration view opened"), std::string::npos) << out;
    EXPECT_NE(out.find("session: the sofa was bought"), std::string::npos) << out;
    EXPECT_NE(out.find("session: back at the home screen"), std::string::npos) << out;
    EXPECT_NE(out.find("meta=decor item=Sofa level=1 price=300 balance=4700"), std::string::npos) << out;
}

// The gate demonstration by mouse in a real window: through the settings with personalised ads
// off, the game starts behind the gate, the rate-us view opens and five stars submit the store
// link, which the URL opener records and, in the game, never hands to a shell.
TEST_F(GameShellTest, GateAndRateUsViewWorkByMouse) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout"))
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    const std::filesystem::path data = dir / "data";
    std::string out =
        Shell("timeout 150 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_GDPR_CLICK_SESSION "' '" +
              game + "' '" + data.string() + "'");
    EXPECT_NE(out.find("session: game started"), std::string::npos) << out;
    EXPECT_NE(out.find("session: store link recorded"), std::string::npos) << out;
    const std::string opened = ReadFile(data / "opened_urls.jsonl");
    EXPECT_NE(opened.find("\"url\":\"https://play.google.com/store/apps/details?id=com.tavrik.snipwell\""),
              std::string::npos)
        << opened;
    EXPECT_EQ(opened.find("\"launched\":true"), std::string::npos) << opened;
}

// The tools screen by mouse in a real window: from the home screen of a later level, the Tools
// button, a coin card and Back; the purchase is reported and saved.
TEST_F(GameShellTest, ToolsWorkByMouseFromTheHomeScreen) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("sqlite3"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and sqlite3";
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(dir / "save.sql") << R"(CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), value);
INSERT INTO prefs VALUES('SaveData', 'string',
  '{"money":{"Value":500.0,"Exp":0},"Sound":true,"Music":true,"Haptic":true,"Client":5,"IsOnBoard":true}');
)";
    Shell("sqlite3 '" + (data / "prefs.sqlite3").string() + "' < '" + (dir / "save.sql").string() + "'");
    std::string out = Shell("timeout 150 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_TOOLS_CLICK_SESSION "' '" +
                            game + "' '" + data.string() + "'");
    EXPECT_NE(out.find("session: bought"), std::string::npos) << out;
    EXPECT_NE(out.find("meta=tool buy set=Shampoo item=1 price=100 balance=400"), std::string::npos) << out;
    const std::string stored = Shell("sqlite3 '" + (data / "prefs.sqlite3").string() +
                                     "' \"select value from prefs where key = 'Tool_Shampoo_1'\"");
    EXPECT_EQ(stored, "{\"IsUnlock\":true}\n");
}

// A first start in Germany by mouse in a real window: the consent screens (customise, all
// purposes, AppLovin, confirm), then in the salon the settings' Privacy button with an e-mail
// typed and sent, the preferences, the partners and accept. The record keeps what was chosen;
// the address is in no file of the data folder.
TEST_F(GameShellTest, ConsentScreensAndPrivacySettingsWorkByMouse) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("sqlite3"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and sqlite3";
    const std::filesystem::path data = dir / "consent";
    std::string out =
        Shell("timeout 200 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_CONSENT_CLICK_SESSION "' '" + game +
              "' '" + data.string() + "'");
    EXPECT_NE(out.find("session: consent screens done"), std::string::npos) << out;
    EXPECT_NE(out.find("session: e-mail sent"), std::string::npos) << out;
    EXPECT_NE(out.find("session: privacy settings done"), std::string::npos) << out;
    EXPECT_EQ(out.find("me@example.com"), std::string::npos) << "the address is never logged";
    std::string record = ReadFile(data / "Qorvel.CMP.TCData");
    record.erase(std::remove_if(record.begin(), record.end(), [](char c) { return c == ' ' || c == '\n'; }),
                 record.end());
    for (const char* held : {"\"IsAlreadyAsked\":true", "\"consentAll\":true", "\"1301\":true", "\"10\":true",
                             "\"597\":false"})
        EXPECT_NE(record.find(held), std::string::npos) << held << " in " << record;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path()).find("me@example.com"), std::string::npos) << entry.path();
        }
    }
}

// The training centre by mouse in a real window, as a player reaches it: the home screen's
// training button at level index 3, the free item placed on the first slot, the camera dragged
// along the salon, a client served and paid, and Back to the salon with the coins kept.
TEST_F(GameShellTest, TrainingCentreWorksByMouse) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout") || !HasCommand("sqlite3"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and sqlite3";
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    {
        // Saved at level index 3 with no coins; the training hint was already seen.
        std::ofstream sql(dir / "save.sql");
        sql << "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
               "('string','int','float')), value);\n"
            << "INSERT INTO prefs "
               "VALUES('SaveData','string','{\"money\":{\"Value\":0.0,\"Exp\":0},\"Sound\":true,"
               "\"Music\":true,\"Haptic\":true,\"Client\":3,\"IsOnBoard\":true}');\n"
            << "INSERT INTO prefs VALUES('TT','int',1);\n";
    }
    Shell("sqlite3 '" + (data / "prefs.sqlite3").string() + "' < '" + (dir / "save.sql").string() + "'");
    std::string out = Shell(
        "timeout 200 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIPWELL_TRAINING_CLICK_SESSION "' '" +
        game + "' '" + data.string() + "'");
    EXPECT_NE(out.find("session: training centre opened"), std::string::npos) << out;
    EXPECT_NE(out.find("session: free item placed"), std::string::npos) << out;
    EXPECT_NE(out.find("session: back in the salon"), std::string::npos) << out;
    // A client paid before Back, and the salon kept what it paid.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex("meta=training back clients=([0-9]+) earned=([0-9.]+) .* balance=([0-9.]+)")))
        << out;
    EXPECT_GE(std::stoi(m[1]), 1) << out;
    EXPECT_EQ(m[2], m[3]) << out;
}

}  // namespace
