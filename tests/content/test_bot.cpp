// The bot's eyes and hands: where it looks on the screen, how its finger covers a work area, which
// button it presses, and the per-level lines of the level watch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/bot.h"
#include "content/ui_factory.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "tests/game/game_fixture.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

class BotTest : public snipwell::test::GameTest {
  protected:
    /// A root canvas with one button per name, side by side; counts the clicks by name.
    void Buttons(const std::vector<std::string>& names) {
        snip::Canvas* canvas = MakeCanvas(*world, "Screen");
        float x = 0.15f;
        for (const std::string& n : names) {
            snip::Button* b =
                MakeButton(*world, canvas->transform(), n, UiPlace::At({x, 0.3f}, {200, 120}), n);
            b->onClick.Add([this, n] { clicks.push_back(n); });
            x += 0.23f;
        }
    }
    /// The bot looks and acts before every frame, as the runner drives it.
    void Play(Bot& bot, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            bot.Step(*world);
            Tick();
        }
    }
    std::vector<std::string> clicks;
};

// The sweep stays inside its box, never jumps further than one row, and within two passes comes
// within half a row of every point of the box, whatever the box's shape.
TEST(BotSweepTest, CoversTheBoxWithoutJumps) {
    const ScreenBox boxes[] = {
        {{100, 200}, {500, 400}}, {{0, 0}, {1080, 1920}}, {{300, 900}, {310, 1500}}, {{40, 50}, {900, 58}}};
    for (const ScreenBox& box : boxes) {
        const float step = std::max(8.0f, box.size().y * 0.16f);
        const double stepAlong = 4.0;
        std::vector<Vector2> path;
        for (double d = 0; d < 2.0 * (box.size().y / step + 2) * (box.size().x + step); d += stepAlong)
            path.push_back(SweepPoint(box, d, step));
        for (size_t i = 0; i < path.size(); ++i) {
            ASSERT_TRUE(box.Contains(path[i])) << path[i].x << "," << path[i].y;
            if (i > 0) {
                ASSERT_LE(glm::length(path[i] - path[i - 1]), step + stepAlong + 1e-3f) << "jump at " << i;
            }
        }
        for (float y = box.min.y; y <= box.max.y; y += step / 3)
            for (float x = box.min.x; x <= box.max.x; x += step / 3) {
                float best = 1e9f;
                for (const Vector2& p : path) best = std::min(best, glm::length(p - Vector2{x, y}));
                EXPECT_LE(best, step * 0.5f + stepAlong) << "missed " << x << "," << y;
            }
    }
    // A box of no size gives its centre.
    ScreenBox dot{{10, 10}, {10, 10}};
    EXPECT_EQ(SweepPoint(dot, 123.0, 5.0f), (Vector2{10, 10}));
}

// The spa finger against the needle's own rules: over bands of every width the game draws (moved
// every 2 s), the needle spends most frames inside the band and seldom reaches the red.
TEST(BotSpaTest, KeepsTheNeedleInTheGreenBand) {
    snip::Random::InitState(3);
    float x = 0, speed = 1;
    int held = 0, green = 0, red = 0;
    const int frames = 60 * 40;
    float lo = 0, hi = 0, redAt = 0;
    for (int f = 0; f < frames; ++f) {
        if (f % 120 == 0) {
            const float r = snip::Random::Range(0.1f, 0.3f), g = snip::Random::Range(r, 0.8f);
            lo = (1 - g) * 700;
            hi = (1 - r) * 700;
            redAt = hi;
        }
        const bool down = SpaHold(x, lo, hi, held);
        if (down) {
            if (held == 0) speed = 1;
            speed += 0.5f;
            if (x < 700) x += speed;
            ++held;
        } else {
            held = 0;
            if (x > 0) x -= 15;
        }
        if (x > lo && x < hi)
            ++green;
        else if (x > redAt)
            ++red;
    }
    EXPECT_GT(green, frames / 2) << "green frames";
    EXPECT_LT(red, frames / 20) << "red frames";
}

