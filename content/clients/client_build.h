#pragma once
// What a client template is made of while it is built: the designer's record of the client
// (content/data/clients.json) and the parts already made. Each task's props, work area, task
// components and tool template are added by the dresser of its kind (the haircut family in
// hair_tasks.cpp, the skin work in skin_tasks.cpp).

#include <optional>
#include <string>
#include <vector>

#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/client.h"
#include "game/task_details.h"

namespace snipwell::content {

struct HairSpec {
    bool present = false;
    HairStyle style = HairStyle::Short;
    int colour = 1;
    int vertices = 2500;
};

struct BeardSpec {
    bool present = false;
    BeardStyle style = BeardStyle::Full;
    int vertices = 2500;
};

/// Where a task works on the client. Hair tasks work on the head, beard tasks on the face; skin
/// tasks name the patch (the reader fills in the usual place when the designer names none).
enum class WorkArea { Head, Face, Brows, Chest, Back };

/// The camera for the move into a task (every task after the first); degrees and metres.
struct TaskCamera {
    float angle = 180.0f;  // pivot yaw
    float y = 0.0f;        // main camera local y
    float fov = 60.0f;
    float neck = 0.0f;     // neck roll
};

/// One task as the designer wrote it.
struct TaskSpec {
    TaskType type = TaskType::HairCut;
    /// The rotate slider is offered (hair all round the head).
    bool rotate = false;
    /// The camera pivot turns by itself.
    bool autoRotate = false;
    /// No expressions while this task runs.
    bool noFaceExpression = false;
    WorkArea area = WorkArea::Head;
    /// How many pieces the task has (pimples); 0 leaves it to the dresser.
    int count = 0;
    /// Only for tasks after the first; unset keeps the chair camera.
    std::optional<TaskCamera> camera;
};

/// The camera at the chair.
struct ChairCamera {
    float x = 0.0f;
    float y = -0.2f;
    float yaw = 180.0f;
    float fov = 38.0f;
    float neck = 0.0f;
};

/// How a kid's companion looks.
struct CompanionSpec {
    int skin = 1;
    int hairColour = 1;
    snip::Color top = snip::Color(0.55f, 0.36f, 0.62f, 1.0f);
};

struct ClientSpec {
    std::string name;
    Gender gender = Gender::Boy;
    CutType cut = CutType::Face;
    int skin = 1;
    bool special = false;
    HairSpec hair;
    BeardSpec beard;
    std::string outfit = "TShirt";
    std::string request;
    snip::Color paint = snip::Color::Red();
    std::vector<TaskType> tasks;
    /// The same tasks with their options, in the same order.
    std::vector<TaskSpec> taskSpecs;
    /// A free-styling surprise level: trimmer and spray, no target.
    bool surprise = false;
    /// Kids only.
    CompanionSpec companion;
    ChairCamera camera;
    /// Body clients: chest and back hair to wax away.
    bool bodyHair = false;
    int holdCutCount = 8;
    float cuttingRatio = 1.0f;
    float nextAt = 0.75f;
    float autoCompleteAt = 0.98f;
};

/// The client being built. Raw pointers: valid while the template's builder runs.
struct ClientBuild {
    ClientBuild(snip::World& w, const ClientSpec& s) : world(w), plan(s) {}

    snip::World& world;
    const ClientSpec& plan;
    snip::GameObject* root = nullptr;
    Client* client = nullptr;
    snip::Transform* neck = nullptr;
    /// Where the head's meshes sit inside the neck joint.
    snip::Vector3 headInNeck{0, 0, 0};
    snip::SkinnedMeshRenderer* face = nullptr;
    snip::SkinnedMeshRenderer* hair = nullptr;
    snip::SkinnedMeshRenderer* afterHair = nullptr;
    snip::SkinnedMeshRenderer* beard = nullptr;
    const BodyOptions* body = nullptr;
    const BodyModel* bodyModel = nullptr;
    const HeadOptions* head = nullptr;
    const HeadModel* headModel = nullptr;
    /// The task being dressed (its index into plan.taskSpecs) while DressTask runs.
    size_t taskIndex = 0;
    const TaskSpec& CurrentTask() const { return plan.taskSpecs.at(taskIndex); }
};

/// Fills task `index` of the client: its props under td.Task, its work area, the task components
/// on the client's meshes and the tool template.
void DressTask(ClientBuild& build, size_t index, TaskDetails& td);

// The dressers by kind, called by DressTask.
void DressCutTask(ClientBuild& build, TaskDetails& td);      // HairCut, BeardCut
void DressShampooTask(ClientBuild& build, TaskDetails& td);  // Shampoo
void DressColourTask(ClientBuild& build, TaskDetails& td);   // HairColor, BeardColor
void DressWaxTask(ClientBuild& build, TaskDetails& td);      // Wax
void DressPimpleTask(ClientBuild& build, TaskDetails& td);   // Pimple
void DressSpaTask(ClientBuild& build, TaskDetails& td);      // Spa

}  // namespace snipwell::content
