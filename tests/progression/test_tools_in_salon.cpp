// The tools screen in the salon as the game builds it, worked by the finger: the home screen's
// Tools button, a coin card bought and chosen, Back, and the next level's tool in that look.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/main_screen.h"
#include "grooming/tool.h"
#include "progression/tool_data_view.h"
#include "progression/tools_screen.h"
#include "tests/grooming/shipped_salon_fixture.h"

namespace snipwell::test {
namespace {

// Walks the route from the home screen through the tools screen into a level, using taps on the
// buttons a player would see. Button finds a shown button by its object's name, and Card reads the
// ToolDataView on that same object, so a card is both what is tapped and what is checked. The
// choice made on the cards has to outlast closing the screen, because the level started afterwards
// takes its tool's look from it.
class ToolsInSalonTest : public ShippedSalonTest {
  protected:
    /// The shown button named `name`.
    snip::GameObject* Button(const std::string& name) {
        // Hidden or disabled buttons of the same name are passed over, so a screen that is not
        // open cannot supply the match. A name with no match fails the test and gives null.
        for (snip::Button* b : world->FindObjectsOfType<snip::Button>())
            if (b->gameObject()->name == name && b->isActiveAndEnabled()) return b->gameObject();
        ADD_FAILURE() << "no shown button " << name;
        return nullptr;
    }
    ToolDataView* Card(const std::string& name) {
        snip::GameObject* g = Button(name);
        return g ? g->GetComponent<ToolDataView>() : nullptr;
    }
};

TEST_F(ToolsInSalonTest, ACoinToolBoughtOnTheToolsScreenIsTheOneTheNextLevelHands) {
    LoadShipped("Girl_Shampoo");
    UIManager* ui = UIManager::Instance.Get();
    MainScreen* home = ui->mainScreen.Get();
    ToolsScreen* tools = ui->toolsScreen.Get();
    ASSERT_TRUE(home && tools);
    // Both are needed before the tap: the home screen accepting taps and its tools button being
    // active.
    ASSERT_TRUE(RunUntil([&] { return home->IsCanTap && home->ToolBtn->activeSelf(); }, 30.0));
    // Enough for the price of 100 with 200 left over, so a second charge would be affordable and
    // would show as 100.
    data->MyData.money = 300;

    Tap(Button("ToolsBtn"));
    ASSERT_TRUE(tools->IsShown());
    EXPECT_FALSE(home->canvas->IsShown()) << "the tools screen takes the home screen's place";
    ToolDataView* bottle = Card("ShampooCard1");
    ASSERT_TRUE(bottle);
    EXPECT_TRUE(bottle->CoinBtn->activeSelf());
    EXPECT_EQ(bottle->tCoins->text, "100");
    EXPECT_TRUE(Card("ShampooCard0")->SelectMark->activeSelf()) << "a new player holds the first of each";

    Tap(bottle->gameObject());
    EXPECT_DOUBLE_EQ(data->MyData.money.RealValue(), 200.0);
    EXPECT_EQ(ui->tMoney->text, "200");
    EXPECT_FALSE(bottle->CoinBtn->activeSelf());
    EXPECT_TRUE(bottle->SelectMark->activeSelf());
    EXPECT_FALSE(Card("ShampooCard0")->SelectMark->activeSelf());
    // Unlocked cards are chosen by a tap, for nothing.
    Tap(Card("ShampooCard0")->gameObject());
    EXPECT_TRUE(Card("ShampooCard0")->SelectMark->activeSelf());
    // Going to the free card and back makes this a tap on a bought but unselected card, which has
    // to select it without charging again.
    Tap(bottle->gameObject());
    EXPECT_TRUE(bottle->SelectMark->activeSelf());
    EXPECT_DOUBLE_EQ(data->MyData.money.RealValue(), 200.0) << "a tool is paid for once";

    Tap(Button("ToolsCloseBtn"));
    EXPECT_FALSE(tools->IsShown());
    EXPECT_TRUE(home->canvas->IsShown());

    Tap(Button("PlayBtn"));
    // Waits for the tool as well as the state, since CurrentTool is read right after.
    ASSERT_TRUE(RunUntil(
        [&] { return client->State() == LevelState::Working && GameManager::Instance->CurrentTool; }, 30.0));
    Tool* bottleInHand = GameManager::Instance->CurrentTool.Get();
    EXPECT_EQ(bottleInHand->gameObject()->name, "Shampoo");
    // Option 1 matches ShampooCard1, the card chosen last. The others must be inactive, or two
    // looks would show at once.
    for (size_t k = 0; k < bottleInHand->toolsOption.size(); ++k)
        EXPECT_EQ(bottleInHand->toolsOption[k]->activeSelf(), k == 1) << "variant " << k;
}

}  // namespace
}  // namespace snipwell::test
