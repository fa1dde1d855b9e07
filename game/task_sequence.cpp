/*
 * Drives a client through its tasks: progress reports come in at SetProgress, fire each moment at
 * most once per task, and lead to BtnNext, which clears the finished task away and either starts
 * the next or completes the level. The two IsConfetti flags guard the moments and are cleared
 * between tasks, while IsSkip turns the coming Next into the level's end. Everything here acts
 * only while the client's state is Working. Calls to the screens or the client may destroy the
 * client, so a handle is held across them and tested before further use.
 */
#include "game/task_sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "game/game_manager.h"
#include "game/level_screens.h"
#include "game/rotator.h"

namespace snipwell {
namespace {

constexpr float kAutoNextDelay = 2.0f;

Client* CurrentClient() {
    GameManager* manager = GameManager::Instance.Get();
    return manager ? manager->currentClient.Get() : nullptr;
}

// Null when the manager, the pivot or its Rotator is absent; callers then go without the turning.
Rotator* PivotRotator() {
    GameManager* manager = GameManager::Instance.Get();
    snip::Transform* pivot = manager ? manager->MainCamParent.Get() : nullptr;
    return pivot ? pivot->gameObject()->GetComponent<Rotator>() : nullptr;
}

}  // namespace

TaskSequence::~TaskSequence() = default;

void TaskSequence::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        snip::Log::Warning("A second TaskSequence ('" + gameObject()->name +
                           "') was created while one is live; the first one stays TaskSequence::Instance");
    }
}

void TaskSequence::SetProgress(float good) {
    Client* client = CurrentClient();
    const snipwell::TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    if (!task) return;
    if (client->State() != LevelState::Working) {
        // Tools report only while a task runs; a stray report must not complete a task early.
        if (strayWarnedFor != snip::Handle<Client>(client)) {
            strayWarnedFor = client;
            snip::Log::Warning(std::string("TaskSequence::SetProgress ignored: the level is ") +
                               LevelStateName(client->State()) + ", not Working");
        }
        return;
    }
    const float g = std::clamp(good, 0.0f, 1.0f);
    ILevelScreens* screens = FindLevelScreens(*gameObject()->world());
    // The higher threshold is tested first, so progress that jumps from below both straight past
    // AutoCompletePer runs the completion without NextMoment. With thresholds of 0.75 and 0.95,
    // for example, 0.8 shows Next and 0.97 completes the task.
    if (g >= client->AutoCompletePer) {
        if (!IsConfetti100) AutoCompleteMoment(*client, *task);
    } else if (g >= client->NextBtnProgress) {
        // Comes before NextMoment, because a wax task hides Next again in there.
        if (screens) screens->SetNextShown(true);
        if (!IsConfetti75) NextMoment(*client, *task);
    } else if (screens) {
        screens->SetNextShown(false);
    }
}

void TaskSequence::NextMoment(Client& client, const snipwell::TaskDetails& task) {
    // Set before any outside call, so a progress report made from within one cannot start the
    // moment a second time.
    IsConfetti75 = true;
    const TaskType type = task.taskType;
    snip::Handle<Client> keep(&client);
    if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) screens->OnNextBtnProgress(type);
    // The task details belong to the client, so the reference must not be read once the client is
    // gone; the type was copied beforehand for the same reason.
    if (!keep) return;
    if (type == TaskType::Wax) {
        // The player peels the strip next; the spreading tool and Next would only be in the way.
        if (task.IsNeedToRotate) {
            if (GameManager* m = GameManager::Instance.Get(); m && m->MainCamParent)
                snip::Tweens::LocalRotate(m->MainCamParent.Get(), {0.0f, 180.0f, 0.0f}, 1.0f);
        }
        HideTool();
        if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) screens->SetNextShown(false);
        keep->WaxDone();
    } else if (type == TaskType::Spa) {
        keep->SpaDone();
    }
}

void TaskSequence::AutoCompleteMoment(Client& client, const snipwell::TaskDetails& task) {
    IsConfetti100 = true;
    const TaskType type = task.taskType;
    snip::Handle<Client> keep(&client);
    if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) {
        screens->SetNextShown(false);
        screens->OnAutoCompletePer(type);
    }
    HideTool();
    if (keep) keep->AutoComplete();
    // The shampoo tool ends its task itself, after the rinse.
    if (type != TaskType::Shampoo) Invoke(&TaskSequence::AutoNext, kAutoNextDelay);
}

