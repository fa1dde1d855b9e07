// The gate demonstration scene (build index 4): the game's own GDPR gate with its five screens
// over a stand-in for the game, which also opens the rate-us view and carries the text links.
// Reached only from the runner (--start-scene 4); the game's start flow never comes here.
#include "content/scenes/gdpr_demo.h"

#include <string>

#include "content/scenes/scenes.h"
#include "content/sounds/game_sounds.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "monetisation/gdpr_country_manager.h"
#include "monetisation/gdpr_link_components.h"
#include "monetisation/gdpr_manager.h"
#include "monetisation/gdpr_test_script.h"
#include "monetisation/tracking_permission.h"
#include "sdk/link_handler_for_tmp_text.h"
#include "sdk/qorvel_sdk.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snipwell::content {
namespace {

// Link pastes this straight into a rich text colour tag, so it has to stay in a form the tag
// accepts, with the leading hash.
const char* const kLinkColour = "#BC3D52";
// The gate's cards are opaque: the game behind them must not show through the text.
constexpr snip::Color kCard{1.0f, 0.97f, 0.93f, 1.0f};

/// Calls `method` of `target` when `button` is clicked, while the target lives.
template <typename T>
void OnClick(snip::Button* button, T* target, void (T::*method)()) {
    // The lambda keeps a handle instead of the raw pointer, because the button can outlive the
    // target; a click after that finds null and does nothing. T is deduced from both the target
    // and the method, so the method has to be declared in the target's own class: one inherited
    // from a base gives two different types and does not compile.
    snip::Handle<T> h(target);
    button->onClick.Add([h, method] {
        if (T* t = h.Get()) (t->*method)();
    });
}

// The id goes between quotation marks without escaping, so it must not hold one itself, or the tag
// would end early. The handler on the label reads the id and the player sees the text. The tags
// close in the reverse of the order they open.
std::string Link(const std::string& id, const std::string& text) {
    return "<link=\"" + id + "\"><color=" + kLinkColour + "><u>" + text + "</u></color></link>";
}

/// A card of the gate: a title and a body text; the card is returned.
snip::Transform* Card(snip::World& w, snip::Transform* root, const std::string& name,
                      const std::string& title, const std::string& body) {
    // Children of the card are placed by fractions of its 960 x 1240, not of the screen. The title
    // at 0.89 is centred 1104 units up and reaches down to 1044; the body at 0.64 spans 574 to
    // 1014, which leaves the part below 574 to the links and buttons that callers add. The card is
    // returned active, and MakeGateScreens hides it once it is wired.
    snip::Image* card =
        MakePanel(w, root, name, UiPlace::At({0.5f, 0.5f}, {960, 1240}), kCard, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.89f}, {880, 120}), "<b>" + title + "</b>", 72,
              palette::kAccentDark);
    // An empty body makes no label at all, which leaves the middle of the card free: the choices
    // screen puts its switch rows there.
    if (!body.empty()) {
        snip::Text* text =
            MakeLabel(w, c, "Body", UiPlace::At({0.5f, 0.64f}, {840, 440}), body, 48, palette::kInk);
        text->enableWordWrapping = true;
        // The search covers the body alone, so a placeholder in a title would be left as written.
        if (body.find(ReplaceName::kPlaceholder) != std::string::npos)
            text->gameObject()->AddComponent<ReplaceName>();
    }
    return c;
}

/// A rich text whose links open their address.
snip::Text* WebLinks(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                     const std::string& text, float size) {
    // The label has to be a raycast target, or the pointer passes through it and the links are
    // drawn but cannot be pressed. The handler is also told which text it serves.
    snip::Text* label = MakeLabel(w, parent, name, place, text, size, palette::kInk);
    label->raycastTarget = true;
    label->gameObject()->AddComponent<WEBLinkHandler>()->text = label;
    return label;
}

}  // namespace

