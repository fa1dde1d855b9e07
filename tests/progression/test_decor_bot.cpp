// The built-in player in the decoration view of the shipped salon: it follows the game's hint to
// Decorate, taps the sofa the first-time hint asks for, then the cheapest price it can pay, looks
// around for one that is out of sight, and leaves by Continue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/bot.h"
#include "tests/progression/decor_fixture.h"

namespace snipwell::test {
namespace {

class DecorBotTest : public DecorTest {
  protected:
    /// Lets the bot play before every frame until `done`; its lines are collected.
    bool PlayUntil(content::Bot& bot, const std::function<bool()>& done, double seconds) {
        const double end = world->TimeSeconds() + seconds;
        while (!done()) {
            if (world->TimeSeconds() > end) return false;
            bot.Step(*world);
            Tick();
            for (std::string& line : bot.Drain()) lines.push_back(std::move(line));
        }
        return true;
    }
    std::vector<std::string> lines;
};

// Level index 2 (Man_Beard) shows the first decoration hint on the home screen: the bot goes in,
// buys the sofa first, then what it can still pay for (the plant, found by looking around), and
// comes back by Continue before it plays the level.
TEST_F(DecorBotTest, DecoratesTheSofaFirstThenWhatItCanPay) {
    LoadShipped("Man_Beard");
    data->MyData.money = IdleCurrency(600);
    content::Bot bot;
    ASSERT_TRUE(PlayUntil(bot, [&] { return bot.Decorating().Visits() == 1 && !Screen()->canvas->enabled(); }, 60.0));
    EXPECT_EQ(Item("Sofa")->Data->MyData.Level, 1);
    EXPECT_EQ(Item("Plant")->Data->MyData.Level, 1);
    EXPECT_NEAR(Money(), 50.0, 1e-9) << testing::PrintToString(lines);
    std::vector<std::string> decorLines;
    for (const std::string& l : lines)
        if (l.find("Decor") != std::string::npos || l.find("decorates") != std::string::npos) decorLines.push_back(l);
    EXPECT_EQ(decorLines, (std::vector<std::string>{"bot: tapped DecorateBtn", "bot: decorates Sofa",
                                                    "bot: decorates Plant", "bot: tapped DecorContinueBtn"}));
    // Back at the home screen it plays the level; it does not go in again for this level.
    ASSERT_TRUE(PlayUntil(bot, [&] { return client->State() != LevelState::Waiting; }, 20.0));
    EXPECT_EQ(bot.Decorating().Visits(), 1);
}

}  // namespace
}  // namespace snipwell::test
