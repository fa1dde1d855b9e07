/*
 * Drives one customer through a level as a state machine whose steps are timed coroutines. A
 * public operation checks the state with Expect, moves it on where it begins a new phase, and then
 * starts a routine or schedules a callback; the routines start movements, wait, and set the next
 * resting state themselves. Start leads to Waiting, GoToChair to Working, LevelComplete to
 * Verdict, and GoToNextClient or SkipLevel to the next client. The manager, screens, way points
 * and companion are looked up again at each use, and a step whose target is absent is skipped so
 * that the sequence still reaches its end.
 */
#include "game/client.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/client_presentation.h"
#include "game/client_stage.h"
#include "game/game_manager.h"
#include "game/kid_female.h"
#include "game/level_screens.h"
#include "game/loop_threshold_listener.h"
#include "game/pimple_cam_pos.h"
#include "game/rotator.h"
#include "game/task_cam_pos.h"
#include "grooming/hair_color.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/skin_mesh_deform.h"
#include "grooming/sound_manager.h"
#include "progression/aprons.h"

namespace snipwell {
namespace {

using namespace client_stage;

// Way points of the salon.
constexpr size_t kDoor = 2;
constexpr size_t kReception = 3;
// Besides being the seat, this point supplies the rotation that the client and a kid's companion
// turn to at the reception, and its local x scale is the scale target of a client who is not a
// kid. Moving or rescaling it in the scene changes all of these.
constexpr size_t kChair = 4;
constexpr size_t kWayOut = 5;

// ChangeAnim writes this to each animator it triggers. The waits in the routines are fixed numbers
// that are not derived from it, so a new speed needs those waits checked by hand.
constexpr float kAnimSpeed = 1.5f;

}  // namespace

const char* LevelStateName(LevelState state) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a state added without a name. A value outside the enum falls through to the last return.
    switch (state) {
        case LevelState::Arriving:
            return "Arriving";
        case LevelState::Waiting:
            return "Waiting";
        case LevelState::GoingToChair:
            return "GoingToChair";
        case LevelState::Working:
            return "Working";
        case LevelState::Finishing:
            return "Finishing";
        case LevelState::Verdict:
            return "Verdict";
        case LevelState::Leaving:
            return "Leaving";
    }
    return "Unknown";
}

// Defined here, where the includes complete the types that the header only forward-declares for
// its handle fields.
Client::~Client() = default;

// With three tasks, indices 0 to 2 give an entry while -1 and 3 give null; an empty Task gives
// null even at index 0. The pointer leads into the vector itself, so it must not be kept across a
// change to Task's size.
snipwell::TaskDetails* Client::CurrentTaskDetails() {
    if (currentTask < 0 || static_cast<size_t>(currentTask) >= Task.size()) return nullptr;
    return &Task[static_cast<size_t>(currentTask)];
}

// The cast only lets both overloads share one bounds check: the other overload modifies nothing,
// and the result becomes const again on return.
const snipwell::TaskDetails* Client::CurrentTaskDetails() const {
    return const_cast<Client*>(this)->CurrentTaskDetails();
}

// Looked up on each call and never cached, so callers test the result for null every time.
ILevelScreens* Client::Screens() const {
    return FindLevelScreens(*gameObject()->world());
}

IClientPresentation* Client::Presentation() const {
    return gameObject()->GetComponent<IClientPresentation>();
}

// The set insertion reports success only the first time a key is seen. Because the key is separate
// from the text, a message whose wording changes from frame to frame is still logged once.
void Client::WarnOnce(const std::string& key, const std::string& text) {
    if (warned.insert(key).second) snip::Log::Warning(text);
}

// Only checks and logs; the state itself is left alone. Callers that begin a new phase must set
// the new state before they start their routine, so that a repeated call fails here instead of
// starting the routine twice.
bool Client::Expect(LevelState expected, const char* operation) {
    if (state == expected) return true;
    snip::Log::Warning(std::string(operation) + " ignored: client '" + gameObject()->name + "' is " +
                       LevelStateName(state) + ", not " + LevelStateName(expected));
    return false;
}

