#pragma once
// The level-complete screen, opened by the gameplay screen's tap-to-continue once the client has
// shown its verdict. It shows the verdict as likes, a line and XP, pays the level's money either
// as it is or multiplied by the swinging arrow after a rewarded video, fills the hidden meter
// towards the next locked tool, asks for the interstitial and the review prompt, moves the level
// index on (saved at once) and sends the client away.
//
// The meter and its state live as long as this component (one load of the game scene); nothing of
// it is saved. The salon rating (its XP and canvas) and the tool unlock offer are found on the
// world's services (ISalonRating, IToolUnlocks); each call is skipped while none is installed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/sprite.h"
#include "game/game_data.h"

namespace snip {
class Canvas;
class Image;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

class PSAnim;

/// A tool variant as the unlock meter reads it: whether it is unlocked and its picture. The tool
/// variants' data asset implements it.
class IUnlockableTool {
  public:
    virtual ~IUnlockableTool() = default;
    virtual bool IsUnlock() const = 0;
    virtual snip::Sprite ToolSprite() const = 0;

  protected:
    IUnlockableTool() = default;
    IUnlockableTool(const IUnlockableTool&) = default;
    IUnlockableTool& operator=(const IUnlockableTool&) = default;
};

class GameCompleteScreen : public snip::Behaviour {
  public:
    GameCompleteScreen() = default;
    ~GameCompleteScreen() override;

    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    /// The tool variants in unlock order.
    std::vector<std::shared_ptr<IUnlockableTool>> toolDatas;
    snip::Handle<snip::Canvas> canvas;
    /// Earned amount, the claim button's amount and the multiplier label.
    snip::Handle<snip::Text> tMoney;
    snip::Handle<snip::Text> tClaimMoney;
    snip::Handle<snip::Text> tClaimx;
    /// A fill image and its percentage label.
    snip::Handle<snip::Image> SC;
    snip::Handle<snip::Text> tPercentage;
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    snip::Handle<snip::Text> tLikes;
    snip::Handle<snip::Text> tSucessText;
    snip::Handle<snip::Text> tXP;
    snip::Handle<snip::GameObject> LikeHand;
    snip::Handle<snip::GameObject> DislikeHand;
    /// The coin flight, played when money is paid.
    snip::Handle<PSAnim> MoneyPS;
    /// The video claim and the plain claim.
    snip::Handle<snip::GameObject> ClaimBtn;
    snip::Handle<snip::GameObject> NoThanksBtn;
    /// The video icon of the claim button; pulses.
    snip::Handle<snip::Transform> VideoBtn;
    /// The next tool's picture, its filling copy and its percentage.
    snip::Handle<snip::Image> NextToolBase;
    snip::Handle<snip::Image> NextToolProgress;
    snip::Handle<snip::Text> tNextToolProgress;
    /// The base amount of this level.
    int32_t EMoney = 0;
    /// Index in toolDatas of the tool being filled.
    int32_t currentTool = -1;
    /// The arrow's ease.
    snip::AnimationCurve arrowCurve;
    /// The multiplier arrow.
    snip::Handle<snip::Transform> Arrow;
    /// The next tool's progress in percent.
    int32_t toolProgress = 0;
    /// The tool being filled.
    std::shared_ptr<IUnlockableTool> toolData;
    /// The multiplier under the arrow.
    int32_t arrowClaim = 3;

    // ---- lifecycle ----
    void Awake() override;
    /// Shows the fill image's percentage; joins the UI manager when the scene left it unset.
    void Start() override;

    // ---- the level flow ----
    /// Opens the screen for a level that earned `eMoney`.
    void GameComplete(int32_t eMoney);
    /// The video claim: the arrow's multiple after a rewarded video.
    void BtnClaim5X();
    /// The plain claim.
    void BtnNoThanks();
    /// The multiplier under the arrow, on every step of its swing.
    void OnArrowUpdate();
    /// The tool-unlock meter: finds the next locked tool and fills it by a quarter.
    void UpdateNextTool();
    /// Each step of the meter's fill.
    void UpdateProgress();
    /// The meter has filled: the buttons appear; a full meter opens the unlock screen.
    void DoneProgress();
    /// Closes the screen and sends the client away (2 s after a claim).
    void StartNewDay();
    /// tPercentage = SC's fill x 100 + "<size=60>%".
    void UpdatePercentage();

    // ---- not called by the level flow ----
    void FinishProgress();
    void DayComplete();
    void EnableNoThanks();
    void LoadClient();
    void NewTask() {}

    /// The video claim's answer: granted pays the arrow's multiple, otherwise both buttons return.
    void OnClaimVideo(bool granted);

    /// The multiplier for an arrow at `z` degrees (-180..180); `previous` on a band's edge.
    static int32_t ArrowMultiplier(float z, int32_t previous);
    /// True when finishing the level at `levelIndex` asks for an interstitial: its number is the
    /// remote FirstLevelAd, or it is at least the remote SecondLevelAd.
    static bool IsInterstitialLevel(int32_t levelIndex);

  private:
    /// Pays `amount`, moves the level index on, saves, and sends the client away 2 s later.
    /// 64 bits: the video's multiple of a large base amount need not fit 32.
    void Claim(int64_t amount);
    /// The claim buttons grow in, the video icon pulses.
    void RevealButtons();
    void SetButtonsScale(float scale);
    void ShowMeter(bool shown);
    void AddMoney(int64_t amount);

    /// A claim was made for the open screen; a second one pays nothing.
    bool claimed = false;
};

}  // namespace snipwell