// Two subscriptions are made here, and their tokens are kept for OnDestroy. The first needs the
// gate handle to be filled in by the time this runs; with an empty handle it is skipped and the
// status text keeps its waiting message. Both lambdas hold a handle to this component, so an event
// that arrives after its end does nothing.
void GdprDemo::Awake() {
    if (GDPR_Manager* g = gate.Get()) {
        snip::Handle<GdprDemo> self(this);
        startToken = g->StartGameAfterGDPR.Add([self] {
            if (GdprDemo* d = self.Get()) d->OnStartGame();
        });
    }
    snip::Handle<GdprDemo> self(this);
    // This event is shared by the whole program, not owned by an object of the scene, so it hears
    // partner links wherever a handler raises them and it outlives this component.
    linkToken = Qorvel::LinkHandlerForTMPText::OnClickedOnLinkEvent.Add(
        [self](const std::string& keyword, const std::string& linkID) {
            GdprDemo* d = self.Get();
            if (!d) return;
            snip::Log::Info("GDPR demo: link event \"" + keyword + "\" (" + linkID + ")");
            if (snip::Text* t = d->lastLink.Get())
                t->text = "Link event: \"" + keyword + "\" (" + linkID + ")";
        });
}

// The gate may already be gone when the scene is torn down, and its event goes with it, hence the
// check. The link event lives on, so it is always unsubscribed; otherwise one more dead listener
// would stay behind after each visit to the scene.
void GdprDemo::OnDestroy() {
    if (GDPR_Manager* g = gate.Get()) g->StartGameAfterGDPR.Remove(startToken);
    Qorvel::LinkHandlerForTMPText::OnClickedOnLinkEvent.Remove(linkToken);
}

// The answers are read when the gate fires, so the text shows the state at that moment and changes
// again at the next firing. The count appears from the second time on: with started at 1 the first
// line ends in "has started.", with 2 it ends in "has started (2 times).".
void GdprDemo::OnStartGame() {
    ++started;
    const std::string analytics = GDPR_Manager::IsAnalyticsOn() ? "on" : "off";
    const std::string adverts = GDPR_Manager::IsAdvertsOn() ? "on" : "off";
    snip::Log::Info("GDPR demo: the game starts (analytics " + analytics + ", adverts " + adverts + ")");
    if (snip::Text* t = status.Get())
        t->text = "The game has started" +
                  (started > 1 ? " (" + std::to_string(started) + " times)" : std::string()) +
                  ".\nAnalytics: " + analytics + "   Personalised ads: " + adverts;
}

void GdprDemo::BtnRateUs() {
    Qorvel::QorvelSDK::OpenRateUsScreen();
}

// The keys go before the scene is loaded, so that the new gate finds no stored answers when it
// looks. The start count is a field of this component, so the freshly built scene counts from 0
// again.
void GdprDemo::BtnAskAgain() {
    for (const char* key :
         {GDPR_Manager::kAnalyticsKey, GDPR_Manager::kAdvertsKey, GDPR_Manager::kConsentKey})
        snip::PlayerPrefs::DeleteKey(key);
    gameObject()->world()->GetSystem<snip::SceneManager>().LoadScene(kGdprSceneIndex);
}

// This just hides the panel. No gate method runs, so the answers stay as they were saved.
void GdprDemo::BtnCloseNotice() {
    snip::SetActive(notice, false);
}

