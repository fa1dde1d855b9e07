#pragma once
// A partner's details on the consent screens, shown when the partner's row is expanded: what the
// partner does in the game, the link to its privacy policy, and the toggle of the partner's own
// legitimate interest where the consent record keeps one for it.

#include <string>
#include <vector>

#include "consent/toogle_type.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Text;
}  // namespace snip

namespace Qorvel::CMP {

class ToogleController;

/// What the details say about one partner (view data).
struct PartnerDetails {
    ToogleType kind = ToogleType::Dedault;
    /// What the partner does in this game.
    std::string description;
    /// The name its privacy-policy link shows ("Privacy Policy | <name>"); empty: no link.
    std::string policyName;
};

class PartnersInfoController : public snip::Behaviour {
  public:
    ToogleType partnerType = ToogleType::Dedault;
    /// Every partner's details; the one of `partnerType` is shown.
    std::vector<PartnerDetails> partners;
    /// The text the details go into.
    snip::Handle<snip::Text> infoText;
    /// The text the policy link goes into, on its own; the details' text when unset.
    snip::Handle<snip::Text> policyLinkText;
    /// The partner's legitimate-interest toggle and the row it sits in.
    snip::Handle<ToogleController> legitimateInterestToogle;
    snip::Handle<snip::GameObject> legitimateInterestRow;
    /// The colour of the policy link (a rich-text colour value).
    std::string linkColor = "#BC3D52";

    /// Shows the details of `partnerType`.
    void Start() override;
    /// Shows the details of `type` from now on.
    void SetPartnerType(ToogleType type);

  private:
    void Show();
};

}  // namespace Qorvel::CMP