// ---------------------------------------------------------------- arrival

void Client::Start() {
    // Must be set before the arrival routine starts, because that routine places, moves and turns
    // the client through this handle.
    myTrans = transform();
    const bool body = cutType == CutType::Body;
    if (body) {
        snip::SetActive(Apron, true);
        snip::SetActive(Bodyhair1, false);
        snip::SetActive(Bodyhair2, false);
        snip::SetActive(towel, false);
    } else {
        snip::SetActive(Apron, false);
    }
    if (GameManager* m = Manager()) {
        if (snip::Behaviour* lookAt = m->mainCamLookAt.Get()) lookAt->SetEnabled(false);
        if (!m->MainCamParent || !m->MainCam)
            snip::Log::Warning("The game manager has no camera pivot or main camera; client '" +
                               gameObject()->name + "' moves without them");
    } else {
        snip::Log::Warning("Client '" + gameObject()->name + "' started without a game manager");
    }
    StartRoutine(IeArrive());

    // SetPaintColor later walks this list. It is a snapshot: hair-colour components created after
    // this point are not in it, and ones destroyed since are passed over because their handle
    // gives null.
    if (IsSurpriseMeLevel) {
        hairColors.clear();
        for (HairColor* h : gameObject()->world()->FindObjectsOfType<HairColor>()) hairColors.emplace_back(h);
    }
    // Covers only a wax task that comes first; NextTask prepares the red mesh for wax tasks later
    // in the list.
    if (!Task.empty() && Task[0].taskType == TaskType::Wax) ReadyRedMesh();
    const IAprons* aprons = snip::FindService<IAprons>(*this);
    // Body clients keep the apron material of their template, and so does any client when the
    // apron service is absent or returns no material.
    if (!body && Apron && aprons) {
        if (std::shared_ptr<snip::Material> material = aprons->CurrentApronMaterial()) {
            if (auto* r = Apron->gameObject()->GetComponentInChildren<snip::Renderer>(true)) {
                r->SetSharedMaterial(std::move(material));
            } else {
                snip::Log::Warning("The apron of client '" + gameObject()->name +
                                   "' has no renderer; it keeps its look");
            }
        }
    }
}

void Client::OnDestroy() {
    // A client skipped at the reception never reaches NextClient; its companion must not stay.
    if (KidFemale* kf = KF.Get()) gameObject()->world()->Destroy(kf->gameObject());
}