namespace {

/// The gate and its helpers, with the switches' pictures and the button sound.
GDPR_Manager* MakeGate(snip::World& w) {
    // The gate comes back only partly filled: the sound and the switch pictures are set here, the
    // canvas, screens and switch buttons later by MakeGateScreens and MakeChoicesScreen. The
    // pictures cannot wait, because MakeChoicesScreen copies sprOn onto the switches.
    snip::GameObject* gdpr = w.CreateGameObject("GDPR");
    auto* gate = gdpr->AddComponent<GDPR_Manager>();
    gdpr->AddComponent<GDPRCountryManager>();
    gdpr->AddComponent<GDPRTestScript>();
    gdpr->AddComponent<ATTInit>();
    auto* click = gdpr->AddComponent<snip::AudioSource>();
    click->SetClip(SharedGameSounds().button);
    // The source is there for button presses; left to play on waking, it would click as the scene
    // opens.
    click->playOnAwake = false;
    gate->ButtonSound = click;
    gate->sprOn = snip::SpriteRegistry::Get(kSwitchOnSprite);
    gate->sprOff = snip::SpriteRegistry::Get(kSwitchOffSprite);
    return gate;
}

/// The stand-in for the game behind the gate: the answers once it lets the player through, the
/// rate-us view, and links of each kind.
GdprDemo* MakeGameStandIn(snip::World& w, GDPR_Manager* gate, const Qorvel::QorvelSDKSettings& settings) {
    // Order 0 puts this canvas under the gate's, which has order 50.
    snip::Canvas* game = MakeCanvas(w, "GameCanvas", 0);
    snip::Transform* g = game->transform();
    auto* demo = game->gameObject()->AddComponent<GdprDemo>();
    demo->gate = gate;
    snip::Text* welcome = MakeLabel(w, g, "Welcome", UiPlace::At({0.5f, 0.90f}, {1000, 130}),
                                    "<b>Welcome to <Name></b>", 72, palette::kAccentDark);
    welcome->gameObject()->AddComponent<ReplaceName>();
    snip::Text* status = MakeLabel(w, g, "Status", UiPlace::At({0.5f, 0.79f}, {1000, 180}),
                                   "Waiting for your privacy choice...", 50, palette::kInk);
    status->enableWordWrapping = true;
    demo->status = status;
    OnClick(MakeButton(w, g, "RateUsBtn", UiPlace::At({0.5f, 0.67f}, {560, 150}),
                       "\xE2\x98\x85 <b>Rate us</b>", palette::kAccent),
            demo, &GdprDemo::BtnRateUs);

    WebLinks(w, g, "TermsLink", UiPlace::At({0.5f, 0.575f}, {900, 80}),
             Link(settings.termsLink, "Terms of use"), 48);
    // The caption is the address itself, and no click handler is attached here: opening it is left
    // to the OpenLink component added below.
    snip::Button* open = MakeButton(w, g, "OpenLinkBtn", UiPlace::At({0.5f, 0.50f}, {900, 100}),
                                    settings.privacyPolicyLink, palette::kSky, palette::kInk);
    open->gameObject()->AddComponent<OpenLink>();

    // Partner links raise the link event, one link a line.
    std::string partners;
    // The line break goes in front of each link but the first, so three partners give three lines
    // with no empty one at the end. The label takes the partner link handler instead of the web
    // one, so a press comes back through the event that GdprDemo listens to in Awake.
    for (const char* partner : {"Adjust", "Firebase", "GameAnalytics"}) {
        if (!partners.empty()) partners += "\n";
        partners +=
            Link(settings.PartnerPrivacyPolicyLink(partner), std::string("Privacy Policy | ") + partner);
    }
    snip::Text* partnerText =
        MakeLabel(w, g, "PartnerLinks", UiPlace::At({0.5f, 0.385f}, {900, 200}), partners, 44, palette::kInk);
    partnerText->raycastTarget = true;
    partnerText->gameObject()->AddComponent<Qorvel::LinkHandlerForTMPText>();
    // Stays empty until the first link event writes to it.
    demo->lastLink =
        MakeLabel(w, g, "LastLink", UiPlace::At({0.5f, 0.29f}, {1000, 70}), "", 38, palette::kAccentDark);

    snip::Text* platform =
        MakeLabel(w, g, "PlatformText", UiPlace::At({0.5f, 0.20f}, {960, 140}), "", 40, palette::kInk);
    platform->enableWordWrapping = true;
    // Both platforms' texts are handed over on either platform, and the label itself starts empty.
    auto* platformText = platform->gameObject()->AddComponent<GDPRiOSAndroidLinkText>();
    platformText->AndroidText = "Your advertising ID can be reset in the system's Google settings.";
    platformText->iOSText = "Tracking can be turned off in the system's Privacy settings.";
    OnClick(MakeButton(w, g, "AskAgainBtn", UiPlace::At({0.5f, 0.08f}, {520, 130}), "Ask me again",
                       palette::kShadow),
            demo, &GdprDemo::BtnAskAgain);
    return demo;
}

/// The third screen: the two switches and its buttons.
snip::Transform* MakeChoicesScreen(snip::World& w, snip::Transform* root, GDPR_Manager* gate) {
    // The empty body keeps the middle of the card free for the two rows below.
    snip::Transform* s3 = Card(w, root, "Screen3", "Your choices", "");
    // A row ties a switch to the gate's toggle method and to the gate's own handle field. The
    // field is held by address, so the loop can store the new button straight into gate->analytics
    // or gate->adverts.
    struct Row {
        const char* name;
        const char* label;
        float y;
        void (GDPR_Manager::*toggle)();
        snip::Handle<snip::Button>* button;
    };
    const Row rows[] = {{"Analytics", "Analytics", 0.68f, &GDPR_Manager::ToggleAnalytics, &gate->analytics},
                        {"Adverts", "Personalised ads", 0.52f, &GDPR_Manager::ToggleAdverts, &gate->adverts}};
    for (const Row& r : rows) {
        MakeLabel(w, s3, std::string(r.name) + "Label", UiPlace::At({0.36f, r.y}, {560, 110}), r.label, 54,
                  palette::kInk, snip::TextAnchor::MiddleLeft);
        // White leaves the switch picture in its own colours, since an image's colour is
        // multiplied into its sprite.
        snip::Image* face = MakePanel(w, s3, std::string(r.name) + "Switch",
                                      UiPlace::At({0.8f, r.y}, {240, 120}), snip::Color::White());
        // Both switches start with the "on" picture; the stored answers are not read here.
        face->sprite = gate->sprOn;
        // The button sits on the picture itself, not on a captioned button from MakeButton, so the
        // gate can reach the face through the button it is given.
        auto* button = face->gameObject()->AddComponent<snip::Button>();
        OnClick(button, gate, r.toggle);
        *r.button = button;
    }
    OnClick(MakeButton(w, s3, "AcceptBtn", UiPlace::At({0.5f, 0.22f}, {640, 150}), "<b>Accept</b>",
                       palette::kGood),
            gate, &GDPR_Manager::UserAccepts);
    // This calls UserBackFromSettings, which leaves the choices. The similar UserBackToSettings,
    // used on the fourth and fifth screens, is a different method.
    OnClick(MakeButton(w, s3, "BackBtn", UiPlace::At({0.5f, 0.09f}, {640, 120}), "Back", palette::kShadow),
            gate, &GDPR_Manager::UserBackFromSettings);
    return s3;
}

/// The gate's canvas: the tint, the loading screen and the five screens over the game.
void MakeGateScreens(snip::World& w, GDPR_Manager* gate, GdprDemo* demo, const Qorvel::QorvelSDKSettings& settings) {
    // The tint is made first, so the loading panel and the screens, which are later children of
    // the same canvas, are drawn over it.
    snip::Canvas* canvas = MakeCanvas(w, "GDPRCanvas", 50);
    snip::Transform* root = canvas->transform();
    gate->GDPRCanvas = canvas->gameObject();
    gate->tintScreen = MakePanel(w, root, "Tint", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.7f})->gameObject();
    snip::Image* loading = MakePanel(w, root, "Loading", UiPlace::At({0.5f, 0.5f}, {600, 200}),
                                     palette::kPanel, "shape:round:50");
    MakeLabel(w, loading->transform(), "Text", UiPlace::Fill(), "Loading...", 60, palette::kInk);
    gate->loading = loading->gameObject();

