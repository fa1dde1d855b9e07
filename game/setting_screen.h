#pragma once
// The settings: switches for sound, music and haptics (the Sound, Music and Haptic flags of the
// progress record), a close button and, for players whose country needs consent, the consent
// settings. The switches change the record in memory; closing the screen saves it.
//
// The consent check and the consent settings screen are the consent flow's, found on the world's
// services (IConsent). While none is installed no country needs consent: the consent button
// stays hidden and the privacy button only clicks.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/sprite.h"
#include "game/game_data.h"

namespace snip {
class Canvas;
}  // namespace snip

namespace snipwell {

class SettingScreen : public snip::Behaviour {
  public:
    SettingScreen() = default;
    ~SettingScreen() override;

    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    snip::Handle<snip::Canvas> canvas;
    /// Pictures of the switches for the editor; the code shows and hides the objects below.
    snip::Sprite SoundON;
    snip::Sprite SoundOFF;
    snip::Sprite MusicON;
    snip::Sprite MusicOFF;
    snip::Sprite HapticON;
    snip::Sprite HapticOFF;
    /// Each switch's two states; the one matching the flag is shown.
    snip::Handle<snip::GameObject> SoundONGO;
    snip::Handle<snip::GameObject> SoundOFFGO;
    snip::Handle<snip::GameObject> MusicONGO;
    snip::Handle<snip::GameObject> MusicOFFGO;
    snip::Handle<snip::GameObject> HapticONGO;
    snip::Handle<snip::GameObject> HapticOFFGO;
    /// Opens the consent settings; shown only where consent is needed.
    snip::Handle<snip::GameObject> ConsentButton;

    void Awake() override;
    /// Shows each switch's state (the music follows) and the consent button where it is needed.
    void Start() override;

    /// Shows the screen (the home screen's settings button).
    void Open();
    void BtnSound();
    void BtnMusic();
    void BtnHaptic();
    /// Closes the screen and saves the switches.
    void BtnClose();
    /// Opens the consent settings where the player's country needs consent.
    void BtnPrivacy();

    void SetSound();
    /// Also starts or stops the background music.
    void SetMusic();
    void SetHaptic();

  private:
    /// True when the installed consent flow says the player's country needs consent.
    bool NeedsConsent() const;
};

}  // namespace snipwell
