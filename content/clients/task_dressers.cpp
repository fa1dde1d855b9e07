/*
 * Gives a task its own hidden object under the client's root, then passes it to the dresser for
 * the task's type.
 */
#include "content/clients/client_build.h"

namespace snipwell::content {

void DressTask(ClientBuild& build, size_t index, TaskDetails& td) {
    snip::GameObject* taskObject = build.world.CreateGameObject("Task" + std::to_string(index), build.root->transform());
    taskObject->SetActive(false);
    // Must come before the switch: dressers such as DressWaxTask dereference td.Task, and may
    // activate the object just hidden.
    td.Task = taskObject;
    td.IsNeckMovementNeed = false;
    switch (td.taskType) {
        case TaskType::HairCut:
        case TaskType::BeardCut: DressCutTask(build, td); break;
        case TaskType::Shampoo: DressShampooTask(build, td); break;
        case TaskType::HairColor:
        case TaskType::BeardColor: DressColourTask(build, td); break;
        case TaskType::Wax: DressWaxTask(build, td); break;
        case TaskType::Pimple: DressPimpleTask(build, td); break;
        case TaskType::Spa: DressSpaTask(build, td); break;
    }
}

}  // namespace snipwell::content
