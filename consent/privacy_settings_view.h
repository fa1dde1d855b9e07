#pragma once
// The privacy settings, opened from the game's settings screen: the player can reopen the
// consent screens at the advertising preferences or the partners, read how to get or delete
// their data, and leave an e-mail address for a copy of it. Closing tells the consent listeners.
//
// The e-mail address is personal data: it is handed to the consent manager's handlers and
// cleared from the field at once; it is never logged or kept anywhere else.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Button;
class InputField;
}  // namespace snip

namespace Qorvel::CMP {

class PrivacySettingsView : public snip::Behaviour {
  public:
    snip::Handle<snip::GameObject> accessDataHelpBox;
    snip::Handle<snip::GameObject> deleteDataHelpBox;
    snip::Handle<snip::Button> accessToDataButton;
    snip::Handle<snip::Button> deleteMyDataButton;
    snip::Handle<snip::Button> closeButton;
    snip::Handle<snip::Button> sendEmailButton;
    snip::Handle<snip::Button> removeDataButton;
    snip::Handle<snip::Button> preferencesButton;
    snip::Handle<snip::Button> vendorsButton;
    snip::Handle<snip::InputField> emailInputField;
    /// Shown in the access box when the text is no usable address (optional).
    snip::Handle<snip::GameObject> emailHint;

    /// Wires the buttons.
    void Start() override;
    /// The text never outlives the screen.
    void OnDestroy() override;

    void BtnAccessToData();
    void BtnDeleteMyData();
    /// Hands the address to the consent manager's handlers (when it looks like an address and
    /// anyone listens), clears the field and hides the access box.
    void BtnSendEmail();
    void BtnRemoveData();
    /// The consent screens at the advertising preferences (page 3).
    void BtnPreferences();
    /// The consent screens at the partners (page 4).
    void BtnVendors();
    /// Tells the consent listeners (version 1) and removes the screen; once.
    void BtnClose();

    /// True for a text shaped like an e-mail address: something, one '@', a domain with a dot
    /// inside it.
    static bool LooksLikeEmail(const std::string& text);

  private:
    bool wired = false;
    bool closed = false;
};

}  // namespace Qorvel::CMP
