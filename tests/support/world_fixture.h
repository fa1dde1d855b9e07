#pragma once
// A headless world with a fixed step, a seeded random generator and a scripted finger, so a test
// reads like a scenario: press, hold, release, check.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace snip::test {

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    /// Runs n frames of the fixed step.
    void Tick(int n = 1) { world->StepFrames(n, kStep); }
    /// Runs frames until `seconds` of game time have passed.
    void AdvanceSeconds(double seconds) { world->AdvanceSeconds(seconds, kStep); }

    // The scripted finger, in logical screen pixels; each action is seen from the next frame.
    void Press(Vector2 p, int pointer = 0) { world->Scripted().Press(p, pointer); }
    void Move(Vector2 p, int pointer = 0) { world->Scripted().Move(p, pointer); }
    void Release(Vector2 p, int pointer = 0) { world->Scripted().Release(p, pointer); }

    GameObject* Make(const std::string& name, Transform* parent = nullptr) { return world->CreateGameObject(name, parent); }

    std::unique_ptr<World> world;
    LogCapture log;
};

}  // namespace snip::test
