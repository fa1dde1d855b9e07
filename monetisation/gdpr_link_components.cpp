/*
 * Small behaviours that each work on the elements found on or around their own object. Two of them
 * rewrite a label's text once, in Start. The other two pass an address to UrlOpener on a click,
 * and read it at that moment, so a label changed after start-up opens its new address.
 */
#include "monetisation/gdpr_link_components.h"

#include <cctype>

#include "engine/core/app_info.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace snipwell {

void GDPRiOSAndroidLinkText::Start() {
    if (snip::Text* label = gameObject()->GetComponent<snip::Text>()) label->text = AndroidText;
}

void OpenLink::Start() {
    snip::Button* button = gameObject()->GetComponent<snip::Button>();
    if (!button) {
        snip::Log::Warning("OpenLink: " + gameObject()->name + " has no button");
        return;
    }
    snip::Handle<snip::Text> label = gameObject()->GetComponentInChildren<snip::Text>(true);
    button->onClick.Clear();
    // The lambda holds a handle and looks the label up on each click, because the handler can
    // outlive the label.
    button->onClick.Add([label] {
        const snip::Text* t = label.Get();
        // What the player reads is what opens; the opener refuses anything that is no web address.
        snip::UrlOpener::OpenURL(t ? t->GetParsedText() : std::string());
    });
}

void ReplaceName::Start() {
    snip::Text* label = gameObject()->GetComponent<snip::Text>();
    if (!label) return;
    std::string product = snip::AppInfo::ProductName();
    for (char& c : product) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string placeholder = kPlaceholder;
    std::string& s = label->text;
    // Each search resumes behind the name just written, so inserted text is not scanned again.
    // With the product "ABC", "<Name> and <Name>" first becomes "ABC and <Name>"; the search goes
    // on from 3 and finds the second placeholder at 8.
    for (size_t at = s.find(placeholder); at != std::string::npos;
         at = s.find(placeholder, at + product.size()))
        s.replace(at, placeholder.size(), product);
}

void WEBLinkHandler::Awake() {
    if (!text) text = gameObject()->GetComponent<snip::Text>();
    if (!canvas) canvas = gameObject()->GetComponentInParent<snip::Canvas>(true);
}

void WEBLinkHandler::OnPointerClick(snip::PointerEventData& eventData) {
    const snip::Text* t = text.Get();
    if (!t) return;
    if (std::optional<snip::TextLink> link = t->FindIntersectingLink(eventData.position))
        snip::UrlOpener::OpenURL(link->id);
}

}  // namespace snipwell
