#pragma once
// The words of the consent screens and the privacy settings, read from content/data/consent.json:
// each page's title and text, the button labels, the learn-more descriptions, the purposes' rows
// and the partners' rows. Checked whole when the game starts: a missing or unknown field, a
// learn-more link or toggle kind the screens do not know, a partner listed twice or a consent
// partner left out fails the start naming the file and the field.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "consent/toogle_type.h"

namespace snipwell::content {

struct ConsentTexts {
    struct Page {
        std::string title;
        std::string body;
    };
    /// A link line of the start page: its id and the text shown.
    struct Link {
        std::string id;
        std::string text;
    };
    /// One row of the advertising preferences.
    struct PurposeRow {
        /// A heading shown above this row ("Special purposes"); empty for none.
        std::string section;
        std::string title;
        std::string summary;
        /// The learn-more link's id ("LM_StoreAccess"); empty for none.
        std::string learnMore;
        /// The kind of the publisher's legitimate-interest toggle made on expanding; none when
        /// `hasLegitimateInterest` is false.
        Qorvel::CMP::ToogleType legitimateInterest = Qorvel::CMP::ToogleType::Dedault;
        bool hasLegitimateInterest = false;
    };
    /// One row of the partners.
    struct PartnerRow {
        Qorvel::CMP::ToogleType kind = Qorvel::CMP::ToogleType::Dedault;
        std::string name;
        /// What the partner does in the game (shown on expanding).
        std::string does;
        /// What it receives (the partner's details).
        std::string receives;
        /// The name its privacy-policy link shows; empty: no link.
        std::string policy;
        /// False: the partner has no consent of its own in the record (always on).
        bool toogle = true;
    };

    Page welcome;      // page 2, the start page
    Page personalise;  // page 0
    Page dataUse;      // page 1
    Page purposes;     // page 3
    Page partners;     // page 4
    Page measurement;  // page 5
    Page learnMore;    // page 6 (its body is set by each link)
    std::vector<Link> welcomeLinks;
    /// Button and row labels by name (see the file).
    std::map<std::string, std::string> labels;
    /// The eighteen descriptions of the learn-more page, by the page's field names.
    std::map<std::string, std::string> learnMoreTexts;
    std::vector<PurposeRow> purposeRows;
    std::vector<PartnerRow> partnerRows;
    /// The privacy settings: title, body, access and delete help, placeholder and hint.
    std::map<std::string, std::string> privacy;

    /// The label `name`; the file was checked to have it.
    const std::string& Label(const std::string& name) const;
    const std::string& Privacy(const std::string& name) const;
};

/// The label names the file must give.
const std::vector<std::string>& ConsentLabelNames();
/// The learn-more page's eighteen field names, in order.
const std::vector<std::string>& LearnMoreTextNames();

/// Reads and checks the file; throws ContentError naming file and field.
ConsentTexts ReadConsentTexts(const std::filesystem::path& file, const std::string& displayName);

}  // namespace snipwell::content