// A world box straight ahead of the camera lands on the middle of the screen; one behind the
// camera gives nothing; one partly off the side is clipped to the screen.
TEST_F(BotTest, ProjectsWorldBoxesThroughTheCamera) {
    auto* cam = Make("Cam")->AddComponent<snip::Camera>();
    cam->SetFieldOfView(60.0f);
    ScreenBox box;
    ASSERT_TRUE(ProjectBounds(*cam, snip::Bounds({0, 0, 5}, {1, 1, 1}), box));
    EXPECT_NEAR(box.center().x, 540.0f, 1.0f);
    EXPECT_NEAR(box.center().y, 960.0f, 1.0f);
    EXPECT_GT(box.size().x, 100.0f);
    EXPECT_FALSE(ProjectBounds(*cam, snip::Bounds({0, 0, -5}, {1, 1, 1}), box));
    ASSERT_TRUE(ProjectBounds(*cam, snip::Bounds({1.6f, 0, 5}, {1, 1, 1}), box));
    EXPECT_EQ(box.max.x, 1080.0f);
    EXPECT_LT(box.min.x, 1080.0f);
}

// The bot presses what a player wants next and leaves the rest: play before skip, never Next
// when playing perfectly, and the plain claim before the video claim.
TEST_F(BotTest, PressesButtonsByPreference) {
    struct Case {
        std::vector<std::string> shown;
        double seconds;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {{"SkipBtn", "BtnNext", "PlayBtn"}, 1.0, {"PlayBtn"}},
        {{"SkipBtn", "BtnNext"}, 3.0, {}},
        {{"ClaimBtn", "NoThanksBtn"}, 1.0, {"NoThanksBtn"}},
        {{"ClaimBtn"}, 3.0, {}},
        {{"ClaimBtn"}, 5.0, {"ClaimBtn"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        clicks.clear();
        Buttons(c.shown);
        Bot bot;
        Play(bot, c.seconds);
        // One press per look; only the first of a kind matters here.
        std::vector<std::string> first;
        for (const std::string& n : clicks)
            if (first.empty() || first.back() != n) first.push_back(n);
        if (!first.empty()) first.resize(1);
        EXPECT_EQ(first, c.pressed) << "shown: " << c.shown.size() << " buttons, " << c.seconds << " s";
    }
}

// The sloppy bot draws a plan per client from the run's random numbers: the same seed makes the
// same mistakes, both kinds of mistake happen, and the perfect bot always plays cleanly.
TEST_F(BotTest, SloppyPlansFollowTheSeed) {
    auto* gm = Make("Managers")->AddComponent<GameManager>();
    auto plans = [&](BotSkill skill, uint32_t seed) {
        snip::Random::InitState(seed);
        Bot bot(skill);
        std::vector<Bot::Plan> out;
        for (int i = 0; i < 30; ++i) {
            auto* c = Make("Client" + std::to_string(i))->AddComponent<Client>();
            gm->currentClient = c;
            bot.Step(*world);
            out.push_back(bot.CurrentPlan());
        }
        return out;
    };
    std::vector<Bot::Plan> a = plans(BotSkill::Sloppy, 7), b = plans(BotSkill::Sloppy, 7);
    EXPECT_EQ(a, b);
    EXPECT_NE(std::count(a.begin(), a.end(), Bot::Plan::Stray), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), Bot::Plan::EndEarly), 0);
    std::vector<Bot::Plan> p = plans(BotSkill::Perfect, 7);
    EXPECT_EQ(std::count(p.begin(), p.end(), Bot::Plan::Clean), 30);
    BotSkill s;
    EXPECT_FALSE(ParseBotSkill("great", s));
}

// A level counts as finished when the saved level index moves on (the claim), with what the
// balance gained since the last one; the last level wraps the index to 0.
TEST_F(BotTest, LevelWatchWritesOneLinePerClaim) {
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    data->MyData.Client = 45;
    data->MyData.money = IdleCurrency(300);
    auto* gm = Make("Managers")->AddComponent<GameManager>();
    LevelWatch watch;
    gm->currentClient = Make("Man_Beard")->AddComponent<Client>();
    watch.Observe(*world);
    EXPECT_TRUE(watch.Drain().empty());
    data->MyData.money = IdleCurrency(500);
    data->MyData.Client = 46;
    watch.Observe(*world);
    gm->currentClient = Make("Star_Colour")->AddComponent<Client>();
    watch.Observe(*world);
    data->MyData.money = IdleCurrency(1200);
    data->MyData.Client = 0;
    watch.Observe(*world);
    watch.Observe(*world);
    std::vector<std::string> lines = watch.Drain();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "level=46 client=Man_Beard verdict=unknown coins=200 balance=500");
    EXPECT_EQ(lines[1], "level=47 client=Star_Colour verdict=unknown coins=700 balance=1200");
    EXPECT_TRUE(watch.Drain().empty());
}

