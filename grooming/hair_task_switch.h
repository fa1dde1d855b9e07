#pragma once
// On a client's root, one per hair task: the task components it names work exactly while that
// task is the current one of a working level, and the objects it names are shown when the task
// starts. A hair mesh may carry the components of several tasks (a colour, then a cut), and each
// binds the first tool it sees, so each must only see its own task's tool.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snipwell {

class HairTaskSwitch : public snip::Behaviour {
  public:
    HairTaskSwitch() = default;
    ~HairTaskSwitch() override;

    /// The task's index in the client's Task list.
    int32_t taskIndex = 0;
    /// Enabled while the task is current, disabled otherwise.
    std::vector<snip::Handle<snip::Behaviour>> parts;
    /// Shown each time the task becomes current (they may hide themselves).
    std::vector<snip::Handle<snip::GameObject>> shows;

    void Update() override;
    void OnDisable() override;

    /// True while the task's parts are enabled.
    bool IsOn() const { return on; }

  private:
    void Set(bool value);

    bool on = false;
};

}  // namespace snipwell
