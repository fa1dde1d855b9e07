/*
 * Keeps a sliding switch in step with the consent record in CMP::TCData. On enabling, the switch
 * takes its state from the record; a tap flips it, writes the new state back and, for the two
 * "enable all" kinds, passes it on to the view's other toggles. EnableToogle changes only what is
 * shown, while SetCurrentConsent does the writing. RecordState and SetCurrentConsent must pick the
 * same entry in the same order: purposes, then vendor, then legitimate interest.
 */
#include "consent/toogle_controller.h"

#include <algorithm>

#include "consent/cmp.h"
#include "consent/consent_ids.h"
#include "consent/gdpr_view.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Qorvel::CMP {

// An empty result means the kind has no vendor entry, and callers then fall back to the legitimate
// interest flag. A new kind left out of this switch lands there too.
std::optional<int32_t> VendorIdOf(ToogleType kind) {
    switch (kind) {
        case ToogleType::Adjust:
            return ConsentIDs::Adjust;
        // Firebase is Google's: both toggles show and set the one vendor entry.
        case ToogleType::Firebase:
        case ToogleType::Google:
            return ConsentIDs::Google;
        case ToogleType::Applovin:
            return ConsentIDs::Applovin;
        case ToogleType::Meta:
            return ConsentIDs::Facebook;
        case ToogleType::Mintegral:
            return ConsentIDs::Mintegral;
        case ToogleType::Amazon:
            return ConsentIDs::Amazon;
        case ToogleType::Unity:
            return ConsentIDs::Unity;
        case ToogleType::Ironsource:
            return ConsentIDs::IronSource;
        case ToogleType::DigitalTurbine:
            return ConsentIDs::DigitalTurbine;
        case ToogleType::Liftoff:
            return ConsentIDs::Liftoff;
        case ToogleType::Bidmachine:
            return ConsentIDs::Bidmachine;
        case ToogleType::Chartboost:
            return ConsentIDs::Chartboost;
        case ToogleType::Pangle:
            return ConsentIDs::Pangle;
        case ToogleType::Inmobi:
            return ConsentIDs::Inmobi;
        case ToogleType::Smaato:
            return ConsentIDs::Smaato;
        case ToogleType::StartIO:
            return ConsentIDs::StartIO;
        case ToogleType::Tappex:
            return ConsentIDs::Tappex;
        case ToogleType::Adcolony:
            return ConsentIDs::Adcolony;
        case ToogleType::Verve:
            return ConsentIDs::Verve;
        default:
            return std::nullopt;
    }
}

namespace {

// The purposes "enable all purposes" stands for.
constexpr int32_t kFirstPurpose = 2;
// Inclusive, so the toggle covers nine purposes and leaves purpose 1 alone.
constexpr int32_t kLastPurpose = 10;

}  // namespace

void ToogleController::OnEnable() {
    GDPRView = gameObject()->GetComponentInParent<ConsentView>(true);
    EnableToogle(RecordState());
    CMP::UpdateConsents();
}

void ToogleController::OnPointerClick(snip::PointerEventData&) {
    Tap();
}

bool ToogleController::RecordState() const {
    // Purpose 2 speaks for the group, since SetCurrentConsent writes 2 to 10 alike. If they differ
    // in the record, the others are not noticed.
    if (toogleType == ToogleType::EnableAllPurposes)
        return CMP::GetConsentStatus(CMP::TCData.purposes.consents, kFirstPurpose);
    if (std::optional<int32_t> vendor = VendorIdOf(toogleType))
        return CMP::GetConsentStatus(CMP::TCData.vendors.consents, *vendor);
    if (isLegitimateInterest) return CMP::GetLegitimateInterestStatus(toogleType, vendorName);
    return false;
}

void ToogleController::EnableToogle(bool state) {
    isEnabled = state;
    // Two slides at once would pull the knob to different ends when a tap comes before the
    // previous slide is over.
    if (knobRoutine) StopRoutine(knobRoutine);
    knobRoutine = 0;
    const float target = state ? kKnobX : -kKnobX;
    // An inactive toggle cannot run the slide: it takes its place at once.
    if (!isActiveAndEnabled()) {
        if (snip::RectTransform* knob = toogleToMove.Get()) {
            snip::Vector3 p = knob->localPosition();
            knob->SetLocalPosition({target, p.y, p.z});
        }
        if (snip::Image* bg = toogleBG.Get()) bg->color = state ? enabledColor : disabledColor;
        return;
    }
    knobRoutine = StartRoutine(IeMoveKnob(target, state));
}

