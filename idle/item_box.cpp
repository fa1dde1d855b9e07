/*
 * Runs one station as a chain in which each stage starts the next. LoadCustomer makes a client and
 * starts IeWalk, which leads to StartCounting; the end of the bar's tween calls
 * OnCompleteProgress, and its IeExit pays, walks the client out and calls LoadCustomer again.
 * Awake has to set CP before OnEnable resumes the slot, since CP picks the path, chair, animation
 * and pay throughout. The busy flag is stored whenever it changes, the time stamp and bar fill in
 * SwitchOff, and Resume hands all three to PlanResume to decide how the visit begins.
 */
#include "idle/item_box.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/scene/prefab.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "idle/idle_game_data.h"
#include "idle/item_data.h"
#include "idle/slot_resume.h"
#include "idle/training_barber.h"
#include "idle/traning_center_manager.h"
#include "idle/traning_client.h"

namespace snipwell {
namespace {

using snip::Vector3;

// Looked up afresh on each call and null when there is no training centre, so callers test the
// result before using it.
TraningCenterManager* Centre() {
    return TraningCenterManager::Instance.Get();
}

/// Below this a service would end in the frame it starts; a station always takes a moment.
constexpr float kShortestService = 0.1f;
/// How far a tap may move the camera and still count as a tap.
constexpr float kTapSlack = 0.5f;
// These four are local Euler angles: the spa tool tilts by 50 about x while idle, and the tanning
// door swings by 100 about y to open.
constexpr Vector3 kSpaToolIdle{-50, 0, 0};
constexpr Vector3 kSpaToolServing{0, 0, 0};
constexpr Vector3 kDoorOpen{0, -100, 0};
constexpr Vector3 kDoorClosed{0, 0, 0};

// Gives null for an index outside the list as well as for an empty handle. An empty slot has CP
// -1, so Chair() can be asked for there without reading out of bounds.
snip::Transform* At(const std::vector<snip::Handle<snip::Transform>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void Play(const snip::Handle<snip::ParticleSystem>& ps) {
    if (snip::ParticleSystem* p = ps.Get()) p->Play();
}

void Stop(const snip::Handle<snip::ParticleSystem>& ps) {
    if (snip::ParticleSystem* p = ps.Get()) p->Stop();
}

}  // namespace

// ---- lifecycle ----

void ItemBox::Awake() {
    // The default of -1 stands for a slot where nothing was ever placed, which keeps it apart from
    // item 0, the haircut.
    const int stored = snip::PlayerPrefs::GetInt(DataKey(), -1);
    CP = -1;
    if (stored >= 0) {
        TraningCenterManager* centre = Centre();
        const int kinds = centre ? static_cast<int>(centre->itemDatas.size()) : 0;
        // Both limits are needed: kKinds bounds the kinds this class has behaviour for, while the
        // length of itemDatas bounds what can be indexed. A null entry in the list is refused too.
        if (stored < kKinds && stored < kinds && centre->itemDatas[static_cast<size_t>(stored)])
            CP = stored;
        else
            // A kind this build does not have: the slot stays empty rather than reach past the list.
            snip::Log::Warning("Station " + BoxCount + ": the stored item " + std::to_string(stored) +
                               " is no station kind; the slot is empty");
    }
    snip::SetActive(canvas, false);
    if (CP >= 0) {
        SetItemAndBarber();
        snip::SetActive(AddIcon, false);
        snip::SetActive(Box, false);
    }
}

void ItemBox::OnEnable() {
    // A slot switched off and on again within one visit keeps running as it was; the time away
    // is measured once, when the visit begins.
    if (resumed) return;
    // Set before Resume and not cleared again, so away cash is paid and the first client brought
    // in once per object, however often the slot is enabled.
    resumed = true;
    Resume();
}

void ItemBox::Start() {
    // Walk durations are distance divided by this speed, so the range must stay above zero. A
    // stretch of 6 units takes 3 s at speed 2 and 1.2 s at speed 5.
    speed = snip::Random::Range(2.0f, 5.0f);
}

// Records the camera's z at the moment a touch begins, before a drag can move it. BtnPlaceItem
// later compares the camera with this value to tell a tap from a swipe.
void ItemBox::Update() {
    for (int i = 0; i < snip::Input::touchCount(); ++i)
        if (snip::Input::GetTouch(i).phase == snip::TouchPhase::Began) {
            TraningCenterManager* centre = Centre();
            if (snip::Transform* cam = centre ? centre->cameraPos.Get() : nullptr)
                zpos = cam->localPosition().z;
            break;
        }
}

// This and the next three events can follow one another when the game is left. Each one rewrites
// the same two keys, so the latest stamp and fill are the ones that stand.
void ItemBox::OnDisable() {
    SwitchOff();
}

void ItemBox::OnApplicationPause(bool paused) {
    if (paused) SwitchOff();
}

void ItemBox::OnApplicationFocus(bool focused) {
    if (!focused) SwitchOff();
}

void ItemBox::OnApplicationQuit() {
    SwitchOff();
}

// ---- resume and away cash ----

void ItemBox::Resume() {
    // The old stamp has to be read before any SwitchOff replaces it, or the time away would be
    // measured from the wrong moment.
    lastTime = snip::PlayerPrefs::GetString(TimeKey(), "");
    if (CP < 0) return;
    TraningCenterManager* centre = Centre();
    const std::optional<snip::UtcTime> stamp = ReadSlotStamp(lastTime, TimeKey());
    // With an unreadable stamp `away` stays empty, which tells PlanResume that the time away is
    // unknown rather than zero.
    if (!stamp) lastTime.clear();
    std::optional<double> away;
    if (stamp) away = SecondsAway(*stamp, snip::WallClock::UtcNow());
    float progress = snip::PlayerPrefs::GetFloat(ProgressKey(), 0.0f);
    // The range is negated so that a stored NaN is caught as well, since NaN fails both
    // comparisons.
    if (!(progress >= 0.0f && progress <= 1.0f)) {
        snip::Log::Warning("Station " + BoxCount + ": the stored bar fill " + std::to_string(progress) +
                           " is outside 0..1; it counts as 0");
        progress = 0.0f;
    }
    const bool busy = IsBusy();
    const SlotResume plan = PlanResume(busy, progress, away, ServiceTime());
    switch (plan.kind) {
        case SlotResume::Kind::Continue: {
            const int templates = centre ? static_cast<int>(centre->traningClients.size()) : 0;
            if (templates > 0) {
                // The figure is placed straight at its station below instead of going through
                // LoadCustomer, because IeWalk would start the service over.
                MakeClient(snip::Random::Range(0, templates), false);
                if (TraningClient* c = client.Get()) {
                    snip::Transform* chair = Chair();
                    if (CP == kMassage && MassagePos) {
                        c->transform()->SetPositionAndRotation(
                            MassagePos->position(), chair ? chair->rotation() : MassagePos->rotation());
                    } else if (chair) {
                        c->transform()->SetPositionAndRotation(chair->position(), chair->rotation());
                        c->SetAnim("sit");
                    }
                }
            } else {
                snip::Log::Warning("Station " + BoxCount +
                                   ": no client templates; the service goes on without a client");
            }
            // Task 0 is what OnCompleteProgress sets when a service ends, so working tasks are
            // shifted by one: haircut (0) becomes task 1 and pedicure (3) task 4.
            SetBarberTask(CP + 1);
            PlayKindAtChair();
            // FillBar is called directly because StartCounting would put the bar back to 0 and run
            // the full service time. Resume then returns without LoadCustomer, as IeExit brings
            // the next client once this bar is full; a second client here would take over the
            // `client` handle.
            FillBar(plan.fill, plan.remaining);
            return;
        }
        case SlotResume::Kind::AwayPay: {
            // Pay() reads the current multiplier, so the away clients are paid at today's rate: 2
            // clients at 50 each give 100.
            const IdleCurrency pay = Pay() * plan.clients;
            awayPaid = awayPaid + pay;
            if (centre) centre->SetAwayCash(pay);
            // That client is paid; the slot no longer counts as serving one.
            if (busy) SetBusy(false);
            break;
        }
        case SlotResume::Kind::Fresh:
            break;
    }
    SetItemAndBarber();
    snip::SetActive(AddIcon, false);
    snip::SetActive(Box, false);
    // Passing false allows IeWalk to seat this first client at once, so a visit can open with some
    // stations already at work.
    LoadCustomer(false);
}

// Stamp and fill belong together: Resume needs the fill to know how far the service had got at the
// time of the stamp.
void ItemBox::SwitchOff() {
    lastTime = SlotStampText(snip::WallClock::UtcNow());
    snip::PlayerPrefs::SetString(TimeKey(), lastTime);
    snip::PlayerPrefs::SetFloat(ProgressKey(), Fill());
}

// ---- placing ----

void ItemBox::BtnPlaceItem() {
    TraningCenterManager* centre = Centre();
    if (!centre) return;
    snip::Transform* cam = centre->cameraPos.Get();
    // Without a camera, z equals zpos and the swipe test below passes. With one, a touch that
    // began at z 10 still counts as a tap at 10.4 but not at 10.6.
    const float z = cam ? cam->localPosition().z : zpos;
    // The finger swept the camera along the salon: that was a swipe, not a tap on this slot.
    if (z < zpos - kTapSlack || z > zpos + kTapSlack) return;
    if (CP >= 0 || centre->IsCanvas) return;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    centre->ShowItemUpdateOption(this);
}

void ItemBox::SetItem(int item) {
    if (CP >= 0) {
        snip::Log::Warning("Station " + BoxCount + " already holds an item; a placed item stays");
        return;
    }
    TraningCenterManager* centre = Centre();
    const int kinds = centre ? static_cast<int>(centre->itemDatas.size()) : 0;
    if (item < 0 || item >= kKinds || item >= kinds) {
        snip::Log::Warning("Station " + BoxCount + ": item " + std::to_string(item) + " is no station kind");
        return;
    }
    // CP has to be set before the calls below, since SetItemAndBarber and LoadCustomer both return
    // at once while it is negative.
    CP = item;
    snip::SetActive(AddIcon, false);
    snip::SetActive(Box, false);
    Play(ConfettiPS);
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();
    SetItemAndBarber();
    snip::GameObject* model =
        CP < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(CP)].Get() : nullptr;
    if (snip::Transform* t = model ? model->transform() : nullptr) {
        // The item drops in from its holder's local z -4 back to where it stands.
        const float home = t->localPosition().z;
        // The resting z was saved in `home` first, because this position is about to be
        // overwritten and the tween needs it as its target.
        Vector3 p = t->localPosition();
        p.z = -4.0f;
        t->SetLocalPosition(p);
        snip::Tweens::LocalMoveZ(t, home, 0.5f);
    }
    // Stored after the checks above, so that Awake finds the same kind on the next visit.
    snip::PlayerPrefs::SetInt(DataKey(), item);
    LoadCustomer(true);
    if (CP == kSpa)
        if (snip::Transform* tool = SpaTool.Get()) tool->SetLocalEulerAngles(kSpaToolIdle);
}

// Can be called repeatedly: Awake, Resume and SetItem all use it, and a barber is only
// instantiated while the slot has none. Later calls just put the existing barber back in place.
void ItemBox::SetItemAndBarber() {
    if (CP < 0) return;
    if (CP < static_cast<int>(Items.size())) snip::SetActive(Items[static_cast<size_t>(CP)], true);
    // Relies on the order of the item indices: the kinds with a barber are 0 to 3, and everything
    // from kSpa up has none.
    if (CP >= kSpa) return;
    TraningCenterManager* centre = Centre();
    if (!Barber && centre && centre->barber.IsValid()) {
        if (snip::GameObject* g = snip::Instantiate(centre->barber, nullptr)) {
            Barber = g->GetComponent<TrainingBarber>();
            if (!Barber)
                snip::Log::Warning("Station " + BoxCount + ": the barber template has no TrainingBarber");
        }
    }
    if (TrainingBarber* b = Barber.Get())
        if (snip::Transform* at = At(BarberPos, CP))
            b->transform()->SetPositionAndRotation(at->position(), at->rotation());
}

// ---- the loop ----

TraningClient* ItemBox::MakeClient(int templateIndex, bool fromGetClient) {
    TraningCenterManager* centre = Centre();
    if (!centre) return nullptr;
    const snip::Prefab* prefab = nullptr;
    if (fromGetClient) {
        prefab = centre->GetClient();
    } else if (templateIndex >= 0 && templateIndex < static_cast<int>(centre->traningClients.size())) {
        prefab = &centre->traningClients[static_cast<size_t>(templateIndex)];
    }
    if (!prefab) return nullptr;
    snip::Transform* gen = Gen();
    const Vector3 at = gen ? gen->position() : transform()->position();
    snip::GameObject* g = snip::Instantiate(*prefab, at, snip::math::Identity(), nullptr);
    if (!g) return nullptr;
    TraningClient* c = g->GetComponent<TraningClient>();
    if (!c) {
        snip::Log::Error("Station " + BoxCount + ": the client template " + prefab->name +
                         " has no TraningClient");
        // The figure is already in the world by now, so it is removed rather than left standing
        // with no station in charge of it.
        gameObject()->world()->Destroy(g);
        return nullptr;
    }
    client = c;
    if (CP == kMassage) c->SetMassageTableCloth();
    return c;
}

void ItemBox::LoadCustomer(bool isFromUpdate) {
    if (CP < 0) return;
    if (!MakeClient(-1, true)) return;
    walkRoutine = StartRoutine(IeWalk(isFromUpdate));
}

// The turn takes 0.5 s whatever the length of the walk. The delay is clamped because callers
// subtract from the walking time: a walk of 0.2 s less 0.3 s would give -0.1 s.
void ItemBox::WalkTo(TraningClient& c, snip::Transform& to, float seconds, float rotateDelay) {
    snip::Tweens::Rotate(c.transform(), to.eulerAngles(), 0.5f).SetDelay(std::max(0.0f, rotateDelay));
    snip::Tweens::Move(c.transform(), to.position(), seconds).SetEase(snip::Ease::Linear);
}

snip::Routine ItemBox::IeWalk(bool isFromUpdate) {
    // If value() is spread evenly over 0 to 1, about three in ten clients skip the walk. Clients
    // loaded with isFromUpdate true, those after a placing or after a previous client has left, go
    // on to the walk.
    if (!isFromUpdate && snip::Random::value() >= 0.7f) {
        SetOnPlaceClient();
        co_return;
    }
    // The whole-number Range leaves out its upper end, as its use for list indices also requires,
    // so the wait is 0 to 9 full seconds. It keeps the stations from moving in step.
    co_await snip::Wait(static_cast<float>(snip::Random::Range(0, 10)));
    snip::Transform* gen = Gen();
    snip::Transform* reach = Reach();
    snip::Transform* chair = Chair();
    if (!client) co_return;
    if (!gen || !reach || !chair) {
        snip::Log::Warning("Station " + BoxCount +
                           " is missing a point of its path; the client sits down at once");
        SetOnPlaceClient();
        co_return;
    }
    if (CP == kTanning)
        if (snip::Transform* door = TanningDoor.Get())
            snip::Tweens::LocalRotate(door, kDoorOpen, 1.0f).SetEase(snip::Ease::Linear);
    const float d1 = snip::math::Distance(gen->position(), reach->position()) / speed;
    client->SetAnim("walk");
    WalkTo(*client, *reach, d1, 0.0f);
    co_await snip::Wait(d1);
    // The client or a path point may have been destroyed during the wait, so the handle is tested
    // again and the raw pointers are fetched anew. The same rule applies after every later wait
    // that is followed by their use.
    if (!client || !(reach = Reach()) || !(chair = Chair())) co_return;

    client->transform()->LookAt(chair->position());
    const float d2 = snip::math::Distance(reach->position(), chair->position()) / speed;
    // The turn to the chair's rotation starts 0.3 s before arrival and so ends about 0.2 s after
    // it. Until then the client faces the way it walks, as set by LookAt.
    WalkTo(*client, *chair, d2, d2 - 0.3f);
    co_await snip::Wait(d2);
    if (!client) co_return;

    if (CP == kTanning) {
        Play(TanningSteamPS);
        if (snip::Transform* door = TanningDoor.Get())
            snip::Tweens::LocalRotate(door, kDoorClosed, 1.0f).SetEase(snip::Ease::Linear);
    } else if (CP != kMassage) {
        client->SetAnim("sit");
        co_await snip::Wait(2.0f);
        if (!client) co_return;
    }
    StartCounting();
    SetBarberTask(CP + 1);
    PlayKindAtChair();
}

void ItemBox::PlayKindAtChair() {
    TraningClient* c = client.Get();
    switch (CP) {
        case kShampoo:
            if (c) c->SetAnim("shampoo");
            break;
        case kMassage:
            if (c) {
                c->SetAnim("massage");
                // The client is moved over one second. For one already put at MassagePos by Resume
                // or SetOnPlaceClient, start and end are the same point and nothing visibly moves.
                if (MassagePos)
                    snip::Tweens::Move(c->transform(), MassagePos->position(), 1.0f)
                        .SetEase(snip::Ease::Linear);
            }
            break;
        case kPedicure:
            if (c) c->SetAnim("pedicure");
            break;
        case kSpa:
            if (snip::Transform* tool = SpaTool.Get()) tool->SetLocalEulerAngles(kSpaToolServing);
            Play(SpaSmokePS);
            break;
        // Haircut, plain seat and tanning have no extra step here, so the client keeps the
        // animation it was given before.
        default:
            break;
    }
}

// The shortcut past the walk, used for clients who are already there and when a path point is
// missing. It does nothing without a client, so the service does not start either.
void ItemBox::SetOnPlaceClient() {
    TraningClient* c = client.Get();
    if (!c) return;
    snip::Transform* chair = Chair();
    if (CP == kMassage) {
        if (MassagePos)
            c->transform()->SetPositionAndRotation(MassagePos->position(),
                                                   chair ? chair->rotation() : MassagePos->rotation());
        c->SetMassageTableCloth();
    } else {
        if (chair) c->transform()->SetPositionAndRotation(chair->position(), chair->rotation());
        c->SetAnim("sit");
    }
    SetBarberTask(CP + 1);
    PlayKindAtChair();
    StartCounting();
}

void ItemBox::StartCounting() {
    // Stored when the service begins, not when the client appears: a client still walking in when
    // the player leaves is not counted as being served.
    SetBusy(true);
    FillBar(0.0f, ServiceTime());
}

void ItemBox::FillBar(float from, float seconds) {
    snip::SetActive(canvas, true);
    snip::Image* bar = Progress.Get();
    // The old tween must go before a new one starts. Otherwise two of them would write the same
    // bar, and each would call OnCompleteProgress, paying twice for one client.
    barTween.Kill();
    if (!bar) {
        snip::Log::Warning("Station " + BoxCount + " has no progress bar; the service ends at once");
        OnCompleteProgress();
        return;
    }
    bar->SetFillAmount(from);
    // The callbacks hold handles instead of raw pointers because the bar or the slot may be
    // destroyed while the tween runs; they then find null and do nothing.
    snip::Handle<snip::Image> fill(bar);
    snip::Handle<ItemBox> self(this);
    barTween = snip::Tweens::Float(
                   bar, [fill] { return fill ? fill->fillAmount() : 0.0f; },
                   [fill](float v) {
                       if (snip::Image* i = fill.Get()) i->SetFillAmount(v);
                   },
                   1.0f, std::max(0.0f, seconds))
                   .SetEase(snip::Ease::Linear)
                   .SetLink(this)
                   .OnComplete([self] {
                       if (ItemBox* b = self.Get()) b->OnCompleteProgress();
                   });
}

void ItemBox::SpeedUpdate() {
    // Both tests matter: the stored flag says that a service is on, and the active tween says that
    // its bar is really moving. With a bar at 0.5 and a new time of 8 s, the remaining half takes
    // all 8 s.
    if (!IsBusy() || !barTween.IsActive()) return;
    // The running client takes the whole new time from where its bar stands.
    FillBar(Fill(), ServiceTime());
}

void ItemBox::OnCompleteProgress() {
    snip::SetActive(canvas, false);
    SetBarberTask(0);
    exitRoutine = StartRoutine(IeExit());
}

snip::Routine ItemBox::IeExit() {
    Play(CashPS);
    // The flag is cleared and the money paid before the first wait. If the player leaves while the
    // client walks out, the stored state no longer shows a service that could be paid again.
    SetBusy(false);
    // Worked out at the end of the service, so an earning upgrade bought while the bar was filling
    // already counts for this client.
    const IdleCurrency pay = Pay();
    ++clientsPaid;
    if (TraningCenterManager* centre = Centre()) {
        centre->UpdateMoney(pay);
        centre->ReportClientPaid(BoxCount, pay);
    }
    if (CP == kTanning) {
        Stop(TanningSteamPS);
        if (snip::Transform* door = TanningDoor.Get())
            snip::Tweens::LocalRotate(door, kDoorOpen, 1.0f).SetEase(snip::Ease::Linear);
    } else if (CP == kSpa) {
        if (snip::Transform* tool = SpaTool.Get()) tool->SetLocalEulerAngles(kSpaToolIdle);
        Stop(SpaSmokePS);
    }
    if (TraningClient* c = client.Get()) c->SetAnim("stand");
    co_await snip::Wait(1.0f);

    snip::Transform* exit = Exit();
    snip::Transform* exit1 = Exit1();
    // The walk out is skipped when the client or an exit point is missing, but the lines after it
    // still run, so the loop carries on.
    if (client && exit && exit1) {
        client->transform()->LookAt(exit->position());
        const float d = snip::math::Distance(client->transform()->position(), exit->position()) / speed;
        client->SetAnim("walk");
        WalkTo(*client, *exit, d, 0.0f);
        co_await snip::Wait(d);
        if (client && (exit = Exit()) && (exit1 = Exit1())) {
            client->transform()->LookAt(exit1->position());
            const float d1 = snip::math::Distance(exit->position(), exit1->position()) / speed;
            WalkTo(*client, *exit1, d1, 0.0f);
            co_await snip::Wait(d1);
        }
    }
    // Destroyed before LoadCustomer, since MakeClient overwrites `client` and the old figure would
    // otherwise stay in the scene with nothing pointing to it.
    if (TraningClient* c = client.Get()) gameObject()->world()->Destroy(c->gameObject());
    client = nullptr;
    LoadCustomer(true);
}

// ---- reading the slot ----

void ItemBox::SetBusy(bool busy) {
    snip::PlayerPrefs::SetString(BusyKey(), busy ? "y" : "n");
}

// Read from the preference store and not from a member, so the answer outlives the process and
// Resume can tell that a service was cut off. A slot with no stored flag counts as not busy.
bool ItemBox::IsBusy() const {
    return snip::PlayerPrefs::GetString(BusyKey(), "n") == "y";
}

float ItemBox::Fill() const {
    const snip::Image* bar = Progress.Get();
    return bar ? bar->fillAmount() : 0.0f;
}

void ItemBox::SetBarberTask(int task) {
    TrainingBarber* b = Barber.Get();
    // An inactive barber is passed over, so a task set in that state is dropped and not applied
    // later.
    if (b && b->gameObject()->activeInHierarchy()) b->SetAnimator(task);
}

const ItemData* ItemBox::Kind() const {
    TraningCenterManager* centre = Centre();
    if (!centre || CP < 0 || CP >= static_cast<int>(centre->itemDatas.size())) return nullptr;
    return centre->itemDatas[static_cast<size_t>(CP)].get();
}

float ItemBox::ServiceTime() const {
    TraningCenterManager* centre = Centre();
    const ItemData* kind = Kind();
    const float base = centre && centre->idleGameData ? centre->idleGameData->MyData.Speed : 0.0f;
    const float own = kind ? kind->completeTime : 0.0f;
    // A base of 6 s and an own time of 4 s give 10 s. The lower bound takes over when the centre
    // or kind is missing, or when repeated speed upgrades have brought the sum close to zero.
    return std::max(kShortestService, base + own);
}

IdleCurrency ItemBox::Pay() const {
    TraningCenterManager* centre = Centre();
    const ItemData* kind = Kind();
    // Without a kind or economy data a default amount is returned, so callers can pass the result
    // on without a check of their own.
    if (!kind || !centre || !centre->idleGameData) return {};
    return kind->EarningPerClient * centre->idleGameData->MyData.Earning;
}

// The single place that decides the side. The four getters below follow it, which keeps a client's
// start, first stop and exits on the same path; each of them can return null when its point is not
// set.
bool ItemBox::UsesLeftPath() const {
    return CP == kMassage || CP == kTanning;
}

snip::Transform* ItemBox::Gen() const {
    return (UsesLeftPath() ? GenPointLeft : GenPoint).Get();
}
snip::Transform* ItemBox::Reach() const {
    return (UsesLeftPath() ? ReachPointLeft : ReachPoint).Get();
}
snip::Transform* ItemBox::Exit() const {
    return (UsesLeftPath() ? ExitPointLeft : ExitPoint).Get();
}
snip::Transform* ItemBox::Exit1() const {
    return (UsesLeftPath() ? ExitPoint1Left : ExitPoint1).Get();
}
snip::Transform* ItemBox::Chair() const {
    return At(ChairPoint, CP);
}

}  // namespace snipwell
