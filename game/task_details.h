#pragma once
// One task of a client: its props, its tool and how the level flow treats it. Designer data on
// the client template, in play order.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "game/enums.h"

namespace snipwell {

struct TaskDetails {
    /// The task's own object under the client (its props); visible only while the task is current.
    /// Its animator takes the wax strip's float "value".
    snip::Handle<snip::GameObject> Task;
    /// The tool template made when the task starts; its root carries a Tool.
    snip::Prefab tool;
    /// The player may turn the client with the rotate slider.
    bool IsNeedToRotate = false;
    /// The camera pivot turns by itself during the task.
    bool AutoRotate = false;
    /// Set by the tool once it starts working.
    bool IsGameStart = false;
    /// The tool bends the client's neck while working.
    bool IsNeckMovementNeed = false;
    /// No face expressions during this task.
    bool NoFaceExpression = false;
    /// The highlighted work area, hidden when the task completes; optional.
    snip::Handle<snip::SkinnedMeshRenderer> ExtraSMesh;
    /// The same for a plain mesh, used when ExtraSMesh is absent; optional.
    snip::Handle<snip::MeshFilter> ExtraMesh;
    TaskType taskType = TaskType::HairCut;
};

}  // namespace snipwell