// The waits add up to 2.0 s for a body client (1.0 + 0.5 + 0.5), 3.0 s for a seated adult (1.0 +
// 0.5 + 1.0 + 0.5) and 3.5 s for a kid in the chair (1.0 + 0.5 + 1.0 + 0.5 + 0.5). Until they have
// passed the state is Arriving, so both GoToChair and SkipLevel are refused.
snip::Routine Client::IeArrive() {
    state = LevelState::Arriving;
    // 0: walk in from the door to the reception.
    if (!Task.empty() && Task[0].taskType == TaskType::Wax) snip::SetActive(WaxMesh, false);
    if (GameManager* m = Manager()) {
        snip::SetActive(m->OldMirror, false);
        snip::SetActive(m->NewMirror, false);
    }
    Zoom(MainCamera(), 60.0f, 1.0f);
    MoveLocalY(Pivot(), 2.0f, 1.0f, true);
    MoveLocalZ(Pivot(), 2.2f, 1.0f, true);
    MoveLocalY(MainCamTransform(), 0.0f, 1.0f, true);
    ChangeAnim("walk");
    if (snip::Transform* door = Point(kDoor))
        myTrans->SetPositionAndRotation(door->position(), door->rotation());
    if (snip::Transform* stop = Point(kReception)) MoveWorld(myTrans.Get(), stop->position(), 1.5f, true);
    co_await snip::Wait(1.0f);

    // 1: face the chair.
    ChangeAnim("idle");
    if (snip::Transform* chair = Point(kChair)) TurnWorld(myTrans.Get(), chair->eulerAngles(), 0.5f, true);
    co_await snip::Wait(0.5f);

    // 2: to the chair (a kid to its own spot), with the camera on the salon.
    const bool kid = gender == Gender::Kid;
    if (snip::Transform* chair = Point(kChair)) {
        // A kid takes only the x of the chair point, with height 0.45 and depth 1.4 fixed here,
        // and keeps its scale. Any other client goes to the point itself and is scaled to match
        // it.
        if (kid) {
            MoveWorld(myTrans.Get(), {chair->position().x, 0.45f, 1.4f}, 1.0f, true);
        } else {
            MoveWorld(myTrans.Get(), chair->position(), 1.0f, true);
            Linear(Tweens::Scale(myTrans.Get(), chair->localScale().x, 1.0f));
        }
    }
    if (snip::Transform* cam = MainCamTransform()) cam->gameObject()->SetActive(true);
    if (snip::Camera* camera = MainCamera()) camera->SetFieldOfView(60.0f);
    // Placed outright instead of by a gradual move, which gives the pivot moves below a known
    // starting place.
    if (snip::Transform* pivot = Pivot()) pivot->SetPosition({-2.36f, 2.0f, 2.2f});
    if (GameManager* m = Manager()) m->SetChair();

    if (cutType == CutType::Body) {
        ChangeAnim("idle");
        MoveLocalY(Pivot(), 1.9f, 1.0f, true);
        MoveLocalZ(Pivot(), 2.2f, 1.0f, true);
        co_await snip::Wait(0.5f);
    } else if (!kid) {
        ChangeAnim("sit");
        co_await snip::Wait(1.0f);
        // 5
        MoveLocal(Pivot(), {-2.36f, 1.52f, 1.4f}, 1.0f, true);
        co_await snip::Wait(0.5f);
    } else {
        ChangeAnim("sit");
        MoveLocal(Pivot(), {-2.36f, 1.52f, 1.4f}, 1.0f, true);
        Zoom(MainCamera(), 70.0f, 1.0f);
        // A missing template or a template without KidFemale is logged and the arrival goes on. KF
        // then stays empty, which the later steps treat as having no companion, and an instance
        // without the component is destroyed so that no unowned object stays in the salon.
        if (!kidFemale.IsValid()) {
            snip::Log::Warning("Kid client '" + gameObject()->name + "' has no companion template");
        } else if (snip::GameObject* made = snip::Instantiate(*gameObject()->world(), kidFemale)) {
            if (KidFemale* kf = made->GetComponent<KidFemale>()) {
                KF = kf;
                if (snip::Transform* door = Point(kDoor))
                    made->transform()->SetPositionAndRotation({door->position().x, door->position().y, 0.0f},
                                                              door->rotation());
                if (snip::Transform* stop = Point(kReception))
                    MoveWorld(made->transform(), {stop->position().x, 0.0f, 0.4f}, 1.0f, false);
            } else {
                snip::Log::Error("Companion template '" + kidFemale.name +
                                 "' has no KidFemale component; it is removed");
                made->world()->Destroy(made);
            }
        }
        // After each wait the companion is read from KF again instead of through the earlier
        // pointer, since it may have been destroyed while the routine was suspended.
        co_await snip::Wait(1.0f);
        // 3
        if (KidFemale* kf = KF.Get())
            if (snip::Transform* chair = Point(kChair))
                TurnWorld(kf->transform(), chair->eulerAngles(), 0.5f, true);
        co_await snip::Wait(0.5f);
        // 4
        if (KidFemale* kf = KF.Get()) kf->ChangeAnim("idle");
        co_await snip::Wait(0.5f);
    }

    // 6: the request; the home screen may send the client to the chair from inside this call.
    state = LevelState::Waiting;
    // The state has to be Waiting before this call, or a GoToChair made from inside it would be
    // refused and the client would stay at the reception. Keep this the last step: on return the
    // state may already be GoingToChair.
    if (ILevelScreens* screens = Screens()) screens->ShowTaskPopup(TaskDetails);
}

