#pragma once
// The learn-more page of the consent screens: the description of one purpose or feature and,
// for some, a toggle of the publisher's legitimate interest in it. The consent view sets it up
// from a learn-more link and slides it in; its back button slides back to the page it came from.

#include <string>

#include "consent/toogle_type.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Button;
class Text;
}  // namespace snip

namespace Qorvel::CMP {

class GDPRView;
class ToogleController;
/// The view's type by a name that stays usable inside the page, whose field `GDPRView` hides it.
using ConsentView = GDPRView;

class LearnMorePageController : public snip::Behaviour {
  public:
    // The descriptions, one per purpose, special purpose and feature.
    std::string storeAccessInformationOnADeviceText;
    std::string useLimitedDataToSelectAdvertisingText;
    std::string createProfilesForPersonalizedAdvertisingText;
    std::string useProfilesToSelectPersonalizedAdvertisingText;
    std::string createProfilesToPersonalizeContent;
    std::string useProfilesToSelectPersonalizedContentText;
    std::string measureAdvertisingPerformanceText;
    std::string measureContentPerformanceText;
    std::string understandAudiencesThroughStatisticsText;
    std::string DevelopAndImproveServicesText;
    std::string useLimitedDataToSelectContent;
    std::string ensureSecurityText;
    std::string deliverAndPresentAdvertising;
    std::string matchAndCombineOfflineDataSources;
    std::string linkDifferentDevices;
    std::string identifyDevicesBasedOnInformationTransmittedAutomatically;
    std::string usePreciseGeolocationData;
    std::string activelyScanDeviceCharacteristicsForIdentification;

    /// The page's one toggle; its row is the toggle's parent object unless `toogleRow` is set.
    snip::Handle<ToogleController> toogleController;
    /// The row shown or hidden with the toggle (its label with it).
    snip::Handle<snip::GameObject> toogleRow;
    snip::Handle<snip::Text> descriptionText;
    snip::Handle<snip::Button> backButton;
    /// The view, set by the view when it starts.
    snip::Handle<ConsentView> GDPRView;

    /// Wires the back button.
    void Start() override;
    /// Puts `text` into the description, gives the toggle `kind`, `vendorName` and the
    /// legitimate-interest flag `shown`, and shows or hides the toggle's row.
    void SetView(const std::string& text, ToogleType kind, const std::string& vendorName, bool shown);
    /// Slides back to the page before (EnablePage(6, previousPageIndex, false)).
    void Back();
};

}  // namespace Qorvel::CMP
