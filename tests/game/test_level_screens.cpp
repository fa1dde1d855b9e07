#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level_screens.h"
#include "tests/support/world_fixture.h"

namespace snipwell {
namespace {

class FakeScreens : public snip::Behaviour, public ILevelScreens {
  public:
    void ShowTaskPopup(const std::string&) override {}
    std::vector<snip::Color> GetBackColors() const override { return {}; }
    void FadeGameplayImages(float, float) override {}
    bool IsSucess() override { return true; }
    void ShowSpeechBubble() override {}
    void HideSpeechBubbles() override {}
    void WaxDone() override {}
    void PimpleDone() override {}
    void ShowPimpleTutorial() override {}
    void ShowMatchStyle() override {}
    void StartGame() override {}
    void ShowGameCompleteScreen() override {}
    void SetSqueezeHintShown(bool) override {}
    void SetNextShown(bool) override {}
    void BtnNext() override {}
    void OnNextBtnProgress(TaskType) override {}
    void OnAutoCompletePer(TaskType) override {}
    void OnSkipLevel(TaskType) override {}
    void OnLevelFinished() override {}
};

using LevelScreensTest = snip::test::WorldTest;

// The look-up must name what a search of the whole world names, whatever the implementers' states.
TEST_F(LevelScreensTest, FindsWhatTheWholeWorldSearchFinds) {
    auto same = [&](const char* what) {
        EXPECT_EQ(FindLevelScreens(*world), world->FindObjectOfType<ILevelScreens>()) << what;
    };
    same("no implementer");
    snip::GameObject* parent = Make("parent");
    snip::GameObject* early = Make("early", parent->transform());
    snip::GameObject* late = Make("late");
    auto* second = late->AddComponent<FakeScreens>();
    same("one");
    EXPECT_EQ(FindLevelScreens(*world), second);
    late->AddComponent<FakeScreens>();
    same("two on one object");
    EXPECT_EQ(FindLevelScreens(*world), second);

    // The earlier object's implementer, made last, comes first in the world's order.
    auto* first = early->AddComponent<FakeScreens>();
    same("two objects");
    EXPECT_EQ(FindLevelScreens(*world), first);
    parent->SetActive(false);
    same("the first under an inactive parent");
    EXPECT_EQ(FindLevelScreens(*world), second);
    parent->SetActive(true);

    // Another world's implementer is not this world's.
    {
        snip::World other;
        other.CreateGameObject("elsewhere")->AddComponent<FakeScreens>();
        same("another world's");
        EXPECT_NE(FindLevelScreens(other), nullptr);
    }

    // A removed component is gone at once for both; a destroyed object only at the frame's end.
    world->Destroy(first);
    same("first removed, in the frame");
    world->Destroy(second->gameObject());
    same("second object destroyed, in the frame");
    Tick();
    same("after the frame");
    EXPECT_EQ(FindLevelScreens(*world), nullptr);
}

}  // namespace
}  // namespace snipwell