// ---------------------------------------------------------------- the chair

void Client::GoToChair() {
    if (!Expect(LevelState::Waiting, "GoToChair")) return;
    state = LevelState::GoingToChair;
    StartRoutine(IeGoToChair());
}

// Working is reached after 0.5 s for a seated adult and after 1.5 s for either a seated kid or an
// adult body client. NextTask, SkipThisLevel and LevelComplete are refused until then.
snip::Routine Client::IeGoToChair() {
    const bool kid = gender == Gender::Kid;
    const bool body = cutType == CutType::Body;
    if (kid) {
        // 0: the companion steps aside.
        if (KidFemale* kf = KF.Get()) {
            if (snip::Transform* door = Point(kDoor)) {
                MoveWorld(kf->transform(), {door->position().x, 0.0f, 0.4f}, 1.0f, false);
                // Negating the angles mirrors the door's yaw: a door at 90 degrees gives -90, the
                // opposite direction, while a door at 0 or 180 gives the same facing.
                TurnWorld(kf->transform(), -door->eulerAngles(), 0.5f, false);
            }
        }
        co_await snip::Wait(1.0f);
        // 1
        if (GameManager* m = Manager()) snip::SetActive(m->OldChairBox, false);
        // The companion is hidden, not destroyed, because IeLevelComplete activates it again to
        // act the verdict.
        snip::SetActive(KF, false);
    }

    if (ILevelScreens* screens = Screens()) {
        const std::vector<snip::Color> colors = screens->GetBackColors();
        // The emptiness test guards the random index, which needs at least one entry; with no
        // colours the background stays as it is.
        if (snip::Camera* camera = MainCamera(); camera && !colors.empty())
            camera->backgroundColor =
                colors[static_cast<size_t>(snip::Random::Range(0, static_cast<int>(colors.size())))];
        screens->FadeGameplayImages(1.0f, 0.5f);
    }
    if (body) {
        co_await snip::Wait(1.0f);
        // 2: body work is done standing; only ordinary body clients get the tilted view.
        MoveLocalY(Pivot(), 1.6f, 0.5f, true);
        MoveLocalZ(Pivot(), 1.9f, 0.5f, true);
        MoveLocalY(MainCamTransform(), CamYPos, 0.5f, false);
        Zoom(MainCamera(), CamFOV, 0.5f);
        // The tool camera gets the same field of view as the main camera here, in the branch below
        // and in NextTask. Change the two together so that both keep showing the scene at one
        // scale.
        Zoom(ToolCamera(), CamFOV, 0.5f);
        if (!IsSpecialClient) TurnLocal(Pivot(), {13.0f, 180.0f, 0.0f}, 0.5f, false);
        TurnLocal(myTrans.Get(), {0.0f, CamYEular, 0.0f}, 0.5f, true);
        SetAnimatorEnabled(anim, false);
        SetAnimatorEnabled(Bodyhair, false);
    } else {
        MoveLocalY(Pivot(), 1.45f, 0.5f, true);
        MoveLocalZ(Pivot(), kid ? 1.14f : 1.04f, 0.5f, true);
        // CamXPos is applied only in this branch; the body view leaves the camera's local x alone.
        if (snip::Transform* cam = MainCamTransform()) {
            Tweens::LocalMoveY(cam, CamYPos, 0.5f);
            Tweens::LocalMoveX(cam, CamXPos, 0.5f);
        }
        Zoom(MainCamera(), CamFOV, 0.5f);
        Zoom(ToolCamera(), CamFOV, 0.5f);
        TurnLocal(Pivot(), {0.0f, CamYEular, 0.0f}, 0.5f, false);
        // The body animator stays off while the client is worked on. IeLevelComplete has to enable
        // it again before it triggers the stand animation.
        SetAnimatorEnabled(anim, false);
    }
    Dress();
    co_await snip::Wait(0.5f);

    // 3: the salon hides and task 0 starts.
    if (GameManager* m = Manager()) {
        snip::SetActive(m->NewSaloon, false);
        snip::SetActive(m->OldSaloon, false);
    }
    TurnLocal(Neck.Get(), {0.0f, 0.0f, NeckAngle}, 2.0f, true);
    // Set before the screens are told, so an operation that requires Working is accepted even when
    // it is called from inside ShowMatchStyle.
    state = LevelState::Working;
    if (ILevelScreens* screens = Screens()) screens->ShowMatchStyle();
    IsBlink = true;
    if (IClientPresentation* p = Presentation()) p->StartBlinking();
    if (GameManager* m = Manager())
        if (snip::Behaviour* lookAt = m->mainCamLookAt.Get()) lookAt->SetEnabled(false);
}