void TaskSequence::HideTool() {
    GameManager* manager = GameManager::Instance.Get();
    // Only deactivates the tool. The manager's handle stays valid, and BtnNext destroys the object
    // later.
    if (Tool* tool = manager ? manager->CurrentTool.Get() : nullptr) tool->gameObject()->SetActive(false);
}

void TaskSequence::AutoNext() {
    // Goes through the screens when there are some, so that their own Next handling runs as well.
    if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) {
        screens->BtnNext();
    } else {
        BtnNext();
    }
}

void TaskSequence::BtnNext() {
    // A Next ends the task, so an automatic Next still pending for it would end the one after.
    CancelInvoke(&TaskSequence::AutoNext);
    GameManager* manager = GameManager::Instance.Get();
    Client* client = CurrentClient();
    if (!manager || !client) {
        snip::Log::Warning("TaskSequence::BtnNext: there is no current client");
        return;
    }
    if (client->State() != LevelState::Working) {
        snip::Log::Warning(std::string("TaskSequence::BtnNext ignored: the level is ") +
                           LevelStateName(client->State()) + ", not Working");
        return;
    }
    snip::World& world = *gameObject()->world();
    if (Tool* tool = manager->CurrentTool.Get()) world.Destroy(tool->gameObject());
    if (snip::GameObject* spa = manager->spaController.Get()) spa->SetActive(false);
    if (Rotator* rotator = PivotRotator()) rotator->SetEnabled(false);
    if (snip::Transform* neck = client->Neck.Get()) snip::Tweens::LocalRotate(neck, {0.0f, 0.0f, 0.0f}, 1.0f);
    // Must precede NextTask, or the new task would find its moments already spent. The clearing
    // above it is shared by both outcomes, next task and level end.
    ResetTaskState();

    // Adding 1 to the index instead of subtracting from the size keeps an empty list from wrapping
    // round. With three tasks, index 1 gives 2 >= 3, so there is more to do; index 2 gives 3 >= 3
    // and is the last.
    const bool last = static_cast<size_t>(client->currentTask) + 1 >= client->Task.size();
    if (!last && !IsSkip) {
        client->NextTask();
        return;
    }
    // Used up here, so the skip ends this level and not the next one too.
    IsSkip = false;
    snip::Handle<Client> keep(client);
    client->StopBlinking();
    // NextTask has not run on this path, so this is still the task just finished, or the one the
    // player skipped from.
    const snipwell::TaskDetails* task = client->CurrentTaskDetails();
    if (client->cutType == CutType::Face && task && task->IsNeedToRotate) {
        // A showcase turn of the finished client.
        if (snip::Transform* pivot = manager->MainCamParent.Get()) {
            snip::Vector3 p = pivot->localPosition();
            p.y = 1.4f;
            pivot->SetLocalPosition(p);
        }
        if (Rotator* rotator = PivotRotator()) {
            // Multiplies the turn per frame: a rotator set to 1 degree about y now turns 2.5. The
            // rotator was switched off above, so it has to be enabled again.
            rotator->speedMultiplier = 2.5f;
            rotator->SetEnabled(true);
        }
    }
    if (ILevelScreens* screens = FindLevelScreens(world)) screens->OnLevelFinished();
    if (keep) keep->LevelComplete();
}

bool TaskSequence::SkipLevel() {
    Client* client = CurrentClient();
    const snipwell::TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    if (!task) {
        snip::Log::Warning("TaskSequence::SkipLevel: there is no current task to skip");
        return false;
    }
    if (client->State() != LevelState::Working) {
        // The video ran on while the level ended; a flag set now would end the next level instead.
        snip::Log::Warning(std::string("TaskSequence::SkipLevel ignored: the level is ") +
                           LevelStateName(client->State()) + ", not Working");
        return false;
    }
    const TaskType type = task->taskType;
    snip::Handle<Client> keep(client);
    HideTool();
    if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) screens->OnSkipLevel(type);
    if (!keep) return false;
    // Raised after the last refusal, so a skip that returns false leaves no flag behind.
    IsSkip = true;
    keep->SkipThisLevel();
    // The client is tested again because SkipThisLevel may have removed it.
    if (type == TaskType::Pimple && keep) keep->PimpleSkip();
    // When this fires, BtnNext sees IsSkip and passes over the remaining tasks: a skip on the
    // first of four goes straight to the level's end. A Next pressed sooner does the same and
    // cancels this call.
    Invoke(&TaskSequence::AutoNext, kAutoNextDelay);
    return true;
}

void TaskSequence::ResetTaskState() {
    // IsSkip is left out on purpose: BtnNext calls this before it reads that flag.
    IsConfetti75 = false;
    IsConfetti100 = false;
}

}  // namespace snipwell
