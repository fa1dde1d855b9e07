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
#include "grooming/hair_sweep.h"
#include "grooming/hair_task_ui.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/tool.h"

namespace snipwell {

HairColor::~HairColor() = default;

void HairColor::Start() {
    snip::GameObject* g = gameObject();
    if (auto* skinned = g->GetComponent<snip::SkinnedMeshRenderer>()) {
        meshF = skinned;
        IsMeshFilter = false;
        hairMesh = skinned->sharedMesh();
        mT = skinned->transform();
    } else if (auto* filter = g->GetComponent<snip::MeshFilter>()) {
        meshFil = filter;
        IsMeshFilter = true;
        hairMesh = filter->mesh();
        mT = filter->transform();
    }
    if (!hairMesh) {
        snip::Log::Error("HairColor on '" + g->name + "' has no mesh to colour; it does nothing");
        SetEnabled(false);
        return;
    }
    // The mesh's positions of this moment, shared (the hair's shape does not change while it is worked).
    vert.Share(hairMesh->SharedVertices());
    vertCount = hairMesh->vertexCount();
    // Surprise hair keeps what it has: a surprise haircut may work on the same mesh.
    if (!IsJustColor) PaintWhite();
    ReadColors();
    started = true;
}

void HairColor::PaintWhite() {
    if (!hairMesh) return;
    vColors.assign(static_cast<size_t>(vertCount), StartColor);
    hairMesh->SetColors(vColors);
}

void HairColor::ReadColors() {
    hairMesh->GetColors(vColors);
    if (vColors.size() != static_cast<size_t>(vertCount))
        vColors.resize(static_cast<size_t>(vertCount), snip::Color::White());
}

Tool* HairColor::CurrentToolOfManager() const {
    GameManager* m = GameManager::Instance.Get();
    if (!m) return nullptr;
    return IsJustColor ? m->tool2.Get() : m->CurrentTool.Get();
}

void HairColor::SetTool() {
    Tool* t = CurrentToolOfManager();
    IsToolSet = true;
    tool = t;
    detect = t ? t->DetectMesh : snip::Handle<snip::Renderer>{};
    GameManager* m = GameManager::Instance.Get();
    const int32_t size = m ? HairSliceSize(vertCount, m->ToolLoop1, m->ToolLoop2, m->ToolLoop3)
                           : HairSliceSize(vertCount, 500, 800, 1100);
    PaintVerticesLoops = vertCount / size;
    CurrentPaintVerticesLoop = 0;
    loopThreshold = size;
}

void HairColor::Update() {
    if (!started || !CurrentToolOfManager()) return;
    if (snip::Input::GetMouseButtonDown(0) && !IsToolSet) SetTool();
    if (snip::Input::GetMouseButton(0)) {
        if (!IsToolSet) SetTool();
        if (Tool* t = tool.Get(); t && t->IsCanCut) {
            if (IsJustColor) {
                ReadColors();
                JustPaintVerts();
            } else {
                PaintVerts();
            }
        }
    }
    if (snip::Input::GetMouseButtonUp(0) && IsJustColor) {
        ReadColors();
        HairTaskUi::For(*this).SurpriseAction(false);
    }
}

void HairColor::OnTriggerStay(snip::Collider& other) {
    if (!IsToolSet || !started) return;
    snip::Log::Info(other.gameObject()->name);
    PaintVerts();
}

bool HairColor::Sweep(bool keepAlpha) {
    const HairSlice slice = HairSliceAt(CurrentPaintVerticesLoop, loopThreshold, vertCount);
    CurrentPaintVerticesLoop = NextHairSlice(CurrentPaintVerticesLoop, PaintVerticesLoops);
    const snip::Renderer* box = detect.Get();
    const snip::Transform* holder = mT.Get();
    if (!box || !holder) return false;
    const HairInsideTest inside(holder->localToWorldMatrix(), box->bounds());
    const int32_t end =
        std::min({slice.end, static_cast<int32_t>(vColors.size()), static_cast<int32_t>(vert.size())});
    bool any = false;
    for (int32_t i = slice.begin; i < end; ++i) {
        if (!inside(vert[static_cast<size_t>(i)])) continue;
        snip::Color& c = vColors[static_cast<size_t>(i)];
        const float alpha = c.a;
        c = paintColor;
        if (keepAlpha) c.a = alpha;
        any = true;
    }
    return any;
}

void HairColor::PaintVerts() {
    if (!hairMesh) return;
    if (Sweep(false))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    hairMesh->SetColors(vColors);
    if (!IsJustColor) CheckProgress();
}

void HairColor::JustPaintVerts() {
    if (!hairMesh) return;
    if (Sweep(true))
        if (auto* h = NiceVibrationManager::Instance.Get()) h->TriggerMediumImpact();
    hairMesh->SetColors(vColors);
    HairTaskUi::For(*this).SurpriseAction(true);
}

void HairColor::CheckProgress() {
    int32_t count = 0;
    const float red = paintColor.r;
    for (const snip::Color& c : vColors) count += c.r == red ? 1 : 0;
    const float coverage =
        vertCount > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(vertCount), 0.0f, 1.0f)
                      : 0.0f;
    if (coverage > 0.0f) HairTaskUi::For(*this).Progress(IsAfterHair ? -coverage : coverage);
}

// ---------------------------------------------------------------- one colour

HairAfterColor::~HairAfterColor() = default;

void HairAfterColor::Start() {
    snip::GameObject* g = gameObject();
    std::shared_ptr<snip::Mesh> target;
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
    colors.assign(static_cast<size_t>(target->vertexCount()), afterColor);
    target->SetColors(colors);
}

}  // namespace snipwell
