#pragma once
// On a task's own object (TaskDetails::Task, active only while that task is current): the task
// components it names work exactly while the task is current. A hair mesh may carry the
// components of several tasks (a colour, then a cut); each binds the tool it first sees, so each
// must only see its own task's tool.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell {

class HairTaskSwitch : public snip::Behaviour {
  public:
    HairTaskSwitch() = default;
    ~HairTaskSwitch() override;

    std::vector<snip::Handle<snip::Behaviour>> parts;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetParts(bool on);
};

}  // namespace snipwell
