#pragma once
// The base component of every grooming tool, on the root of a tool template. The game manager
// makes the tool of each task from its template (TaskDetails::tool, the client's SurpriseTools)
// and keeps it as CurrentTool, or tool1 and tool2 on a surprise level.
//
// This holds only what the level flow reads so far: which task and which kind of tool a template
// serves. The finger handling, the hold-to-start, the placement on the client and the rest of the
// tool's fields are added by the tool issue on this same class.

#include "engine/core/component.h"
#include "game/enums.h"

namespace snipwell {

class Tool : public snip::Behaviour {
  public:
    Tool() = default;
    ~Tool() override;

    /// The task this tool serves; designer data of the template.
    TaskType taskType = TaskType::HairCut;
    /// The kind of tool; selects its sound. Designer data of the template.
    ToolType toolType = ToolType::Trimmer;
};

}  // namespace snipwell
