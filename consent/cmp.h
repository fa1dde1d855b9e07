#pragma once
// The consent manager. In the first scene it loads the consent record, finds the player's country
// and, when the country needs consent and the player was never asked, holds the SDK starter back
// until the consent screens complete; otherwise it lets the SDK start. Its statics hold the
// process-wide record and the record's operations: storage in the file "Qorvel.CMP.TCData", the
// consent keys of the preference store and the listeners told about every change of state.
//
// Without a consent token in the SDK settings the consent manager only loads the record, enables
// the starter and removes itself.

#include <cstdint>
#include <functional>
#include <string>

#include "consent/tc_data.h"
#include "consent/toogle_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/scene/prefab.h"

namespace Qorvel {
class SDKStarter;
}  // namespace Qorvel

namespace Qorvel::CMP {

class RegionIdentifier;

/// The record's type by a name that stays usable inside CMP, whose static `TCData` hides it.
using TCDataRecord = TCData;

/// Where the start-up's consent step stands (state dumps, tests).
enum class ConsentStep {
    /// No consent manager has started in this process.
    NotStarted,
    /// The build has no consent token: the SDK started without a consent step.
    NoConsentFlow,
    /// Waiting for the country look-up before the SDK may start.
    RegionLookup,
    /// Waiting for the player to complete the consent screens.
    ConsentScreens,
    /// The SDK starter has been enabled.
    SdkStarted,
};

/// "not_started", "no_consent_flow", "region_lookup", "consent_screens", "sdk_started".
const char* ConsentStepName(ConsentStep step);

/// A listener: (API version, the record, success).
using ConsentListener = std::function<void(int32_t, const TCDataRecord&, bool)>;

class CMP : public snip::Behaviour {
  public:
    /// The template paths of the two consent views.
    static constexpr const char* kGDPRViewPath = "GDPRView";
    static constexpr const char* kPrivacySettingsViewPath = "PrivacySettingsView";

    /// The SDK starter of the scene, disabled until this component lets it run.
    snip::Handle<::Qorvel::SDKStarter> SDKStarter;
    snip::Handle<RegionIdentifier> regionIdentifier;

    /// The consent record, a fresh built-in one until the consent manager loads the stored one.
    static inline TCDataRecord TCData;
    /// The listeners (AddEventListener, RemoveEventListener).
    static inline snip::Event<int32_t, const TCDataRecord&, bool> eventHandler;
    /// Handlers of an e-mail address the player entered; nothing raises it yet.
    static inline snip::Event<const std::string&> OnUserEmailReceivedEventHandler;
    /// Run by the consent screens' accept buttons before CMP_Completed.
    static inline snip::Event<> acceptAllEventHandler;
    /// The view templates, loaded from "PrivacySettingsView" and "GDPRView".
    static inline snip::Prefab privacySettingsView;
    static inline snip::Prefab GDPRView;
    /// The starter, kept for the completion step.
    static inline snip::Handle<::Qorvel::SDKStarter> staticSDKStarter;
    /// The start-up's consent step.
    static inline ConsentStep step = ConsentStep::NotStarted;

    /// Loads the settings and the record; without a consent token enables the starter and
    /// removes the consent manager, else keeps it across scene changes.
    void Awake() override;
    /// Starts the SDK at once for a player asked before, else after the country look-up unless
    /// the country needs consent (then the consent screens open and hold it back).
    void Start() override;

    /// Opens the privacy settings screen and tells the listeners ("cmpuishown").
    static void OpenSettingsScreen();
    /// Opens the consent screens at page `index`; a warning when the build has no "GDPRView".
    static void OpenGDPRScreen(int index);
    /// The player accepted or confirmed on the consent screens: the record is saved first (so a
    /// crash while the SDK starts keeps the decision), the keys published, the SDK started and
    /// the listeners told ("useractioncomplete").
    static void CMP_Completed();

    // ---- the record ----
    /// Reads the record from its file (a fresh one when there is none, or it holds no record: a
    /// damaged file is kept aside), sets "tcloaded" and tells the listeners.
    static void LoadTCData();
    /// Writes the record to its file.
    static void SaveTCData();
    /// Sets `key` in `map` (a map of the record) when the map holds it; saves either way.
    static void ChangeConsentStatus(ConsentMap& map, int32_t key, bool isConsented);
    /// The value of `key`; false when the map lacks it.
    static bool GetConsentStatus(const ConsentMap& map, int32_t key);
    /// Sets the flag named after `toogleType` of the vendor named `vendorName` (the first of each
    /// that matches); saves either way.
    static void ChangeLegitimateInterestStatus(ToogleType toogleType, const std::string& vendorName,
                                               bool isConsented);
    /// True only when that vendor and flag exist and the flag is consented.
    static bool GetLegitimateInterestStatus(ToogleType toogleType, const std::string& vendorName);
    /// Publishes the consent keys of the preference store: the record's own "IABConsent_" keys
    /// and the framework's "IABTCF_" keys with the string of the player's choices.
    static void UpdateConsents();
    /// Replaces the record with a fresh built-in one, saves it and publishes the keys.
    static void ClearConsents();
    /// Adds a listener; keep the token to remove it.
    static snip::EventToken AddEventListener(ConsentListener listener);
    static void RemoveEventListener(snip::EventToken listener);
    /// Tells every listener (`version`, the record, true).
    static void Notify(int32_t version);

    /// Every static back to its start: a fresh record, no listeners, templates or starter (tests).
    static void ResetStatics();

  private:
    void OnRegionFound();
    static void Publish(bool decision);
    static void EnableStarter(const snip::Handle<::Qorvel::SDKStarter>& starter);
    static void LoadTemplates();
};

}  // namespace Qorvel::CMP
