#pragma once
// One station slot of the training centre. An empty slot shows a closed box with a plus icon;
// a tap (not a swipe of the camera) opens the selection list, and the item placed there runs an
// endless loop with no player input: a trainee client walks in, is served while the bar over the
// station fills, pays, walks out, and the next one comes. The slot keeps its item and its state
// in the preference store (keys suffixed with BoxCount), so that the next visit pays the time
// away as away cash (two clients at most) or lets a running service go on where it would be.
//
// Service kinds by item index: 0 haircut, 1 shampoo, 2 massage (left path, lying on the table),
// 3 pedicure, each with a barber; 4 spa (tool and smoke), 5 plain seat, 6 tanning (left path,
// door and steam), without one.
//
// The slot relies on the training centre (TraningCenterManager::Instance) for the economy data,
// the figures' templates, the camera, whether the selection list is open, and the balance.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "idle/idle_currency.h"

namespace snip {
class Image;
class ParticleSystem;
}  // namespace snip

namespace snipwell {

class ItemData;
class TraningClient;
class TrainingBarber;

class ItemBox : public snip::Behaviour {
  public:
    /// Item indices of the kinds with their own behaviour.
    static constexpr int kHaircut = 0, kShampoo = 1, kMassage = 2, kPedicure = 3, kSpa = 4, kSeat = 5,
                         kTanning = 6;
    /// The kinds a station knows; stored indices outside them are an empty slot.
    static constexpr int kKinds = 7;

    /// Suffix that makes this slot's preference keys unique.
    std::string BoxCount;
    /// Right-hand path: where clients appear, the point they walk to first, the two exit points.
    snip::Handle<snip::Transform> GenPoint, ReachPoint, ExitPoint, ExitPoint1;
    /// The same for the left-hand path.
    snip::Handle<snip::Transform> GenPointLeft, ReachPointLeft, ExitPointLeft, ExitPoint1Left;
    /// By item index: where the client sits (position and rotation).
    std::vector<snip::Handle<snip::Transform>> ChairPoint;
    /// Where a massage client lies.
    snip::Handle<snip::Transform> MassagePos;
    /// The tanning booth's door, opened and closed by turning it.
    snip::Handle<snip::Transform> TanningDoor;
    /// The spa tool, tilted away while idle.
    snip::Handle<snip::Transform> SpaTool;
    snip::Handle<snip::ParticleSystem> SpaSmokePS;
    /// By item index: the item objects of this slot, hidden until one is placed.
    std::vector<snip::Handle<snip::GameObject>> Items;
    /// The slot's trainee barber, made on demand from the training centre's template.
    snip::Handle<TrainingBarber> Barber;
    /// By item index: where the barber stands.
    std::vector<snip::Handle<snip::Transform>> BarberPos;
    /// The closed box and the plus icon of an empty slot.
    snip::Handle<snip::GameObject> Box;
    snip::Handle<snip::GameObject> AddIcon;
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    snip::Handle<snip::ParticleSystem> TanningSteamPS;
    /// Coins bursting from the station when a client pays.
    snip::Handle<snip::ParticleSystem> CashPS;
    /// The progress bar's object and its fill.
    snip::Handle<snip::GameObject> canvas;
    snip::Handle<snip::Image> Progress;
    /// The trainee client now at this slot.
    snip::Handle<TraningClient> client;
    /// Item index placed here; -1 for an empty slot.
    int CP = -1;
    /// Walking speed of this slot's clients, units a second (3 until the station starts running).
    float speed = 3.0f;
    /// The stamp text read when the slot became active.
    std::string lastTime;
    /// The camera's local z when the finger last went down.
    float zpos = 0.0f;

    // ---- lifecycle ----
    /// Reads the placed item and shows it.
    void Awake() override;
    /// Resumes a running service or pays the time away, then starts the loop.
    void OnEnable() override;
    /// The clients' walking speed is drawn.
    void Start() override;
    /// Remembers where the camera stood when a finger went down.
    void Update() override;
    /// Leaving the scene switches the slot off.
    void OnDisable() override;
    /// Going to the background or losing the focus switches the slot off too, so that a process
    /// killed there is paid from a fresh stamp.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // ---- operations ----
    /// Places item `item` in this empty slot: confetti, the item drops in, its barber, the first
    /// client. Called by the training centre.
    void SetItem(int item);
    /// After a speed upgrade: a running bar fills from where it stands to 1 over the new time.
    void SpeedUpdate();
    /// The slot's tap handler: opens the selection list for an empty slot that was tapped rather
    /// than swiped past.
    void BtnPlaceItem();
    /// Shows the placed item and, for kinds with a barber, makes and places the barber.
    void SetItemAndBarber();
    /// Brings the next client in along the kind's path.
    void LoadCustomer(bool isFromUpdate);
    /// Puts the client on the chair at once and starts the service.
    void SetOnPlaceClient();
    /// The service: the bar fills over the service time.
    void StartCounting();
    /// The bar is full: the client pays and leaves.
    void OnCompleteProgress();
    /// Stores the stamp and the bar's fill (every slot, empty ones too).
    void SwitchOff();

    /// The service time of the placed kind: the centre's Speed + the kind's completeTime.
    float ServiceTime() const;
    /// What one client pays: the kind's EarningPerClient x the centre's Earning.
    IdleCurrency Pay() const;
    /// The kind placed here, or null for an empty slot.
    const ItemData* Kind() const;
    /// True while a client is being served ("B_Busy" is "y").
    bool IsBusy() const;
    /// The bar's fill, 0..1.
    float Fill() const;
    /// Clients paid at this slot in this visit, and the away cash it added.
    int ClientsPaid() const { return clientsPaid; }
    const IdleCurrency& AwayPaid() const { return awayPaid; }

    /// The preference keys of this slot.
    std::string DataKey() const { return "Box_Data" + BoxCount; }
    std::string TimeKey() const { return "LT_Box" + BoxCount; }
    std::string ProgressKey() const { return "C_P_" + BoxCount; }
    std::string BusyKey() const { return "B_Busy" + BoxCount; }

  private:
    snip::Routine IeWalk(bool isFromUpdate);
    snip::Routine IeExit();
    /// Sets "B_Busy".
    void SetBusy(bool busy);
    /// Shows the bar at `from` and fills it to 1 over `seconds`, then OnCompleteProgress.
    void FillBar(float from, float seconds);
    /// The kind's animation at the chair (step 5 of the walk), without the counting.
    void PlayKindAtChair();
    /// The barber's task, when the slot has an active barber.
    void SetBarberTask(int task);
    /// Makes a client from `template` at the generation point of the kind's path.
    TraningClient* MakeClient(int templateIndex, bool fromGetClient);
    bool UsesLeftPath() const;
    snip::Transform* Gen() const;
    snip::Transform* Reach() const;
    snip::Transform* Exit() const;
    snip::Transform* Exit1() const;
    snip::Transform* Chair() const;
    /// Moves the client to `to` (rotating to `euler` after `rotateDelay`) over `seconds`, linear.
    void WalkTo(TraningClient& c, snip::Transform& to, float seconds, float rotateDelay);
    void Resume();

    snip::Tween barTween;
    snip::RoutineId walkRoutine = 0;
    snip::RoutineId exitRoutine = 0;
    bool resumed = false;
    int clientsPaid = 0;
    IdleCurrency awayPaid;
};

}  // namespace snipwell
