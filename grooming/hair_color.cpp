/*
 * Dyes a hair mesh by rewriting its vertex colours. Start binds the mesh and fills the colour
 * list; the first press binds the manager's tool, and each held frame then paints one slice inside
 * the tool's detect renderer, writes the colours back and reports. Ordinary hair reports coverage,
 * while surprise hair reports only that work is going on or has stopped. HairAfterColor, apart
 * from this, paints a whole mesh once.
 */
#include "grooming/hair_color.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/hair_task_ui.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/tool.h"

namespace snipwell {

HairColor::~HairColor() = default;

void HairColor::Start() {
    if (!BindHairMesh(*gameObject(), "HairColor", "colour")) {
        // The started flag stays false here, which also keeps OnTriggerStay from painting.
        SetEnabled(false);
        return;
    }
    // Surprise hair keeps what it has: a surprise haircut may work on the same mesh.
    if (!IsJustColor) PaintWhite();
    ReadHairColors();
    started = true;
}

void HairColor::PaintWhite() {
    PaintAll(StartColor);
}

Tool* HairColor::CurrentToolOfManager() const {
    GameManager* m = GameManager::Instance.Get();
    if (!m) return nullptr;
    return IsJustColor ? m->tool2.Get() : m->CurrentTool.Get();
}

void HairColor::SetTool() {
    Tool* t = CurrentToolOfManager();
    // Update binds only while this is false, so a later change of the manager's tool is not
    // followed as long as it stays set.
    IsToolSet = true;
    tool = t;
    detect = t ? t->DetectMesh : snip::Handle<snip::Renderer>{};
    SizeSlices(GameManager::Instance.Get(), true);
}

void HairColor::Update() {
    if (!started || !CurrentToolOfManager()) return;
    if (snip::Input::GetMouseButtonDown(0) && !IsToolSet) SetTool();
    if (snip::Input::GetMouseButton(0)) {
        if (!IsToolSet) SetTool();
        if (Tool* t = tool.Get(); t && t->IsCanCut) {
            if (IsJustColor) {
                // Read afresh each frame, because a haircut on the same mesh may have lowered
                // alphas; writing an old list back would undo its cuts.
                ReadHairColors();
                JustPaintVerts();
            } else {
                PaintVerts();
            }
        }
    }
    if (snip::Input::GetMouseButtonUp(0) && IsJustColor) {
        ReadHairColors();
        HairTaskUi::For(*this).SurpriseAction(false);
    }
}

void HairColor::OnTriggerStay(snip::Collider& other) {
    if (!IsToolSet || !started) return;
    snip::Log::Info(other.gameObject()->name);
    PaintVerts();
}

bool HairColor::Sweep(bool keepAlpha) { return PaintSliceInside(detect.Get(), paintColor, keepAlpha); }

void HairColor::PaintVerts() {
    if (!hairMesh) return;
    if (Sweep(false))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    WriteHairColors();
    // OnTriggerStay comes through here for surprise hair too, so the test keeps that from
    // reporting progress.
    if (!IsJustColor) ReportCoverage(KeptShareOfRed(paintColor.r));
}

void HairColor::JustPaintVerts() {
    if (!hairMesh) return;
    if (Sweep(true))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    WriteHairColors();
    HairTaskUi::For(*this).SurpriseAction(true);
}

void HairColor::CheckProgress() { ReportCoverage(ShareOfRed(paintColor.r)); }

void HairColor::ReportCoverage(float coverage) {
    // A quarter dyed sends 0.25, or -0.25 on after-hair; nothing dyed sends nothing.
    if (coverage > 0.0f) HairTaskUi::For(*this).Progress(IsAfterHair ? -coverage : coverage);
}

// ---------------------------------------------------------------- one colour

HairAfterColor::~HairAfterColor() = default;

void HairAfterColor::Start() {
    snip::GameObject* g = gameObject();
    std::shared_ptr<snip::Mesh> target;
    // The skinned renderer wins when the object has both kinds.
    if (auto* skinned = g->GetComponent<snip::SkinnedMeshRenderer>()) {
        sMesh = skinned;
        target = skinned->sharedMesh();
    } else if (auto* filter = g->GetComponent<snip::MeshFilter>()) {
        mesh = filter;
        target = filter->mesh();
    }
    if (!target) {
        snip::Log::Warning("HairAfterColor on '" + g->name + "' has no mesh");
        return;
    }
    // Sized from the mesh, as a colour list needs one entry for each vertex.
    colors.assign(static_cast<size_t>(target->vertexCount()), afterColor);
    target->SetColors(colors);
}

}  // namespace snipwell
