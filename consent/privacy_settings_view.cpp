/*
 * Connects the privacy screen's buttons to its methods: help boxes are shown or hidden here, the
 * consent screens are opened through CMP, and a typed address is checked and then raised to CMP's
 * handlers. Two flags keep the wiring and the closing to one run each.
 */
#include "consent/privacy_settings_view.h"

#include "consent/cmp.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace Qorvel::CMP {
namespace {

// The privacy settings' close is told as version 1.
constexpr int32_t kCloseVersion = 1;
constexpr int kPreferencesPage = 3;
constexpr int kPartnersPage = 4;

// An unset button is skipped and the rest are still wired. The click goes through a handle and is
// dropped once the view is gone.
void Wire(const snip::Handle<snip::Button>& button, PrivacySettingsView* view,
          void (PrivacySettingsView::*method)()) {
    snip::Button* b = button.Get();
    if (!b) return;
    snip::Handle<PrivacySettingsView> h(view);
    b->onClick.Add([h, method] {
        if (PrivacySettingsView* v = h.Get()) (v->*method)();
    });
}

}  // namespace

bool PrivacySettingsView::LooksLikeEmail(const std::string& text) {
    const size_t at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
    const std::string domain = text.substr(at + 1);
    const size_t dot = domain.find('.');
    return dot != std::string::npos && dot > 0 && domain.back() != '.';
}

void PrivacySettingsView::Start() {
    // A second Start would add the handlers again and make one click run its method twice.
    if (wired) return;
    wired = true;
    Wire(accessToDataButton, this, &PrivacySettingsView::BtnAccessToData);
    Wire(deleteMyDataButton, this, &PrivacySettingsView::BtnDeleteMyData);
    Wire(sendEmailButton, this, &PrivacySettingsView::BtnSendEmail);
    Wire(removeDataButton, this, &PrivacySettingsView::BtnRemoveData);
    Wire(preferencesButton, this, &PrivacySettingsView::BtnPreferences);
    Wire(vendorsButton, this, &PrivacySettingsView::BtnVendors);
    Wire(closeButton, this, &PrivacySettingsView::BtnClose);
}

void PrivacySettingsView::OnDestroy() {
    if (snip::InputField* field = emailInputField.Get()) field->SetTextWithoutNotify("");
}

void PrivacySettingsView::BtnAccessToData() {
    snip::SetActive(emailHint, false);
    snip::SetActive(accessDataHelpBox, true);
}

void PrivacySettingsView::BtnDeleteMyData() {
    snip::SetActive(deleteDataHelpBox, true);
}

void PrivacySettingsView::BtnSendEmail() {
    snip::InputField* field = emailInputField.Get();
    // A copy, so clearing the field below leaves the address intact for the handlers; without a
    // field it is empty and fails the check.
    const std::string email = field ? field->text() : std::string();
    if (!LooksLikeEmail(email)) {
        // Left in the field to be corrected; nothing is sent.
        snip::SetActive(emailHint, true);
        return;
    }
    if (field) field->SetTextWithoutNotify("");
    snip::SetActive(emailHint, false);
    snip::SetActive(accessDataHelpBox, false);
    if (CMP::OnUserEmailReceivedEventHandler.Count() > 0) {
        CMP::OnUserEmailReceivedEventHandler.Raise(email);
        snip::Log::Info("PrivacySettingsView: a data-access request was handed on");
    } else {
        snip::Log::Info("PrivacySettingsView: nothing takes data-access requests in this build");
    }
}

void PrivacySettingsView::BtnRemoveData() {
    snip::SetActive(deleteDataHelpBox, false);
}

void PrivacySettingsView::BtnPreferences() {
    CMP::OpenGDPRScreen(kPreferencesPage);
}

void PrivacySettingsView::BtnVendors() {
    CMP::OpenGDPRScreen(kPartnersPage);
}

void PrivacySettingsView::BtnClose() {
    if (closed) return;
    // Set before Notify, so a listener that leads back here cannot notify or destroy a second
    // time.
    closed = true;
    CMP::Notify(kCloseVersion);
    gameObject()->world()->Destroy(gameObject());
}

}  // namespace Qorvel::CMP
