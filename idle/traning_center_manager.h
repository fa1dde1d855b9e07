#pragma once
// The training centre's scene controller: the selection list from which an item is placed into
// an empty slot (the first one free, later ones for money or a rewarded video), the two global
// upgrades with their prices, the away cash the stations earned while the player was away and its
// collection, the swipe hint after the first placement, and the way back to the salon (the barber
// scene is preloaded 3 s after the start with its activation held until Back).
//
// The balance is the game's one balance, GameData's record, the same object the salon loaded
// (data assets live across scenes); every change made here is saved at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/prefab.h"
#include "idle/idle_currency.h"

namespace snip {
class ScrollRect;
class Text;
}  // namespace snip

namespace snipwell {

class GameData;
class IdleGameData;
class ItemBox;
class ItemData;
class ItemListView;
class PSAnim;

/// A picture that floats up over a button after an upgrade (or when the money is not enough):
/// a copy is made from `image` under `parent` each time.
struct FloatingImage {
    snip::Prefab image;
    snip::Handle<snip::Transform> parent;
};

/// One thing the training centre did in this visit, for the runner's progress lines and tests.
struct TrainingEvent {
    enum class Kind { Place, Upgrade, ClientPaid, AwayCollected };
    Kind kind = Kind::Place;
    /// Place: the item's name; Upgrade: "earning" or "speed"; ClientPaid: the slot's BoxCount.
    std::string what;
    /// Place: "free", "coins" or "video".
    std::string how;
    /// The money that moved: the price paid (0 for free and video), the pay or the away cash.
    IdleCurrency amount;
    /// The balance after it.
    IdleCurrency balance;
};

class TraningCenterManager : public snip::Behaviour {
  public:
    /// Build index of the barber scene.
    static constexpr int kBarberScene = 2;
    /// Seconds after the start when the away cash is shown and when the way back is preloaded.
    static constexpr float kAwayCashDelay = 1.0f;
    static constexpr float kBackPreloadDelay = 3.0f;

    /// The scene's training centre; set by the first one created, none once it is destroyed.
    static inline snip::Handle<TraningCenterManager> Instance;

    /// The economy data (the build's asset when the scene leaves it unset).
    std::shared_ptr<IdleGameData> idleGameData;
    /// The game's data, whose record holds the balance.
    std::shared_ptr<GameData> gameData;
    /// Templates of trainee clients, handed out in turn.
    std::vector<snip::Prefab> traningClients;
    /// The selection list entry; `ItemList` is the list container, whose first child is the
    /// template's own (hidden) copy, so an entry's item index is its sibling position - 1.
    snip::Prefab ItemListViewTemplate;
    snip::Handle<snip::Transform> ItemList;
    /// The station kinds in item-index order.
    std::vector<std::shared_ptr<ItemData>> itemDatas;
    /// Template of the trainee barber.
    snip::Prefab barber;
    /// Every station slot of the scene.
    std::vector<snip::Handle<ItemBox>> itemBoxes;
    /// The selection list panel and its scroll area.
    snip::Handle<snip::GameObject> ItemSelectionCanvas;
    snip::Handle<snip::ScrollRect> ItemScroll;
    /// The upgrade panel.
    snip::Handle<snip::GameObject> UpgradeCanvas;
    /// The balance label, the two upgrade price labels and the earning multiplier label.
    snip::Handle<snip::Text> tCash;
    snip::Handle<snip::Text> tEarningUpdateCost;
    snip::Handle<snip::Text> tSpeedUpdateCost;
    snip::Handle<snip::Text> tEarnNextEarning;
    /// Float up after a successful upgrade.
    FloatingImage EarnImage, SpeedImage;
    /// Float up when the money is not enough.
    FloatingImage NEMEarn, NEMSpeed;
    /// The hand pointing at a slot before the first placement.
    snip::Handle<snip::GameObject> Hand;
    /// The selection list's close button.
    snip::Handle<snip::GameObject> CloseBtn;
    /// The away-cash popup (modal: only its collect button closes it) and its amount.
    snip::Handle<snip::GameObject> AwayCashPopup;
    snip::Handle<snip::Text> tAwayCash;
    snip::Handle<snip::GameObject> SwipeTut;
    /// The coins flying to the balance when the away cash is collected.
    snip::Handle<PSAnim> MoneyPS;
    /// True while the selection list is open.
    bool IsCanvas = false;
    /// The camera's transform.
    snip::Handle<snip::Transform> cameraPos;
    /// The slot the selection list is filling.
    snip::Handle<ItemBox> box;
    /// What the stations earned while the player was away, this visit.
    IdleCurrency awayCash;
    /// The preloaded barber scene; empty until the preload starts.
    snip::AsyncOperation barberScene;
    /// Position of the next client template.
    int ClientCount = 0;

    // ---- lifecycle ----
    /// Takes Instance and loads the economy data.
    void Awake() override;
    /// Builds the selection list, shows the prices and balance, reports the visit, and times the
    /// away-cash popup and the way back.
    void Start() override;
    void OnDestroy() override;

    // ---- operations used by the slots and the list ----
    /// The client templates in turn; null when there are none (with a warning).
    const snip::Prefab* GetClient();
    /// Adds `cash` to the balance (purchases pass the negated price), saves and shows it.
    void UpdateMoney(const IdleCurrency& cash);
    /// Adds a slot's pay for the time away.
    void SetAwayCash(const IdleCurrency& cash);
    /// Opens the selection list for `slot`, scrolled to the top.
    void ShowItemUpdateOption(ItemBox* slot);
    /// Places kind `item` into the slot the list was opened for.
    void UpdateItem(int item);
    /// Shows the two upgrade prices and the earning multiplier.
    void SetText();
    /// Hides the list; before the first placement the hand instead of the upgrades.
    void ShowCanvas();

    // ---- buttons ----
    void BtnEarningUpdate();
    void BtnSpeedUpdate();
    /// The away cash goes to the balance, the coins fly and the popup closes.
    void btnCollectAwayCash();
    void BtnCloseSelection();
    /// Back to the salon, once its preload has started.
    void BtnBack();

    // ---- timed ----
    void ShowAwayCashPopup();
    void LoadBackScene();

    /// True while the away-cash popup waits to be collected.
    bool IsAwayCashShown() const;
    /// The list entries, in item order.
    std::vector<ItemListView*> Entries() const;
    /// A client's pay, counted for this visit's record (called by the slots).
    void ReportClientPaid(const std::string& slot, const IdleCurrency& pay);
    /// A placement, counted for this visit's record (called by the list entries).
    void ReportPlacement(const std::string& item, const std::string& how, const IdleCurrency& price);
    /// What happened in this visit, in order.
    const std::vector<TrainingEvent>& Events() const { return events; }

  private:
    snip::Routine IeSwipeTut();
    void ShowUpdateEffect(const FloatingImage& image);
    IdleCurrency Balance() const;
    std::vector<TrainingEvent> events;
};

}  // namespace snipwell
