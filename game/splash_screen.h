#pragma once
// The splash scene's loader: loads the game scene in the background and shows the progress as a
// filling bar with a percentage. The game's remote-configuration loader starts the loading
// routine again (StartGame, through Instance) when its fetch completes; a second routine follows
// the same load, so the game scene is entered once.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/async_operation.h"

namespace snip {
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class SplashScreen : public snip::Behaviour {
public:
    /// The splash; set when one is created and never cleared (a destroyed one reads as null).
    static inline snip::Handle<SplashScreen> Instance;
    /// Build index of the game scene.
    static constexpr int kGameScene = 2;

    snip::Handle<snip::Image> progress;
    snip::Handle<snip::Text> tPro;
    snip::AsyncOperation asyncLoad;

    /// Starts the loading routine (the remote-configuration loader's restart).
    void StartGame();
    void LoadGameScene();
    /// Has no effect.
    void LoadScene() {}

    void Awake() override;

private:
    snip::Routine IeLoadScene();
    void StartLoading();
};

}  // namespace snipwell