// The game manager repairs a level index whose entry names no client as it loads the next client
// (here 4 to 5, in the same frame as the new client): that is no finished level, so neither a line
// nor a count for --levels.
TEST_F(BotTest, LevelWatchDoesNotCountARepairedLevelIndex) {
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    data->MyData.Client = 3;
    data->MyData.money = IdleCurrency(100);
    auto* gm = Make("Managers")->AddComponent<GameManager>();
    LevelWatch watch;
    watch.Observe(*world);  // the salon before its first client
    data->MyData.Client = 4;  // the first load repairs the saved index
    gm->currentClient = Make("Man_Beard")->AddComponent<Client>();
    watch.Observe(*world);
    data->MyData.money = IdleCurrency(300);
    data->MyData.Client = 5;  // the claim
    watch.Observe(*world);
    data->MyData.Client = 6;  // the next load repairs again
    gm->currentClient = Make("Star_Colour")->AddComponent<Client>();
    watch.Observe(*world);
    data->MyData.money = IdleCurrency(450);
    data->MyData.Client = 7;
    watch.Observe(*world);
    EXPECT_EQ(watch.Drain(), (std::vector<std::string>{
                                 "level=5 client=Man_Beard verdict=unknown coins=200 balance=300",
                                 "level=7 client=Star_Colour verdict=unknown coins=150 balance=450"}));
    EXPECT_EQ(watch.Levels().size(), 2u);
}

// A balance past the double range (a stored exponent of 308 or more) is a valid amount; its line
// is written in the short form instead of throwing, and the level number of an index at the top
// of the range does not wrap.
TEST_F(BotTest, LevelWatchWritesAmountsPastTheDoubleRange) {
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    data->MyData.Client = 2147483647;
    data->MyData.money = IdleCurrency(0.5, 400);
    auto* gm = Make("Managers")->AddComponent<GameManager>();
    gm->currentClient = Make("Man_Beard")->AddComponent<Client>();
    LevelWatch watch;
    watch.Observe(*world);
    data->MyData.money = data->MyData.money + IdleCurrency(200);
    data->MyData.money = data->MyData.money * IdleCurrency(2);
    data->MyData.Client = 0;
    watch.Observe(*world);
    const std::vector<std::string> lines = watch.Drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "level=2147483648 client=Man_Beard verdict=unknown coins=5ey balance=10ey");
}

TEST(BoxCountTest, CountsWhatATestOfEveryPointCounts) {
    // Points on a grid (many exactly on a box's faces), a few scattered and a few not finite;
    // boxes of several sizes, one empty and one with a negative extent.
    std::vector<std::pair<snip::Vector3, int>> points;
    for (int x = -4; x <= 4; ++x)
        for (int y = -2; y <= 2; ++y)
            for (int z = -2; z <= 2; ++z)
                points.push_back({{0.25f * x, 0.5f * y, 0.5f * z}, (x + y + z) & 1});
    snip::Random::InitState(5);
    for (int i = 0; i < 300; ++i)
        points.push_back({{snip::Random::Range(-1.5f, 1.5f), snip::Random::Range(-1.f, 1.f),
                           snip::Random::Range(-1.f, 1.f)},
                          i % 2});
    const float inf = INFINITY;
    points.push_back({{inf, 0, 0}, 1});
    points.push_back({{0, NAN, 0}, 1});
    points.push_back({{0.1f, 0, -inf}, 0});
    BoxCount index;
    for (const auto& [p, kind] : points) index.Add(p, kind);
    index.Build();
    const std::vector<std::pair<snip::Vector3, snip::Vector3>> boxes = {
        {{0, 0, 0}, {0.25f, 0.5f, 0.5f}}, {{0.3f, -0.1f, 0.2f}, {0.5f, 0.25f, 1.0f}},
        {{-1, 0, 0}, {0, 0, 0}},          {{0.5f, 0.5f, 0}, {2, 2, 2}},
        {{9, 9, 9}, {1, 1, 1}},           {{0, 0, 0}, {-0.1f, 1, 1}},
        {{inf, 0, 0}, {1, 1, 1}}};
    for (const auto& [centre, extents] : boxes) {
        std::array<int, 2> want{0, 0};
        for (const auto& [p, kind] : points) {
            const snip::Vector3 d = glm::abs(p - centre);
            if (d.x <= extents.x && d.y <= extents.y && d.z <= extents.z) ++want[static_cast<size_t>(kind)];
        }
        const std::array<int, 2> got = index.Inside(centre, extents);
        EXPECT_EQ(got[0], want[0]) << centre.x << "," << centre.y << "," << centre.z;
        EXPECT_EQ(got[1], want[1]) << centre.x << "," << centre.y << "," << centre.z;
    }
}

}  // namespace
}  // namespace snipwell::content
