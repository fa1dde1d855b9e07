/*
 * Cuts a hair mesh through its vertex colours, where an alpha below kCutDone counts as cut. Start
 * binds the mesh, works out the hold count and paints the start colour; Update binds the tool on
 * the first press and sends held frames to one of three paint methods, for surprise, after and
 * plain hair. Each sweeps a slice and writes the colours back. cutCount has to move together with
 * vColors: Sweep adjusts it by differences, while ReadColors and PaintWhite count afresh.
 */
#include "grooming/hair_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/hair_sweep.h"
#include "grooming/hair_task_ui.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/tool.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {
namespace {

// Below this alpha a vertex is bare and is never cut again.
constexpr float kCutFloor = 0.01f;
// Below this alpha a vertex counts as cut for progress.
constexpr float kCutDone = 0.1f;

}  // namespace

HairCut::~HairCut() = default;

void HairCut::Start() {
    PaintVerticesLoops = 0;
    snip::GameObject* g = gameObject();
    if (!BindHairMesh(*g, "HairCut", "cut")) {
        SetEnabled(false);
        return;
    }
    ReadColors();
    const Client* client = g->transform()->root()->gameObject()->GetComponent<Client>();
    if (!client)
        snip::Log::Warning("HairCut on '" + g->name +
                           "' finds no client on its root; cutting uses the defaults");
    const int32_t holdCut = client ? client->HoldCutCount : 0;
    // Truncated toward zero, as the remote multiplier may be fractional; worked in double and held
    // inside 0..int32 max, since a float product of a large multiplier has no int32 value.
    const double holds = std::trunc(static_cast<double>(FirebaseRemoteParameters::Cut_Count) * holdCut);
    // A multiplier of 1.5 with a hold count of 5 gives 7.5, kept as 7. A negative product becomes
    // 0, and so does one that is infinite or not a number.
    HoldCount = std::isfinite(holds)
                    ? static_cast<int32_t>(std::clamp<double>(
                          holds, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())))
                    : 0;
    // Has to follow HoldCount, which it copies into the hold list of after-hair.
    PaintWhite();
    ReadColors();
    if (client) mi = client->CuttingRatio;
    // Every later slice and write fits in storage made now; only after-hair counts passes.
    if (IsAfterHair) vertHoldList.reserve(static_cast<size_t>(vertCount));
    // Set last, as Update and OnTriggerStay do nothing before it.
    started = true;
}

void HairCut::OnEnable() {
    // Enabling again while still connected must not subscribe twice, or a restart would repaint
    // twice.
    if (restart.Connected()) return;
    snip::Handle<HairCut> self(this);
    restart = GameManager::OnRestart.Subscribe([self] {
        if (HairCut* h = self.Get()) h->OnRestart();
    });
}

void HairCut::OnDisable() {
    restart.Disconnect();
}

void HairCut::OnRestart() {
    // A restart can arrive before Start has bound a mesh; there is nothing to repaint then.
    if (!hairMesh) return;
    PaintWhite();
    ReadColors();
}

Tool* HairCut::CurrentToolOfManager() const {
    GameManager* m = GameManager::Instance.Get();
    if (!m) return nullptr;
    return IsJustHairCut ? m->tool1.Get() : m->CurrentTool.Get();
}

void HairCut::SetTool() {
    Tool* t = CurrentToolOfManager();
    IsToolSet = true;
    tool = t;
    detect = t ? t->DetectMesh : snip::Handle<snip::Renderer>{};
    hairPS = t ? t->HairPs : snip::Handle<snip::ParticleSystem>{};
    HairTaskUi::For(*this).HideTutorials();
    SizeSlices(GameManager::Instance.Get(), true);
}

void HairCut::SetLoopThreshold() {
    GameManager* m = GameManager::Instance.Get();
    if (!m) return;
    // The index stays: past the new last slice it examines nothing once and wraps to 0.
    SizeSlices(m, false);
}

void HairCut::Update() {
    if (!started || !CurrentToolOfManager()) return;
    if (snip::Input::GetMouseButtonDown(0)) {
        if (!IsToolSet) SetTool();
        if (IsJustHairCut)
            if (Tool* t = tool.Get(); t && t->IsCanCut) ReadColors();
    }
    if (snip::Input::GetMouseButton(0)) {
        if (!IsToolSet) {
            // Reached when the hold is seen without its press, for example if the tool appeared
            // while the button was down. The tool is bound now and cutting begins on the next
            // frame.
            SetTool();
            return;
        }
        Tool* t = tool.Get();
        if (t && t->IsCanCut) {
            if (IsJustHairCut) {
                // Surprise colouring may work on the same mesh, so the colours are read again
                // before each cut; an old list would wipe out the new dye.
                ReadColors();
                JustPaintVerts();
            } else if (IsAfterHair) {
                PaintVertsFinalHair();
            } else {
                PaintVerts();
            }
        }
        if (IsParticle) {
            // StartParticles sets pTime back to 0 whenever something is cut, so this measures the
            // time since the last cut: the hair stops flying after more than a second of holding
            // without one.
            pTime += snip::Time::deltaTime();
            if (pTime > 1.0f) {
                if (auto* ps = hairPS.Get()) ps->Stop();
                pTime = 0.0f;
                IsParticle = false;
            }
        }
    }
    if (snip::Input::GetMouseButtonUp(0)) {
        if (IsJustHairCut) HairTaskUi::For(*this).SurpriseAction(false);
        if (auto* ps = hairPS.Get()) ps->Stop();
        IsParticle = false;
        if (Tool* t = tool.Get())
            if (auto* skin = t->SkinDistrotion.Get()) skin->Stop();
    }
}

