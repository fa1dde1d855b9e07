/*
 * Redraws a partner's details from `partnerType`: Start and SetPartnerType both end in Show, which
 * looks the partner up, writes the texts and binds the toggle. Show works out the text, link and
 * toggle afresh on each call, so it can run again after a type change.
 */
#include "consent/partners_info_controller.h"

#include <algorithm>

#include "consent/tc_data.h"
#include "consent/toogle_controller.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace Qorvel::CMP {

void PartnersInfoController::Start() {
    Show();
}

void PartnersInfoController::SetPartnerType(ToogleType type) {
    partnerType = type;
    Show();
}

void PartnersInfoController::Show() {
    // The first entry of a kind wins; with no entry the description and link come out empty,
    // though the toggle is still decided below.
    const auto it = std::find_if(partners.begin(), partners.end(),
                                 [this](const PartnerDetails& p) { return p.kind == partnerType; });
    const bool known = it != partners.end();
    std::string link;
    if (known && !it->policyName.empty())
        link = "<link=\"policy\"><color=" + linkColor + "><u>Privacy Policy | " + it->policyName +
               "</u></color></link>";
    snip::Text* details = infoText.Get();
    snip::Text* linkText = policyLinkText.Get();
    if (details) details->text = known ? it->description : std::string();
    if (linkText) {
        linkText->text = link;
        snip::SetActive(policyLinkText, !link.empty());
    } else if (details && !link.empty()) {
        // The description was assigned anew above, so repeated calls do not pile up links.
        details->text += "\n" + link;
    }
    // The record keeps a legitimate-interest flag for most partners, by the kind's name.
    const std::string vendor(ToogleTypeName(partnerType));
    const std::vector<std::string>& names = LegitimateInterestVendorNames();
    const bool kept = std::find(names.begin(), names.end(), vendor) != names.end();
    if (ToogleController* toogle = legitimateInterestToogle.Get())
        toogle->SetKind(ToogleType::VendorLegitimateInterest, vendor, kept);
    snip::SetActive(legitimateInterestRow, kept);
}

}  // namespace Qorvel::CMP
