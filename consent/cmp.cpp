/*
 * Holds the SDK starter back until consent is settled, then publishes the outcome. Awake loads the
 * shared static record and ends the flow when there is no consent token; Start lets a player asked
 * before through and sends others by way of the region look-up to OnRegionFound, which enables the
 * starter or opens the screens. CMP_Completed closes the flow. The static operations all work on
 * the one record in memory, so LoadTCData must come before a change is saved, or a fresh record
 * would replace the stored one.
 */
#include "consent/cmp.h"

#include <optional>

#include "consent/check_gdpr_country.h"
#include "consent/event_status.h"
#include "consent/gdpr_view.h"
#include "consent/iab_tcf_keys.h"
#include "consent/region_identifier.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/storage/saving_system.h"
#include "sdk/qorvel_sdk_settings.h"
#include "sdk/sdk_starter.h"

namespace Qorvel::CMP {
namespace {

using Store = snip::SavingSystem<TCDataRecord>;

constexpr int32_t kApiVersion = 2;

}  // namespace

const char* ConsentStepName(ConsentStep step) {
    switch (step) {
        case ConsentStep::NotStarted:
            return "not_started";
        case ConsentStep::NoConsentFlow:
            return "no_consent_flow";
        case ConsentStep::RegionLookup:
            return "region_lookup";
        case ConsentStep::ConsentScreens:
            return "consent_screens";
        case ConsentStep::SdkStarted:
            return "sdk_started";
    }
    return "";
}

// ---- the flow ----

void CMP::Awake() {
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    LoadTCData();
    snip::World* world = gameObject()->world();
    if (settings->adjustConsentToken.empty()) {
        // Set before EnableStarter, which leaves this value in place instead of moving on to
        // SdkStarted.
        step = ConsentStep::NoConsentFlow;
        EnableStarter(SDKStarter);
        world->Destroy(gameObject());
        return;
    }
    // The record's file exists from the first start of the consent flow on.
    SaveTCData();
    world->DontDestroyOnLoad(gameObject());
}

void CMP::Start() {
    // Awake may already have asked for this object's removal; going on would start a look-up for a
    // flow that was skipped.
    if (gameObject()->IsPendingDestroy()) return;
    LoadTemplates();
    staticSDKStarter = SDKStarter;
    RegionIdentifier* identifier = regionIdentifier.Get();
    if (TCData.IsAlreadyAsked) {
        EnableStarter(SDKStarter);
        // The look-up only refreshes the region now; its answer still reaches the keys.
        if (identifier) identifier->StartRoutine(identifier->SetCurrentRegion([] { Publish(false); }));
        return;
    }
    step = ConsentStep::RegionLookup;
    // Without a look-up the decision rests on the region already stored, or on "US" when there is
    // none.
    if (!identifier) {
        snip::Log::Error("CMP: no RegionIdentifier; deciding by the device's region");
        OnRegionFound();
        return;
    }
    // The routine runs on the identifier, so this component may be gone when it ends; the handle
    // then gives null and nothing happens.
    snip::Handle<CMP> self(this);
    identifier->StartRoutine(identifier->SetCurrentRegion([self] {
        if (CMP* cmp = self.Get()) cmp->OnRegionFound();
    }));
}

void CMP::OnRegionFound() {
    // Comes before the country check, which stores "US" when no region was found; this way an
    // unknown region leaves gdprApplies unwritten here.
    Publish(false);
    if (CheckGDPRCountry::CheckCountryForGDPR()) {
        step = ConsentStep::ConsentScreens;
        if (!GDPRView.IsValid()) {
            snip::Log::Warning(
                "CMP: this build has no \"GDPRView\"; the consent screens cannot open and the SDK waits");
            return;
        }
        snip::Instantiate(*gameObject()->world(), GDPRView);
        return;
    }
    EnableStarter(SDKStarter);
}

void CMP::EnableStarter(const snip::Handle<::Qorvel::SDKStarter>& starter) {
    if (::Qorvel::SDKStarter* s = starter.Get()) {
        s->SetEnabled(true);
        if (step != ConsentStep::NoConsentFlow) step = ConsentStep::SdkStarted;
    }
}

// Fills only the templates still empty, so it can run before each opening and also serves when
// Start never got as far as loading them.
void CMP::LoadTemplates() {
    if (!privacySettingsView.IsValid() && snip::Resources::Contains(kPrivacySettingsViewPath))
        privacySettingsView = snip::Resources::LoadPrefab(kPrivacySettingsViewPath);
    if (!GDPRView.IsValid() && snip::Resources::Contains(kGDPRViewPath))
        GDPRView = snip::Resources::LoadPrefab(kGDPRViewPath);
}

void CMP::OpenSettingsScreen() {
    LoadTemplates();
    if (!privacySettingsView.IsValid()) {
        snip::Log::Warning(
            "CMP: this build has no \"PrivacySettingsView\"; the privacy settings cannot open");
        return;
    }
    snip::Instantiate(privacySettingsView);
    // Overwrites the status, so a consent event still waiting out CMPListener's delay is not sent
    // unless CMP_Completed sets the status again in time.
    TCData.eventStatus = EventStatusName(EventStatus::cmpuishown);
    Notify(kApiVersion);
}

void CMP::OpenGDPRScreen(int index) {
    LoadTemplates();
    if (!GDPRView.IsValid()) {
        snip::Log::Warning("CMP: this build has no \"GDPRView\"; the consent screens cannot open at page " +
                           std::to_string(index));
        return;
    }
    snip::GameObject* view = snip::Instantiate(GDPRView);
    if (!view) return;
    if (auto* screens = view->GetComponent<::Qorvel::CMP::GDPRView>()) screens->SetStartPage(index);
}

void CMP::CMP_Completed() {
    TCData.eventStatus = EventStatusName(EventStatus::useractioncomplete);
    TCData.IsAlreadyAsked = true;
    // Saved before anything else runs, so the decision survives whatever the SDK's start does.
    SaveTCData();
    // Passing true gives the string new time stamps even when the choices are the same as before.
    Publish(true);
    EnableStarter(staticSDKStarter);
    Notify(kApiVersion);
}

// ---- the record ----

void CMP::LoadTCData() {
    TCData = Store::LoadJsonData();
    // The file may still say "useractioncomplete" from an earlier run; left so, CMPListener's
    // start would take it for a decision of this run and send the consent event again.
    TCData.eventStatus = EventStatusName(EventStatus::tcloaded);
    Notify(kApiVersion);
}

void CMP::SaveTCData() {
    Store::SaveJsonData(TCData);
}

// An unknown key is not added, so the map keeps its set of ids. The preference keys stay as they
// are until the next Publish.
void CMP::ChangeConsentStatus(ConsentMap& map, int32_t key, bool isConsented) {
    auto it = map.find(key);
    if (it != map.end()) it->second = isConsented;
    SaveTCData();
}

bool CMP::GetConsentStatus(const ConsentMap& map, int32_t key) {
    auto it = map.find(key);
    return it != map.end() && it->second;
}

namespace {

// The pointer leads into the record itself, so it is good only until the record or its lists are
// replaced.
LegitimateInterestModel* FindModel(TCDataRecord& record, ToogleType toogleType,
                                   const std::string& vendorName) {
    const std::string_view name = ToogleTypeName(toogleType);
    for (VendorLegitimateInterests& vendor : record.legitimateInterests.consents) {
        if (vendor.vendorName != vendorName) continue;
        for (LegitimateInterestModel& model : vendor.legitimateInterests)
            if (model.legitimateInterestName == name) return &model;
        // The first vendor of that name decides; a later one with the same name is not searched.
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void CMP::ChangeLegitimateInterestStatus(ToogleType toogleType, const std::string& vendorName,
                                         bool isConsented) {
    if (LegitimateInterestModel* model = FindModel(TCData, toogleType, vendorName))
        model->isConsented = isConsented;
    SaveTCData();
}

bool CMP::GetLegitimateInterestStatus(ToogleType toogleType, const std::string& vendorName) {
    const LegitimateInterestModel* model = FindModel(TCData, toogleType, vendorName);
    return model && model->isConsented;
}

void CMP::UpdateConsents() {
    Publish(false);
}

void CMP::Publish(bool decision) {
    PublishText("IABConsent_CMPPresent", "true");
    PublishText("IABConsent_ConsentString", TCData.tcString);
    PublishText("IABConsent_ParsedPurposeConsents", ParsedConsents(TCData.purposes.consents));
    PublishText("IABConsent_ParsedVendorConsents", ParsedConsents(TCData.vendors.consents));
    PublishText("IABConsent_SubjectToGDPR", "1");
    PublishText("UseNonStandardStacks", "1");
    // Whether the GDPR applies is known once the look-up has found a region.
    std::optional<bool> applies;
    // While no region is known `applies` stays empty and PublishIabTcfKeys leaves the gdprApplies
    // key untouched.
    if (RegionIdentifier::region) applies = CheckGDPRCountry::IsGDPRCountry(*RegionIdentifier::region);
    PublishIabTcfKeys(TCData, applies, snip::WallClock::UtcNow(), decision);
}

void CMP::ClearConsents() {
    TCData = TCDataRecord{};
    SaveTCData();
    UpdateConsents();
}

snip::EventToken CMP::AddEventListener(ConsentListener listener) {
    return eventHandler.Add(std::move(listener));
}

void CMP::RemoveEventListener(snip::EventToken listener) {
    eventHandler.Remove(listener);
}

void CMP::Notify(int32_t version) {
    eventHandler.Raise(version, TCData, true);
}

// Does not save the fresh record, so the next LoadTCData reads the stored one back.
void CMP::ResetStatics() {
    TCData = TCDataRecord{};
    eventHandler.Clear();
    OnUserEmailReceivedEventHandler.Clear();
    acceptAllEventHandler.Clear();
    privacySettingsView = {};
    GDPRView = {};
    staticSDKStarter = {};
    step = ConsentStep::NotStarted;
    RegionIdentifier::ResetStatics();
}

}  // namespace Qorvel::CMP