void HairCut::OnTriggerStay(snip::Collider& other) {
    if (!IsToolSet || !started) return;
    snip::Log::Info(other.gameObject()->name);
    PaintVerts();
}

void HairCut::Cut(snip::Color& c, const snip::Color& to) {
    // Must run before c is overwritten, as it compares old and new. Alpha 1 to 0 adds 1; 0.05 to 0
    // adds 0, because that vertex was already counted.
    cutCount += (to.a < kCutDone ? 1 : 0) - (c.a < kCutDone ? 1 : 0);
    c = to;
}

void HairCut::StartParticles() {
    if (auto* ps = hairPS.Get(); ps && !ps->isPlaying()) ps->Play();
    pTime = 0.0f;
    IsParticle = true;
}

bool HairCut::Sweep(Mode mode) {
    // Plain and surprise hair share this path, which cuts by the ratio mi; only after-hair uses
    // the hold list.
    if (mode != Mode::FinalHair) {
        // Starts at 0, so cutCount keeps its value if the sweep never calls the function below.
        int32_t doneDelta = 0;
        const bool changed = SweepSlice(detect.Get(), [&](const HairInsideTest& inside, int32_t begin, int32_t end) {
            const HairCutPass pass = CutInside(inside, vert.data(), vColors.data(), begin, end, mi, kCutFloor, kCutDone);
            doneDelta = pass.doneDelta;
            return pass.any;
        });
        cutCount += doneDelta;
        if (changed) StartParticles();
        return changed;
    }
    // The hold list is used only when it reaches the end of this slice; otherwise vertices are cut
    // without holding, and no index runs past the list.
    const bool holds = vertHoldList.size() >= static_cast<size_t>(SliceNow().end);
    bool particles = false;
    const bool changed = SweepInside(detect.Get(), [&](size_t i) {
        snip::Color& c = vColors[i];
        // Each pass inside the tool uses up one hold: with a HoldCount of 3 a vertex is spared
        // three times and takes fc on the fourth. A spared vertex does not count as a change, so
        // it starts neither particles nor vibration.
        if (holds && vertHoldList[i] != 0) {
            --vertHoldList[i];
            return false;
        }
        // A bare vertex is passed over, or resting the tool on finished hair would keep the
        // particles and the vibration going.
        if (c.a < kCutFloor) return false;
        Cut(c, fc);
        particles = true;
        return true;
    });
    if (particles) StartParticles();
    return changed;
}

void HairCut::PaintVerts() {
    if (!hairMesh) return;
    if (Sweep(Mode::Plain))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    WriteColors();
    // Needs no recount of the mesh, since Sweep has already brought cutCount up to date.
    CheckProgress();
}

void HairCut::PaintVertsFinalHair() {
    if (!hairMesh) return;
    if (Sweep(Mode::FinalHair))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    WriteColors();
    CheckProgress();
}

void HairCut::JustPaintVerts() {
    if (!hairMesh) return;
    if (Sweep(Mode::Just))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    // Starts with the first surprise cut whether or not a vertex was inside, and runs until Update
    // sees the release.
    if (Tool* t = tool.Get())
        if (auto* skin = t->SkinDistrotion.Get(); skin && !skin->isPlaying()) skin->Play();
    WriteColors();
    HairTaskUi::For(*this).SurpriseAction(true);
}

void HairCut::CheckProgress() {
    // With 30 of 120 vertices cut this is 0.25, sent as -0.25 for after-hair. A mesh without
    // vertices gives 0 instead of a division by zero, and 0 is not reported.
    prog = vertCount > 0
               ? std::clamp(static_cast<float>(cutCount) / static_cast<float>(vertCount), 0.0f, 1.0f)
               : 0.0f;
    if (prog > 0.0f) HairTaskUi::For(*this).Progress(IsAfterHair ? -prog : prog);
}

void HairCut::PaintWhite() {
    if (!hairMesh) return;
    // Reading first gives vColors its entries; the loop then only overwrites them.
    ReadColors();
    for (snip::Color& c : vColors) c = StartColor;
    // One allocation of the exact size: pushed one by one, the list doubled past it.
    if (IsAfterHair)
        vertHoldList.assign(vColors.size(), HoldCount);
    else
        vertHoldList.clear();
    // All vertices now share one alpha, so either every one of them counts as cut or none does.
    cutCount = StartColor.a < kCutDone ? static_cast<int32_t>(vColors.size()) : 0;
    HairColorsChangedAll();
    WriteColors();
}

void HairCut::ReadColors() {
    if (!hairMesh) return;
    ReadHairColors();
    // Counted from the colours just read, so changes made to the mesh elsewhere are included and
    // the running count cannot drift.
    cutCount = 0;
    for (const snip::Color& c : vColors) cutCount += c.a < kCutDone ? 1 : 0;
}

void HairCut::WriteColors() {
    WriteHairColors();
}

}  // namespace snipwell
