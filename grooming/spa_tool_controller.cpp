/*
 * Runs a press-and-hold needle game. ChangeBarPosition, started by OnEnable and repeated on a
 * timer, tweens the fills of two bars, and Update tests the needle against those same fills, so a
 * zone can slide under it in mid-press. Progress adds up over separate presses until Update
 * deactivates the object.
 */
#include "grooming/spa_tool_controller.h"

#include "engine/anim/particle_system.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"

namespace snipwell {
namespace {

void ReportProgress(float p) {
    if (UIManager* ui = UIManager::Instance.Get()) ui->SetProgress(p);
}

// A missing bar counts as empty, which puts its zone's lower edge at the full 700.
float FillOf(const snip::Handle<snip::Image>& bar) {
    const snip::Image* image = bar.Get();
    return image ? image->fillAmount() : 0.0f;
}

// The lambdas hold a handle, not the raw pointer, so a tween that outlives its image reads 0 and
// writes nothing.
snip::Tween FillTo(snip::Image* image, float to, float seconds) {
    snip::Handle<snip::Image> keep(image);
    return snip::Tweens::Float(
               image, [keep] { return keep ? keep->fillAmount() : 0.0f; },
               [keep](float v) {
                   if (snip::Image* i = keep.Get()) i->SetFillAmount(v);
               },
               to, seconds)
        .SetEase(snip::Ease::Linear);
}

}  // namespace

SpaToolController::~SpaToolController() = default;

void SpaToolController::Start() {
    if (snip::RectTransform* arrow = Arrow.Get()) arrow->SetAnchoredPosition({0.0f, -40.0f});
}

void SpaToolController::OnEnable() {
    progress = 0.0f;
    if (snip::GameObject* machine = SpaMachine.Get()) machine->SetActive(true);
    // The repeating call first fires after kBarSeconds, so this one sets the first zones moving at
    // once.
    ChangeBarPosition();
    InvokeRepeating(&SpaToolController::ChangeBarPosition, kBarSeconds, kBarSeconds);
}

void SpaToolController::OnDisable() {
    if (snip::GameObject* machine = SpaMachine.Get()) machine->SetActive(false);
    CancelInvoke(&SpaToolController::ChangeBarPosition);
}

void SpaToolController::ChangeBarPosition() {
    const float r = snip::Random::Range(0.1f, 0.3f);
    // Drawn from r upward, so the green fill's target is not below the red one and the green zone
    // cannot turn inside out.
    const float g = snip::Random::Range(r, 0.8f);
    // A new pair of zones replaces the pair still on its way.
    greenTween.Kill();
    redTween.Kill();
    if (snip::Image* green = GreenBar.Get()) greenTween = FillTo(green, g, kBarSeconds);
    if (snip::Image* red = RedBar.Get()) redTween = FillTo(red, r, kBarSeconds);
}

// With fills g = 0.5 and r = 0.2, green lies between 350 and 560 and red above 560; exactly 560 is
// in neither.
bool SpaToolController::InGreen(float x) const {
    return x > (1.0f - FillOf(GreenBar)) * kTravel && x < (1.0f - FillOf(RedBar)) * kTravel;
}

bool SpaToolController::InRed(float x) const {
    return x > (1.0f - FillOf(RedBar)) * kTravel;
}

float SpaToolController::ArrowX() const {
    const snip::RectTransform* arrow = Arrow.Get();
    return arrow ? arrow->anchoredPosition().x : 0.0f;
}

void SpaToolController::MoveArrow(float dx) {
    snip::RectTransform* arrow = Arrow.Get();
    if (!arrow) return;
    snip::Vector2 at = arrow->anchoredPosition();
    at.x += dx;
    arrow->SetAnchoredPosition(at);
}

void SpaToolController::Update() {
    if (snip::Input::GetMouseButtonDown(0)) {
        // Needed on each press, since a release leaves speed at kReturnSpeed.
        speed = 1.0f;
        IsMouseUp = false;
        if (snip::Transform* tilt = SpaRotate.Get())
            snip::Tweens::LocalRotate(tilt, {20.0f, 0.0f, 0.0f}, 1.0f);
        if (snip::ParticleSystem* smoke = psSmoke.Get(); smoke && !smoke->isPlaying()) smoke->Play();
    }
    if (snip::Input::GetMouseButton(0)) {
        speed += kAcceleration;
        // The limit is tested before the step, so the needle can overshoot. From 0 the steps are
        // 1.5, 2, 2.5 and so on; the 51st takes it from 687.5 to 714, which still counts as red.
        if (ArrowX() < kTravel) MoveArrow(speed);
        const float x = ArrowX();
        if (InGreen(x)) {
            progress += kGreenStep;
            ReportProgress(progress);
            if (snip::ParticleSystem* dark = psDarkSmoke.Get(); dark && dark->isPlaying()) dark->Stop();
            if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get())
                haptics->TriggerMediumImpact();
        } else if (InRed(x)) {
            if (snip::ParticleSystem* dark = psDarkSmoke.Get(); dark && !dark->isPlaying()) dark->Play();
            if (GameManager* manager = GameManager::Instance.Get())
                if (Client* client = manager->currentClient.Get()) client->Sad();
        }
        // Takes 122 green frames, as 121 x 0.008 is only 0.968. The sum stops short of 1, so the
        // display is set to full here.
        if (progress >= kDone) {
            ReportProgress(1.0f);
            gameObject()->SetActive(false);
            return;
        }
    }
    if (snip::Input::GetMouseButtonUp(0)) {
        speed = kReturnSpeed;
        IsMouseUp = true;
        if (snip::ParticleSystem* dark = psDarkSmoke.Get(); dark && dark->isPlaying()) dark->Stop();
    }
    // Outside the release block, so the fall goes on every frame until the needle is at or below
    // 0: from 20 it goes to 5, then rests at -10.
    if (IsMouseUp && ArrowX() > 0.0f) MoveArrow(-speed);
}

}  // namespace snipwell