    snip::Transform* s1 =
        Card(w, root, "Screen1", "Your privacy",
             "We and our partners use data from this device to improve <Name> and to show you ads. "
             "You decide what we may use.");
    // At 0.38 of the card the link spans 431 to 511 units, between the body, which ends at 574,
    // and the Accept all button, whose top is at 348.
    WebLinks(w, s1, "PrivacyLink", UiPlace::At({0.5f, 0.38f}, {800, 80}),
             Link(settings.privacyPolicyLink, "Privacy Policy"), 48);
    OnClick(MakeButton(w, s1, "AcceptAllBtn", UiPlace::At({0.5f, 0.22f}, {640, 150}), "<b>Accept all</b>",
                       palette::kGood),
            gate, &GDPR_Manager::UserConsentAccept);
    OnClick(MakeButton(w, s1, "ManageBtn", UiPlace::At({0.5f, 0.09f}, {640, 120}), "Manage settings",
                       palette::kShadow),
            gate, &GDPR_Manager::UserManageSettings);
    gate->screen1 = s1->gameObject();

    snip::Transform* s2 =
        Card(w, root, "Screen2", "How we use data",
             "Analytics tell us which levels are too hard and what to make better.\n\n"
             "Adverts keep the game free. Personalised adverts are chosen by what you like.");
    OnClick(
        MakeButton(w, s2, "NextBtn", UiPlace::At({0.5f, 0.12f}, {640, 150}), "<b>Next</b>", palette::kAccent),
        gate, &GDPR_Manager::UserManageSettingsNext);
    gate->screen2 = s2->gameObject();

