#pragma once
// The bot in the decoration view, and the lines that report the salon's decorations.
//
// DecorBot decides what the bot's finger does about decorating, looking at the screen as a player
// would: at the home screen it follows the game's own cues (the first decoration hint, or the hand
// pointing at the Decorate button) once per level; in the view it taps the sofa while the
// first-time hint asks for it, then the cheapest price tag in sight that the balance covers, one
// at a time (waiting for each upgrade's animation); when no tag in sight is affordable but one
// elsewhere is, it swipes to look around (at most a full turn); then it taps Back (or Continue).
// Video steps are left alone. The Bot carries out the finger moves it asks for.
//
// DecorWatch reads every decoration's level after each frame and writes one line per level
// bought: "meta=decor item=Sofa level=1 price=300 balance=100" (price=video for a video step).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "idle/idle_currency.h"

namespace snipwell::content {

/// What the decoration part of the bot wants the finger to do this frame.
struct DecorFinger {
    enum class Kind { None, Wait, Tap, Down, Move, Up };
    Kind kind = Kind::None;
    snip::Vector2 at{0, 0};
    /// A line for the bot's report (empty for none).
    std::string report;
};

class DecorBot {
  public:
    /// Seconds between looks at the screen, and after a purchase before the next one.
    static constexpr double kLook = 0.4;
    static constexpr double kAfterPurchase = 1.2;
    /// Seconds it waits at most for the home screen's buttons to settle.
    static constexpr double kSettle = 3.0;
    /// Swipe strokes to look around: each turns the camera about 60 degrees; six make a turn.
    static constexpr int kStrokeFrames = 60;
    static constexpr float kStrokePixels = 12.0f;
    static constexpr int kMaxStrokes = 6;

    /// Kind::None leaves the frame to the rest of the bot; anything else is this frame's move.
    DecorFinger Step(snip::World& world, bool fingerDown);

    /// Visits of the decoration view so far, and taps on price tags in them.
    int Visits() const { return visits; }
    int PriceTaps() const { return priceTaps; }

  private:
    DecorFinger AtHome(snip::World& world, double now);
    DecorFinger InView(snip::World& world, double now, bool fingerDown);

    int32_t visitedLevel = -1;
    double homeSince = -1.0;
    bool inView = false;
    double viewSince = 0.0;
    double nextLook = 0.0;
    int strokes = 0;
    int strokeFrame = -1;
    snip::Vector2 strokeAt{0, 0};
    int visits = 0;
    int priceTaps = 0;
};

/// One decoration level bought, as the records show it.
struct DecorBought {
    std::string item;
    int32_t level = 0;
    /// The step's price; below 0 for a video step.
    int32_t price = 0;
    IdleCurrency balance;
};

class DecorWatch {
  public:
    /// Call after every frame.
    void Observe(snip::World& world);
    /// The lines of the levels bought since the last call.
    std::vector<std::string> Drain();
    const std::vector<DecorBought>& Bought() const { return bought; }
    /// The line of one purchase.
    static std::string Line(const DecorBought& b);

  private:
    struct Seen {
        std::string key;
        int32_t level = 0;
    };
    std::vector<Seen> seen;
    std::vector<DecorBought> bought;
    size_t drained = 0;
};

}  // namespace snipwell::content
