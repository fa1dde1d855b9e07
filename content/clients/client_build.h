#pragma once
// What a client template is made of while it is built: the designer's record of the client
// (content/data/clients.json) and the parts already made. Each task's props, work area, task
// components and tool template are added by the dresser of its kind (the haircut family in
// hair_tasks.cpp, the skin work in skin_tasks.cpp).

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
};

/// The client being built. Raw pointers: valid while the template's builder runs.
struct ClientBuild {
    ClientBuild(snip::World& w, const ClientSpec& s) : world(w), spec(s) {}

    snip::World& world;
    const ClientSpec& spec;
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
