#pragma once
// The gate demonstration scene's own part: a stand-in for the game behind the gate. It shows
// whether the gate let the player through and with which answers, opens the rate-us view, shows
// the last link event of the partner links, and can forget the answers to ask again.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Text;
}  // namespace snip

namespace snipwell {
class GDPR_Manager;
}

namespace snipwell::content {

class GdprDemo : public snip::Behaviour {
  public:
    /// The gate this scene starts behind.
    snip::Handle<GDPR_Manager> gate;
    /// Says whether the game has started, and with which answers.
    snip::Handle<snip::Text> status;
    /// Shows the last link event of the partner links.
    snip::Handle<snip::Text> lastLink;
    /// The gate's last screen, which the demo's OK button closes.
    snip::Handle<snip::GameObject> notice;
    /// How often the gate let the player through in this scene.
    int started = 0;

    void Awake() override;
    void OnDestroy() override;

    void BtnRateUs();
    /// Forgets the three stored answers and opens the scene again.
    void BtnAskAgain();
    void BtnCloseNotice();

  private:
    void OnStartGame();
    snip::EventToken startToken = 0;
    snip::EventToken linkToken = 0;
};

}  // namespace snipwell::content
