#pragma once
// The bot's visits to the training centre, and the lines the runner prints about them.
//
// TrainingBot: from the salon's home screen it taps the training button once per level index
// where the button shows, on its first sight of it in a process and whenever the hand points at
// it; in the centre it collects the away cash, places the free item, buys one more item (dragging
// the camera to an empty slot when none is in view), takes each upgrade it can afford, watches the
// stations for a while and goes back by the Back button. Like the rest of the bot it acts only
// through the input queue and reads the game only to see what is on screen.
//
// TrainingWatch: one line per thing the training centre did ("meta=training ..."), from the
// centre's record of the visit, and one summary line when the visit ends.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "idle/idle_currency.h"

namespace snipwell {
class TraningCenterManager;
}

namespace snipwell::content {

class TrainingBot {
  public:
    /// Once its purchases are done the bot watches the stations until this many clients have paid
    /// in the visit, or for `stay` seconds at most.
    int watchClients = 2;
    double stay = 45.0;
    /// False: the bot never opens the centre from the salon (pictures and measures of the levels alone).
    bool visits = true;

    /// Looks at the frame; true when the bot used it (the rest of the bot then does nothing).
    bool Step(snip::World& world, double now);
    std::vector<std::string> Drain();

  private:
    bool InSalon(snip::World& world, double now);
    bool InCentre(snip::World& world, TraningCenterManager& centre, double now);
    bool Tap(snip::World& world, snip::Vector2 at, const std::string& name);
    bool TapNamed(snip::World& world, const std::string& name);
    /// Drags the camera a step toward world z `z`; false when it already looks there.
    bool DragToward(snip::World& world, TraningCenterManager& centre, float z);

    bool down = false;
    bool dragging = false;
    snip::Vector2 at{0, 0};
    double nextLook = 0.0;
    int visitedLevel = -1;
    bool visited = false;
    // This visit.
    snip::Handle<TraningCenterManager> centreSeen;
    double enteredAt = 0.0;
    double doneAt = -1.0;
    int itemsBought = 0;
    bool boughtEarning = false;
    bool boughtSpeed = false;
    int dragFrames = 0;
    std::vector<std::string> reports;
};

class TrainingWatch {
  public:
    /// Call after every frame.
    void Observe(snip::World& world);
    std::vector<std::string> Drain();

  private:
    snip::Handle<TraningCenterManager> centre;
    bool inVisit = false;
    size_t seen = 0;
    int clients = 0;
    IdleCurrency earned;
    IdleCurrency spent;
    IdleCurrency away;
    IdleCurrency balance;
    std::vector<std::string> lines;
};

}  // namespace snipwell::content