// Runs before the state becomes Working and looks only at the current task; with no valid task
// just the clothing changes. For a client who is not a body client, IeLevelComplete reverses the
// clothing part, while a body client keeps its apron and towel.
void Client::Dress() {
    snip::SetActive(cloth, false);
    snip::SetActive(Apron, true);
    if (cutType == CutType::Body) {
        snip::SetActive(Bodyhair1, true);
        snip::SetActive(Bodyhair2, true);
        snip::SetActive(towel, true);
        snip::SetActive(Jeans, false);
    }
    if (const snipwell::TaskDetails* task = CurrentTaskDetails()) {
        if (task->taskType == TaskType::Wax) {
            snip::SetActive(Outline, true);
            snip::SetActive(WaxMesh, true);
        } else if (task->taskType == TaskType::Pimple) {
            if (ILevelScreens* screens = Screens()) screens->ShowPimpleTutorial();
        }
    }
}

// ---------------------------------------------------------------- the task sequence

void Client::NextTask() {
    if (!Expect(LevelState::Working, "NextTask")) return;
    // With three tasks, index 1 passes because 2 is below 3, while index 2 is refused as task 3 of
    // 3. An empty list is refused too, since 0 + 1 is not below 0. The last task is left through
    // LevelComplete instead.
    if (static_cast<size_t>(currentTask) + 1 >= Task.size()) {
        snip::Log::Warning("NextTask ignored: client '" + gameObject()->name + "' is on its last task (" +
                           std::to_string(currentTask + 1) + " of " + std::to_string(Task.size()) + ")");
        return;
    }
    snip::SetActive(Task[static_cast<size_t>(currentTask)].Task, false);
    ++currentTask;
    const snipwell::TaskDetails& task = Task[static_cast<size_t>(currentTask)];
    snip::SetActive(task.Task, true);
    // Called only once currentTask and the active task object both belong to the new task.
    if (ILevelScreens* screens = Screens()) screens->StartGame();

    if (const TaskCamPos* cams = gameObject()->GetComponent<TaskCamPos>()) {
        // The first task's view comes from the client's own camera fields, so the list starts with
        // the second task: moving to index 1 reads entry 0, and three tasks need two entries.
        const size_t entry = static_cast<size_t>(currentTask) - 1;
        if (entry < cams->Pos.size()) {
            const AllPos& p = cams->Pos[entry];
            TurnLocal(Pivot(), {0.0f, p.CamAngle, 0.0f}, 1.0f, false);
            MoveLocalY(MainCamTransform(), p.CamYPos, 1.0f, false);
            Zoom(MainCamera(), p.CamFOV, 1.0f);
            TurnLocal(Neck.Get(), {0.0f, 0.0f, p.NeckAngle}, 2.0f, true);
            Zoom(ToolCamera(), p.CamFOV, 1.0f);
        } else {
            snip::Log::Warning("TaskCamPos of client '" + gameObject()->name + "' has " +
                               std::to_string(cams->Pos.size()) + " entries, none for the move to task " +
                               std::to_string(currentTask + 1) + "; the camera stays where it is");
        }
    }
    if (task.taskType == TaskType::Wax) ReadyRedMesh();
}

