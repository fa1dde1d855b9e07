#pragma once
// The built-in player: looks at the screen as a person would and acts through the real input
// path (the world's input queue), never by calling the game's code. It taps the buttons the game
// shows in order of what a player wants next, and grows with what the game lets a player do.

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace snipwell::content {

class Bot {
public:
    /// How well it plays: "perfect" or "sloppy".
    explicit Bot(std::string skill = "perfect") : skillName(std::move(skill)) {}

    /// Looks at the current frame and queues the finger's next move.
    void Step(snip::World& world);
    /// Lines worth printing (what it did), drained by the runner.
    std::vector<std::string> Drain();

private:
    /// The centre of the button the bot would press now, if any.
    bool FindButton(snip::World& world, snip::Vector2& where, std::string& name) const;

    std::string skillName;
    double nextLook = 0.5;
    bool fingerDown = false;
    snip::Vector2 fingerAt{0, 0};
    std::vector<std::string> reports;
};

}  // namespace snipwell::content