    snip::Transform* s3 = MakeChoicesScreen(w, root, gate);
    gate->screen3 = s3->gameObject();

    snip::Transform* s4 =
        Card(w, root, "Screen4", "Are you sure?",
             "With a switch off, the ads you see will be less relevant to you, and we learn less "
             "about what to make better.");
    OnClick(MakeButton(w, s4, "UnderstandBtn", UiPlace::At({0.5f, 0.22f}, {640, 150}), "<b>I understand</b>",
                       palette::kAccent),
            gate, &GDPR_Manager::UserUnderStands);
    OnClick(MakeButton(w, s4, "BackToSettingsBtn", UiPlace::At({0.5f, 0.09f}, {640, 120}), "Back to settings",
                       palette::kShadow),
            gate, &GDPR_Manager::UserBackToSettings);
    gate->screen4 = s4->gameObject();

    // The last screen is a notice over the game, which has already started behind it.
    snip::Image* s5 = MakePanel(w, root, "Screen5", UiPlace::At({0.5f, 0.14f}, {1000, 380}), palette::kInk,
                                "shape:round:50");
    // The panel is in the dark ink colour, so this text is white where the cards use ink.
    snip::Text* notice =
        MakeLabel(w, s5->transform(), "Text", UiPlace::At({0.5f, 0.70f}, {920, 150}),
                  "Your choice is saved. You can change it at any time.", 46, snip::Color::White());
    notice->enableWordWrapping = true;
    // The two buttons part ways here: Change goes to the gate, while OK goes to the demo and
    // merely hides the notice.
    OnClick(MakeButton(w, s5->transform(), "ChangeBtn", UiPlace::At({0.28f, 0.24f}, {400, 120}), "Change",
                       palette::kShadow),
            gate, &GDPR_Manager::UserBackToSettings);
    OnClick(MakeButton(w, s5->transform(), "OkBtn", UiPlace::At({0.72f, 0.24f}, {400, 120}), "<b>OK</b>",
                       palette::kGood),
            demo, &GdprDemo::BtnCloseNotice);
    gate->screen5 = s5->gameObject();
    // The gate and the demo hold the same panel: the gate as its fifth screen, the demo so that OK
    // can hide it.
    demo->notice = s5->gameObject();
    // The screens are hidden once they are wired. The tint and the loading panel are left active,
    // so they cover the game until the gate changes that.
    for (snip::Transform* s : {s1, s2, s3, s4, s5->transform()}) s->gameObject()->SetActive(false);
}

}  // namespace

void BuildGdprScene(snip::World& w, snip::Scene& /*scene*/) {
    MakeBackdropCamera(w, {0.97f, 0.90f, 0.86f, 1.0f});
    // The builders take the settings by reference and keep none of it; the links are written into
    // the labels' texts, so the object may go when this function returns.
    std::shared_ptr<Qorvel::QorvelSDKSettings> settings = Qorvel::QorvelSDKSettings::Load();
    // The gate and its helpers, first, so the gate is there when the screens wake.
    GDPR_Manager* gate = MakeGate(w);
    GdprDemo* demo = MakeGameStandIn(w, gate, *settings);
    MakeGateScreens(w, gate, demo, *settings);
}

}  // namespace snipwell::content