// Unlike the level operations, this checks no state and leaves currentTask alone. It finishes only
// the visuals; moving on is left to NextTask or LevelComplete.
void Client::AutoComplete() {
    const snipwell::TaskDetails* task = CurrentTaskDetails();
    if (!task) {
        snip::Log::Warning("AutoComplete: client '" + gameObject()->name + "' has no current task");
        return;
    }
    HideWorkArea(*task);
    if (task->taskType == TaskType::HairColor)
        if (IClientPresentation* p = Presentation()) p->StartRecolouring();
}

// A skinned mesh takes precedence, and ExtraMesh is then not touched. In that case only the
// renderer is switched off, so the object stays active along with its other components.
void Client::HideWorkArea(const snipwell::TaskDetails& task) {
    if (snip::SkinnedMeshRenderer* area = task.ExtraSMesh.Get()) {
        area->SetEnabled(false);
    } else {
        snip::SetActive(task.ExtraMesh, false);
    }
}

void Client::ReadyRedMesh() {
    snip::GameObject* red = RedMesh.Get();
    if (!red) {
        snip::Log::Warning("Wax client '" + gameObject()->name + "' has no RedMesh");
        return;
    }
    // Hidden before the renderer is looked up, so the mesh disappears even when the lookup fails
    // and the stored material and colour stay as they were.
    red->SetActive(false);
    snip::Renderer* r = red->GetComponentInChildren<snip::Renderer>(true);
    if (!r) {
        snip::Log::Warning("The RedMesh of client '" + gameObject()->name + "' has no renderer");
        return;
    }
    WaxRedMat = r->material();
    snip::Color c = WaxRedMat->GetColor("_Color");
    // Opacity is forced in both the stored colour and the material, so a later fade starts from
    // full: a material with alpha 0.4 becomes 1.0 while its red, green and blue are kept.
    c.a = 1.0f;
    WaxRedColor = c;
    WaxRedMat->SetColor("_Color", c);
}

void Client::SkipThisLevel() {
    if (!Expect(LevelState::Working, "SkipThisLevel")) return;
    IClientPresentation* presentation = Presentation();
    // Starts at the first task, not the current one; finished tasks simply get their final visuals
    // again. With three tasks, step 1 swaps object 0 for 1 and step 2 swaps 1 for 2, so the last
    // task's object ends up active. The state remains Working, which LevelComplete needs
    // afterwards.
    for (size_t i = 0; i < Task.size(); ++i) {
        if (i >= 1) {
            snip::SetActive(Task[i - 1].Task, false);
            snip::SetActive(Task[i].Task, true);
        }
        HideWorkArea(Task[i]);
        switch (Task[i].taskType) {
            case TaskType::HairColor:
                if (presentation) presentation->StartRecolouring();
                break;
            case TaskType::Wax:
                snip::SetActive(Outline, false);
                snip::SetActive(WaxMesh, false);
                snip::SetActive(BlackHeads, false);
                break;
            case TaskType::Spa:
                snip::SetActive(DirtHair, false);
                snip::SetActive(SetHair, true);
                break;
            default:
                break;
        }
    }
}

// ---------------------------------------------------------------- the end of the level

void Client::LevelComplete() {
    // Only the state is checked here, not currentTask; the caller decides that the last task is
    // done.
    if (!Expect(LevelState::Working, "LevelComplete")) return;
    state = LevelState::Finishing;
    snip::SetActive(Outline, false);
    if (Rotator* rotator = PivotRotator()) rotator->SetEnabled(false);
    StartRoutine(IeLevelComplete());
}

