/*
 * Runs the shampoo task from Update while the mouse button is held. The first press binds the
 * tool; after that each frame with a working tool paints one slice, reports the coverage and,
 * while lathering, may drop a foam blob as a child of the hair. Reaching the coverage goal runs
 * ShowNextButton, btnNext and SwitchWater in one go, which swaps tool and colour and counts the
 * children. From then on Rinse measures progress by how many children are gone and ends in Finish.
 */
#include "grooming/hair_shampoo.h"

#include <algorithm>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/game_manager.h"
#include "grooming/hair_task_ui.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool.h"

namespace snipwell {
namespace {

const char* const kGloss = "_GlossMapScale";

void LightImpact() {
    if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerLightImpact();
}

}  // namespace

HairShampoo::~HairShampoo() = default;

void HairShampoo::Start() {
    currentColor = paintColor;
    if (!BindHairMesh(*gameObject(), "HairShampoo", "lather")) {
        SetEnabled(false);
        return;
    }
    // Painting first puts StartColor on the mesh, so the read that follows begins from a full list
    // in that colour.
    PaintWhite();
    ReadHairColors();
    if (WetMat) WetMat->SetFloat(kGloss, 0.0f);
    started = true;
}

void HairShampoo::PaintWhite() {
    PaintAll(StartColor);
}

void HairShampoo::SetTool() {
    GameManager* m = GameManager::Instance.Get();
    IsToolSet = true;
    tool = m ? m->CurrentTool : snip::Handle<Tool>{};
    detect = tool ? tool->DetectMesh : snip::Handle<snip::Renderer>{};
    HairTaskUi::For(*this).ShampooBarShown();
    barFill = 0.0f;
    // The callback holds a handle rather than a raw pointer, so a call after this object is gone
    // finds nothing to run.
    snip::Handle<HairShampoo> self(this);
    HairTaskUi::For(*this).OnShampooNext([self] {
        if (HairShampoo* s = self.Get()) s->btnNext();
    });
    SizeSlices(m, true);
}

void HairShampoo::Update() {
    GameManager* m = GameManager::Instance.Get();
    if (!started || finished || !m || !m->CurrentTool) return;
    if (snip::Input::GetMouseButton(0)) {
        if (!IsToolSet) SetTool();
        Tool* t = tool.Get();
        if (t && t->IsCanCut) {
            // This call can reach SwitchWater and replace the tool, which is why the handle is
            // read again for the timer below.
            PaintVerts();
            LightImpact();
        }
        // The blob timer runs only while the tool works; it starts at 1 s, so the first working
        // frame drops a blob at once.
        if (Tool* w = tool.Get(); w && w->IsCanCut) {
            pTime += snip::Time::deltaTime();
            if (pTime > 0.1f) {
                // The timer restarts even when no vertex was painted, so idle time does not save
                // up blobs.
                pTime = 0.0f;
                if (!IsRubDone && IsParticle) DropBlob();
                IsParticle = false;
            }
        }
        // Comes after PaintVerts, which also writes the bar, so during the rinse the share of
        // blobs gone is the value that stays.
        if (IsRubDone) Rinse();
    }
    if (snip::Input::GetMouseButtonUp(0)) IsParticle = false;
}

void HairShampoo::DropBlob() {
    Tool* t = tool.Get();
    if (!t || !hairPS.IsValid()) return;
    snip::GameObject* blob = snip::Instantiate(*gameObject()->world(), hairPS, transform());
    if (!blob) return;
    blob->transform()->SetPositionAndRotation(
        t->transform()->position(),
        snip::math::Euler(snip::Random::Range(0.0f, 360.0f), snip::Random::Range(0.0f, 360.0f),
                          snip::Random::Range(0.0f, 360.0f)));
}

void HairShampoo::Rinse() {
    // Every child still under the hair counts as a blob left: 40 at the start and 10 now give a
    // fill of 0.75, while the gloss stops at 0.7.
    const int32_t c = transform()->childCount();
    // With nothing to rinse the bar is full at once rather than a division by zero.
    const float fill = totalPs > 0 ? static_cast<float>(totalPs - c) / static_cast<float>(totalPs) : 1.0f;
    SetBarFill(fill);
    if (WetMat) WetMat->SetFloat(kGloss, std::clamp(fill, 0.0f, 0.7f));
    if (fill >= 0.1f)
        if (auto* s = Sparkle.Get(); s && !s->isPlaying()) s->Play();
    if (fill >= 0.9f) Finish();
}

void HairShampoo::Finish() {
    // Update returns early once this is set, so Finish is not reached from there again.
    finished = true;
    GameManager* m = GameManager::Instance.Get();
    Tool* current = m ? m->CurrentTool.Get() : nullptr;
    if (current) {
        // The neck is turned back before the tool is destroyed, because its handle is reached
        // through the tool.
        if (snip::Transform* neck = current->CustomerNeck.Get())
            neck->SetLocalRotation(snip::math::Euler(0, 0, 0));
        gameObject()->world()->Destroy(current->gameObject());
    }
    HairTaskUi::For(*this).ShampooBarHidden();
    HairTaskUi::For(*this).Progress(1.0f);
    HairTaskUi::For(*this).FinishShampoo();
    snip::Transform* self = transform();
    for (int k = 0; k < self->childCount(); ++k)
        gameObject()->world()->Destroy(self->GetChild(k)->gameObject());
    // Rinse has just set the gloss to 0.7; this leaves the finished hair at 0.1.
    if (WetMat) WetMat->SetFloat(kGloss, 0.1f);
}

void HairShampoo::PaintVerts() {
    if (!hairMesh) return;
    const bool any = PaintSliceInside(detect.Get(), currentColor, false);
    if (any) {
        IsParticle = true;
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    }
    WriteHairColors();
    // Coverage goes by red alone, so the paint's red must differ from the red it covers, or
    // untouched vertices count as done.
    ReportCoverage(KeptShareOfRed(currentColor.r));
}

void HairShampoo::CheckProgress() { ReportCoverage(ShareOfRed(currentColor.r)); }

void HairShampoo::ReportCoverage(float coverage) {
    // A share of 0 leaves the bar as it was. On a mesh of 2000 vertices the goal is met at 1600
    // painted.
    if (coverage > 0.0f) {
        SetBarFill(coverage);
        if (barFill >= 0.8f) ShowNextButton();
    }
}

void HairShampoo::ShowNextButton() {
    // The rinse reports its paint through ReportCoverage too, so this guard keeps a second 80 %
    // from celebrating again.
    if (IsNextBtn) return;
    IsNextBtn = true;
    HairTaskUi::For(*this).ShampooNextShown(true);
    HairTaskUi::For(*this).Confetti();
    if (auto* s = SoundManager::Instance.Get()) s->PlayConfettiSound();
    btnNext();
}

// Reached both from ShowNextButton and from the callback set in SetTool; the guard in SwitchWater
// lets only the first call swap the tool.
void HairShampoo::btnNext() {
    if (auto* s = SoundManager::Instance.Get()) s->PlayBtnSound();
    LightImpact();
    HairTaskUi::For(*this).ShampooNextShown(false);
    SwitchWater();
}

void HairShampoo::SwitchWater() {
    if (IsRubDone) return;
    IsRubDone = true;
    HairTaskUi::For(*this).Progress(0.5f);
    SetBarFill(0.0f);
    snip::World& world = *gameObject()->world();
    GameManager* m = GameManager::Instance.Get();
    if (m)
        if (Tool* old = m->CurrentTool.Get()) world.Destroy(old->gameObject());
    Tool* water = nullptr;
    if (snip::GameObject* made = snip::Instantiate(world, WaterTool)) {
        water = made->GetComponent<Tool>();
        if (!water) {
            snip::Log::Error("Water tool template '" + WaterTool.name +
                             "' has no Tool component; it is removed");
            world.Destroy(made);
        }
    }
    if (m) m->CurrentTool = water;
    tool = water;
    detect = water ? water->DetectMesh : snip::Handle<snip::Renderer>{};
    currentColor = FinalColor;
    if (water) water->gameObject()->SetActive(true);
    // Taken once, as the divisor for Rinse; a child added after this point would lower the fill.
    totalPs = transform()->childCount();
}

void HairShampoo::SetBarFill(float fill) {
    barFill = fill;
    HairTaskUi::For(*this).ShampooBarFill(fill);
}

// ---------------------------------------------------------------- bottle and blobs

ShampooBottle::~ShampooBottle() = default;

// Being enabled acts as a one-shot signal: the bottle switches itself off last, and enabling it
// again replays the sequence.
void ShampooBottle::OnEnable() {
    if (snip::GameObject* rub = RubGO.Get()) rub->SetActive(true);
    HairTaskUi::For(*this).RubHint();
    HairTaskUi::For(*this).Progress(0.1f);
    if (snip::GameObject* canvas = CanvasProgress.Get()) canvas->SetActive(true);
    HairTaskUi::For(*this).RotateSlider();
    gameObject()->SetActive(false);
}

ShampooParticle::~ShampooParticle() = default;

// Objects are only switched on here, so the looks not picked and the bubble must be inactive
// beforehand to stay hidden.
void ShampooParticle::Start() {
    if (!Particles.empty()) {
        const int pick = snip::Random::Range(0, static_cast<int>(Particles.size()));
        if (snip::GameObject* look = Particles[static_cast<size_t>(pick)].Get()) look->SetActive(true);
    }
    if (snip::Random::value() > 0.5f)
        if (snip::GameObject* b = bubble.Get()) b->SetActive(true);
}

}  // namespace snipwell
