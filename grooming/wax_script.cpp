/*
 * Spreads wax over a mesh by moving each vertex between two paired shapes according to the amount
 * that vertex has gathered. Start finds the mesh filter and has Init build the copies and lists.
 * While the button is held, Update adds to the progress of the vertices inside the tool's box, and
 * UpdateMeshOnly then turns those amounts into positions, normals and one overall share. The
 * progress list is the state that links the two steps.
 */
#include "grooming/wax_script.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"

namespace snipwell {
namespace {

Tool* CurrentTool() {
    GameManager* manager = GameManager::Instance.Get();
    return manager ? manager->CurrentTool.Get() : nullptr;
}

void ReportProgress(float p) {
    if (UIManager* ui = UIManager::Instance.Get()) ui->SetProgress(p);
}

}  // namespace

WaxScript::~WaxScript() = default;

void WaxScript::Init() {
    // The broken flag makes a refusal final, so the error is logged once although UpdateMeshOnly
    // calls Init every time.
    if (initialized || broken) return;
    if (!SourceMesh || !DesMesh) {
        broken = true;
        snip::Log::Error("WaxScript on '" + gameObject()->name +
                         "' needs both SourceMesh and DesMesh; it does nothing");
        return;
    }
    if (SourceMesh->vertexCount() != DesMesh->vertexCount()) {
        broken = true;
        snip::Log::Error("WaxScript on '" + gameObject()->name + "': SourceMesh has " +
                         std::to_string(SourceMesh->vertexCount()) + " vertices and DesMesh " +
                         std::to_string(DesMesh->vertexCount()) +
                         "; the shapes must pair vertex by vertex, so it does nothing");
        return;
    }
    // The blend is written to a copy, so the template SourceMesh keeps its start shape.
    displayMesh = SourceMesh->Clone();
    humanMesh = SourceMesh->Clone();
    if (meshFilter) meshFilter->SetMesh(displayMesh);
    humanMesh->GetVertices(vertexPosSource);
    DesMesh->GetVertices(vertexPosDes);
    humanMesh->GetNormals(normalDirSource);
    DesMesh->GetNormals(normalDirDes);
    // A mesh without normals blends its positions only.
    const size_t n = vertexPosSource.size();
    if (normalDirSource.size() != n || normalDirDes.size() != n) {
        normalDirSource.assign(n, snip::Vector3(0, 0, 1));
        // With equal ends the normal blend stays at (0, 0, 1) whatever the wax, and both lists
        // have the length UpdateMeshOnly indexes.
        normalDirDes = normalDirSource;
    }
    // Gives the output lists their size; UpdateMeshOnly overwrites these values by index before
    // they reach the display mesh.
    vertexPosCurrent = vertexPosSource;
    normalDirCurrent = normalDirDes;
    progress.assign(static_cast<size_t>(DesMesh->vertexCount()), 0.0f);
    initialized = true;
}

void WaxScript::Start() {
    // Must come before Init, which hands displayMesh to this filter and does not run a second
    // time.
    meshFilter = gameObject()->GetComponent<snip::MeshFilter>();
    if (!meshFilter)
        snip::Log::Warning("WaxScript on '" + gameObject()->name + "' has no mesh filter to show the wax");
    Init();
    vertCount = static_cast<int32_t>(vertexPosSource.size());
    myTrans = transform();
    // These points are not updated by the blend, so a vertex is tested where it started, however
    // far the wax has moved it.
    if (displayMesh) displayMesh->GetVertices(vert);
}

void WaxScript::SetTool() {
    IsToolSet = true;
    tool = CurrentTool();
    colliderForBound = tool ? tool->DetectMesh : snip::Handle<snip::Renderer>{};
    if (tool && !colliderForBound)
        snip::Log::Warning("The wax tool '" + tool->gameObject()->name +
                           "' has no DetectMesh; it spreads no wax");
    if (UIManager* ui = UIManager::Instance.Get())
        if (GameplayScreen* screen = ui->gameplayScreen.Get()) screen->DisableTut();
}

void WaxScript::Update() {
    if (!CurrentTool() || !initialized) return;
    if (!snip::Input::GetMouseButton(0)) return;
    // The bound tool may be gone (a restarted task makes a new one).
    if (!IsToolSet || !tool) SetTool();
    Tool* t = tool.Get();
    if (!t || !t->IsCanCut) return;
    snip::Renderer* detect = colliderForBound.Get();
    if (!detect) return;
    _bounds = detect->bounds();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerMediumImpact();
    // Scaling by frame time keeps the rate independent of the frame rate: a vertex passes 1 after
    // about 1.18 seconds of cover (1 / 0.85).
    const float gain = snip::Time::deltaTime() * kWaxPerSecond;
    const snip::Matrix4x4 toWorld = myTrans ? myTrans->localToWorldMatrix() : snip::Matrix4x4(1.0f);
    const size_t n = std::min(vert.size(), progress.size());
    for (size_t i = 0; i < n; ++i)
        if (_bounds.Contains(snip::math::MultiplyPoint(toWorld, vert[i]))) progress[i] += gain;
    UpdateMeshOnly();
}

void WaxScript::UpdateMeshOnly() {
    // Returns at once when the lists exist, and builds them when this method is called before
    // Start.
    Init();
    if (!initialized) return;
    const size_t n = std::min({progress.size(), vertexPosSource.size(), vertexPosDes.size()});
    int32_t full = 0;
    for (size_t i = 0; i < n; ++i) {
        // Only the blend factor is clamped: 0.25 gathered puts the vertex a quarter of the way,
        // 1.2 puts it at the full shape.
        const float t = std::clamp(progress[i], 0.0f, 1.0f);
        vertexPosCurrent[i] = vertexPosSource[i] + (vertexPosDes[i] - vertexPosSource[i]) * t;
        normalDirCurrent[i] = normalDirSource[i] + (normalDirDes[i] - normalDirSource[i]) * t;
        if (progress[i] > 1.0f) ++full;
    }
    // With 300 of 1200 vertices above 1 the share is 0.25. Until Start sets vertCount it is 0, and
    // the check avoids dividing by it.
    if (n > 0)
        TotalProgress = vertCount > 0
                            ? std::clamp(static_cast<float>(full) / static_cast<float>(vertCount), 0.0f, 1.0f)
                            : 0.0f;
    ReportProgress(TotalProgress);
    displayMesh->SetVertices(vertexPosCurrent);
    displayMesh->SetNormals(normalDirCurrent);
}

}  // namespace snipwell