// The verdict is shown after 1.5 s for an adult body client (1.0 + 0.5) and 2.5 s for a seated
// adult, who also stands up. A seated kid with a companion takes 4.0 s, as the companion needs
// another 1.0 + 0.5 to walk in and turn.
snip::Routine Client::IeLevelComplete() {
    co_await snip::Wait(1.0f);

    // 1: the salon comes back and the client gets dressed.
    if (GameManager* m = Manager()) {
        snip::SetActive(m->NewSaloon, true);
        snip::SetActive(m->OldSaloon, true);
    }
    if (ILevelScreens* screens = Screens()) screens->FadeGameplayImages(0.0f, 1.0f);
    const bool body = cutType == CutType::Body;
    if (!body) {
        snip::SetActive(cloth, true);
        snip::SetActive(Jeans, true);
        snip::SetActive(Apron, false);
    }
    SetAnimatorEnabled(anim, true);
    FrameSalon();
    co_await snip::Wait(0.5f);

    // 2
    if (!body) {
        ChangeAnim("stand");
        co_await snip::Wait(1.0f);
    }

    // 3: the verdict.
    bool liked = true;
    if (ILevelScreens* screens = Screens()) {
        liked = screens->IsSucess();
    } else {
        snip::Log::Warning("No level screens: client '" + gameObject()->name + "' takes its level as liked");
    }
    state = LevelState::Verdict;
    // There are three ways to the verdict: an adult, a kid without a companion, and a kid with
    // one. Each of the first two returns right after ActVerdict, so the completion screen is
    // requested once per level.
    if (gender != Gender::Kid) {
        ActVerdict(liked, false);
        co_return;
    }
    KidFemale* kf = KF.Get();
    if (!kf) {
        snip::Log::Warning("Kid client '" + gameObject()->name +
                           "' has no companion; the kid shows the verdict");
        ActVerdict(liked, false);
        co_return;
    }
    kf->gameObject()->SetActive(true);
    kf->ChangeAnim("walk");
    if (snip::Transform* door = Point(kDoor))
        kf->transform()->SetPositionAndRotation({door->position().x, door->position().y, 0.0f},
                                                door->rotation());
    if (snip::Transform* stop = Point(kReception))
        MoveWorld(kf->transform(), {stop->position().x, 0.38f, 1.0f}, 1.0f, false);
    co_await snip::Wait(1.0f);
    if (KidFemale* k = KF.Get())
        if (snip::Transform* chair = Point(kChair))
            TurnWorld(k->transform(), chair->eulerAngles(), 0.5f, true);
    co_await snip::Wait(0.5f);
    ActVerdict(liked, true);
}

// When the companion has vanished during its walk, the client makes the gesture instead. The
// screens are told on either path, because the level can only go on from the completion screen.
void Client::ActVerdict(bool liked, bool byCompanion) {
    const char* gesture = liked ? "like" : "dislike";
    KidFemale* kf = byCompanion ? KF.Get() : nullptr;
    if (kf) {
        kf->ChangeAnim("idle");
        kf->ChangeAnim(gesture);
    } else {
        if (byCompanion)
            snip::Log::Warning("The companion of client '" + gameObject()->name +
                               "' is gone; the kid shows the verdict");
        ChangeAnim(gesture);
    }
    if (ILevelScreens* screens = Screens()) {
        screens->ShowSpeechBubble();
        screens->ShowGameCompleteScreen();
    }
}

void Client::GoToNextClient() {
    if (!Expect(LevelState::Verdict, "GoToNextClient")) return;
    // Set before anything is scheduled, so a second call is refused and NextClient is queued only
    // once. Without a way-out point the client stays where it is but is still replaced after the
    // same second.
    state = LevelState::Leaving;
    snip::Transform* out = Point(kWayOut);
    ChangeAnim("walk");
    if (out) {
        TurnWorld(myTrans.Get(), out->eulerAngles(), 0.5f, true);
        MoveWorld(myTrans.Get(), out->position(), 1.0f, true);
    }
    if (gender == Gender::Kid) {
        if (KidFemale* kf = KF.Get()) {
            kf->ChangeAnim("walk");
            if (out) {
                TurnWorld(kf->transform(), out->eulerAngles(), 0.5f, true);
                MoveWorld(kf->transform(), out->position(), 1.0f, true);
            }
        }
    }
    if (ILevelScreens* screens = Screens()) screens->HideSpeechBubbles();
    Invoke(&Client::NextClient, 1.0f);
}