// Moves linearly from wherever the knob is now, so an interrupted slide turns back without a jump.
// The background changes colour only at the end.
snip::Routine ToogleController::IeMoveKnob(float targetX, bool state) {
    snip::Handle<snip::RectTransform> knob = toogleToMove;
    const float startX = knob ? knob->localPosition().x : targetX;
    float elapsed = 0.0f;
    while (elapsed < kKnobSeconds) {
        co_await snip::NextFrame();
        // Fetched again after each wait, because the knob can be destroyed between frames.
        snip::RectTransform* k = knob.Get();
        if (!k) break;
        elapsed += gameObject()->world()->UnscaledDeltaTime();
        const float t = std::min(1.0f, elapsed / kKnobSeconds);
        const snip::Vector3 p = k->localPosition();
        k->SetLocalPosition({startX + (targetX - startX) * t, p.y, p.z});
    }
    // Sets the exact end position, also when the loop body did not run.
    if (snip::RectTransform* k = knob.Get()) {
        const snip::Vector3 p = k->localPosition();
        k->SetLocalPosition({targetX, p.y, p.z});
    }
    if (snip::Image* bg = toogleBG.Get()) bg->color = state ? enabledColor : disabledColor;
    // Marks the slide as finished, so the next EnableToogle does not try to stop it.
    knobRoutine = 0;
}

void ToogleController::Tap() {
    // Flipped first, because everything below reads the new state from isEnabled.
    EnableToogle(!isEnabled);
    ConsentView* view = GDPRView.Get();
    if (toogleType == ToogleType::EnableAllPartners || toogleType == ToogleType::EnableAllPurposes) {
        if (view) {
            const auto& list =
                toogleType == ToogleType::EnableAllPartners ? view->partnersToogles : view->purposesToogles;
            for (const snip::Handle<ToogleController>& h : list) {
                ToogleController* t = h.Get();
                // Skips toggles that are gone, and this one, which has already been switched.
                if (!t || t == this) continue;
                t->EnableToogle(isEnabled);
                // Must follow EnableToogle, since it writes the state that call has just set.
                t->SetCurrentConsent();
            }
        }
        // "Enable all purposes" is itself the purposes' consent, in the list or not.
        SetCurrentConsent();
    } else {
        SetCurrentConsent();
    }
    // Comes last, so the view finds the record already updated.
    if (view) view->RefreshToogles(this);
}

void ToogleController::SetCurrentConsent() {
    if (toogleType == ToogleType::EnableAllPurposes) {
        for (int32_t purpose = kFirstPurpose; purpose <= kLastPurpose; ++purpose)
            CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, purpose, isEnabled);
        return;
    }
    if (std::optional<int32_t> vendor = VendorIdOf(toogleType)) {
        CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, *vendor, isEnabled);
        return;
    }
    if (isLegitimateInterest) CMP::ChangeLegitimateInterestStatus(toogleType, vendorName, isEnabled);
}

void ToogleController::SetKind(ToogleType kind, const std::string& vendor, bool legitimateInterest) {
    toogleType = kind;
    vendorName = vendor;
    isLegitimateInterest = legitimateInterest;
    // Runs after the three fields are set, as they decide which entry is read. An inactive toggle
    // is left alone because OnEnable will read the record later.
    if (isActiveAndEnabled()) EnableToogle(RecordState());
}

void ToogleController::Refresh() {
    // "Enable all partners" has no entry of its own in the record: nothing to agree with.
    const bool hasEntry =
        toogleType == ToogleType::EnableAllPurposes || VendorIdOf(toogleType) || isLegitimateInterest;
    // Without this exit RecordState would return false, and "enable all partners" would switch
    // itself off.
    if (!hasEntry) return;
    const bool state = RecordState();
    // Leaves a matching toggle untouched, so a slide in progress is not restarted.
    if (state != isEnabled) EnableToogle(state);
}

}  // namespace Qorvel::CMP
