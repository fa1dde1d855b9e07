#pragma once
// The salon's home screen, shown while the next client waits at the reception: the request
// bubble, the play button (or, for a special client, play after a rewarded video, or skip), and
// the doors to the decoration view, the tools, the settings and the training centre. Buttons come
// step by step as the player gets on, with pointing hands towards decorations and the training
// centre. When created it applies the remote decoration prices and preloads the training centre.
//
// The decorations, the tools screen and the training centre are found on the world's services
// (IDecorations, IToolUnlocks, ITrainingCentre); each call is skipped while none is installed.
// The settings screen is the UI manager's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/scene/async_operation.h"
#include "game/game_data.h"
#include "idle/idle_currency.h"
#include "progression/decor_data.h"

namespace snip {
class Canvas;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

/// Applies the remote decoration prices `text` to `buyCosts` (one price list per decoration, in
/// order; null entries are skipped): the text splits at blanks into groups, group i at ',' into
/// items, and price j of list i takes item j + 1 (the group's first item is its label). Missing
/// groups or items leave the designed prices; an item that is no whole number is ignored with a
/// warning. Returns the groups (empty for an empty text).
std::vector<std::string> ApplyDecorItemsCost(const std::string& text,
                                             const std::vector<std::vector<int32_t>*>& buyCosts);

class MainScreen : public snip::Behaviour {
  public:
    MainScreen() = default;
    ~MainScreen() override;

    /// Build index of the training-centre scene.
    static constexpr int kTrainingScene = 3;

    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    snip::Handle<snip::Canvas> canvas;
    snip::Handle<snip::GameObject> DecorateBtnGO;
    snip::Handle<snip::GameObject> StartBtnGO;
    /// The special client's play-after-video button and its second button.
    snip::Handle<snip::GameObject> SpecialCleintBtnGO;
    snip::Handle<snip::GameObject> SpecialSkinBtn;
    /// Pointing-hand hints.
    snip::Handle<snip::GameObject> HandOnDecorBtn;
    snip::Handle<snip::GameObject> HandOnTrainingBtn;
    snip::Handle<snip::GameObject> ToolBtn;
    snip::Handle<snip::GameObject> TrainingBtn;
    /// First training-centre hint.
    snip::Handle<snip::GameObject> TrainingTut0;
    /// The light switched on when play starts.
    snip::Handle<snip::GameObject> GameLight;
    /// The request bubble (with a horizontal layout).
    snip::Handle<snip::Transform> BubbleSpeech;
    snip::Handle<snip::GameObject> SurpriseBubbleGO;
    /// The request text.
    snip::Handle<snip::Text> tDetails;
    snip::Handle<snip::Transform> SpecialClientBadge;
    snip::Handle<snip::GameObject> SpecialClientBubble;
    /// The decorations of the salon (their components).
    std::vector<snip::Handle<snip::Behaviour>> decorDatas;
    /// Their data assets in price-list order.
    std::vector<std::shared_ptr<DecorData>> decorD;
    /// Sparkles on the decoration button.
    snip::Handle<snip::ParticleSystem> SparkleDecPS;
    /// The preloaded training-centre scene.
    snip::AsyncOperation trainingScene;
    /// Raised by this screen with true when the decoration view opens; decorations subscribe.
    static inline snip::OwnedEvent<MainScreen, bool> OnDecorBtn;
    /// The remote price groups.
    std::vector<std::string> DecorItemsCost;
    /// The buttons accept taps.
    bool IsCanTap = false;
    /// First decoration hint.
    snip::Handle<snip::GameObject> DT0;

    // ---- lifecycle ----
    /// Remote decoration prices, then the training-centre preload.
    void Awake() override;
    /// Joins the UI manager when the scene left it unset.
    void Start() override;

    // ---- operations ----
    /// Shows the screen with the client's request `task`.
    void ShowTaskPopup(const std::string& task);
    /// Reveals the buttons for this level; the first level starts by itself.
    void ShowBtn();
    /// The hints and buttons that follow the decoration button.
    void ShowDecorateTut();
    /// Starts the level: the client goes to the chair.
    void BtnPlayNow();
    /// The special client's button: play after a rewarded video.
    void btnPlaySpecialClient();
    void OnReward(bool reward);
    /// Skips the waiting client: no money, no XP.
    void btnSkipLevel();
    void BtnDecorate();
    void BtnTools();
    void BtnSetting();
    /// Lets the preloaded training-centre scene activate.
    void BtnTraining();
    /// Switches the request bubble's layout off and on, to fit its text.
    void SetBubble();

  private:
    snip::Routine IeShowTaskPopup(std::string task);
    int32_t LevelIndex() const;
    bool IsSpecial() const;
    void StopSparkles();
    void HideHands();
    void ApplyRemotePrices();
};

}  // namespace snipwell