// The companion is handled after NewClient, which replaces this client. The lines that follow
// still use its object and fields, so its destruction must not take effect before this method
// returns.
void Client::NextClient() {
    if (GameManager* m = Manager()) {
        m->NewClient();
    } else {
        snip::Log::Warning("NextClient: there is no game manager to bring the next client");
    }
    if (gender == Gender::Kid)
        if (KidFemale* kf = KF.Get()) gameObject()->world()->Destroy(kf->gameObject());
}

void Client::SkipLevel() {
    if (!Expect(LevelState::Waiting, "SkipLevel")) return;
    state = LevelState::Leaving;
    StartRoutine(IeSkipLevel());
}

snip::Routine Client::IeSkipLevel() {
    FrameSalon();
    co_await snip::Wait(0.5f);
    ChangeAnim("stand");
    co_await snip::Wait(1.0f);
    ChangeAnim("walk");
    if (snip::Transform* out = Point(kWayOut)) {
        TurnWorld(myTrans.Get(), out->eulerAngles(), 0.5f, true);
        MoveWorld(myTrans.Get(), out->position(), 1.0f, true);
    }
    co_await snip::Wait(1.0f);
    if (GameManager* m = Manager()) m->NewClient();
}

// ---------------------------------------------------------------- small operations

void Client::ChangeAnim(const std::string& animation) {
    // One trigger goes to the body and its garments alike so that they move together; empty
    // handles are skipped. The companion is not in this list and is animated through its own
    // ChangeAnim.
    for (const snip::Handle<snip::Animator>* a : {&anim, &cloth, &Apron, &Jeans, &Bodyhair}) {
        if (snip::Animator* animator = a->Get()) {
            animator->SetTrigger(animation);
            animator->SetSpeed(kAnimSpeed);
        }
    }
}

void Client::StopBlinking() {
    IsBlink = false;
    if (IClientPresentation* p = Presentation()) p->HideCutArea();
}

void Client::SetTrimmerSize() {
    snip::World* world = gameObject()->world();
    // Collected first: a listener may create or destroy objects while it re-reads.
    std::vector<snip::Handle<snip::Component>> listeners;
    for (LoopThresholdListener* l : world->FindObjectsOfType<LoopThresholdListener>())
        if (auto* c = dynamic_cast<snip::Component*>(l)) listeners.emplace_back(c);
    // The handles are cast back to the listener type just before use. One destroyed by an earlier
    // listener gives null, and the cast of null is null, so it is skipped.
    for (const auto& h : listeners)
        if (auto* l = dynamic_cast<LoopThresholdListener*>(h.Get())) l->SetLoopThreshold();
}

// Changes only the listed components, not the client's own PaintColor; with an empty list it does
// nothing.
void Client::SetPaintColor(const snip::Color& color) {
    for (const snip::Handle<HairColor>& h : hairColors)
        if (HairColor* hair = h.Get()) hair->paintColor = color;
}

void Client::DeformMesh(const snip::Vector3& p) {
    // Calls 1, 3 and 5 only set the flag, and calls 2, 4 and 6 push. The flag flips once per call,
    // not per mesh, so all soft meshes are pushed by the same call.
    if (!IsDeform) {
        IsDeform = true;
        return;
    }
    IsDeform = false;
    for (const snip::Handle<SkinMeshDeform>& soft : DeformGO)
        if (SkinMeshDeform* s = soft.Get()) s->AddDeformingForce(p, DeformForce);
}

void Client::PluckDone() {
    snip::SetActive(Outline, false);
}

// SkipThisLevel applies the same pair of changes, so running both in either order ends in the same
// look.
void Client::SpaDone() {
    snip::SetActive(DirtHair, false);
    snip::SetActive(SetHair, true);
}

}  // namespace snipwell
