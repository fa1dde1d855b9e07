/*
 * Shows a client's state by rewriting the vertex colours of meshes. Update turns mouse presses
 * into the client's IsToolSelect flag, and the blink routine reads that flag together with IsBlink
 * to decide whether to go on, so the two work through the Client and not by direct calls. A
 * release clears the flag before it restarts the blink, because a routine that found it still set
 * would end at once. Recolouring runs separately, as a delayed one-off paint.
 */
#include "game/client_look.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "game/client.h"
#include "game/task_details.h"

namespace snipwell {
namespace {

constexpr float kRecolourDelay = 1.0f;

}  // namespace

void PaintKeepingAlpha(snip::Mesh& mesh, const snip::Color& color) {
    for (snip::Color& c : mesh.EditColors()) {
        c.r = color.r;
        c.g = color.g;
        c.b = color.b;
    }
}

void PaintWhole(snip::Mesh& mesh, const snip::Color& color) {
    for (snip::Color& c : mesh.EditColors()) c = color;
}

std::shared_ptr<snip::Mesh> WorkAreaMesh(const TaskDetails& task) {
    // A skinned renderer decides the result even when its shared mesh is null; the plain mesh is
    // then not tried.
    if (snip::SkinnedMeshRenderer* skinned = task.ExtraSMesh.Get()) return skinned->sharedMesh();
    if (snip::MeshFilter* filter = task.ExtraMesh.Get())
        return filter->sharedMesh() ? filter->mesh() : nullptr;
    return nullptr;
}

ClientLook::~ClientLook() = default;

void ClientLook::Awake() {
    client = gameObject()->GetComponent<Client>();
    if (!client)
        snip::Log::Warning("ClientLook on '" + gameObject()->name + "' finds no client; it shows nothing");
}

std::shared_ptr<snip::Mesh> ClientLook::CurrentArea() const {
    const Client* c = client.Get();
    const TaskDetails* task = c ? c->CurrentTaskDetails() : nullptr;
    return task ? WorkAreaMesh(*task) : nullptr;
}

void ClientLook::Update() {
    Client* c = client.Get();
    if (!c || !c->IsBlink) return;
    if (snip::Input::GetMouseButtonDown(0)) {
        c->IsToolSelect = true;
        if (std::shared_ptr<snip::Mesh> area = CurrentArea()) PaintKeepingAlpha(*area, c->StartColor);
    } else if (snip::Input::GetMouseButtonUp(0)) {
        c->IsToolSelect = false;
        StartBlinking();
    }
}

void ClientLook::StartBlinking() {
    // A quick tap lifts the finger before the old blink has seen it go down; the new blink
    // replaces it, so taps do not pile up blinks that all repaint the mesh.
    StopRoutine(blinkRoutine);
    blinkRoutine = StartRoutine(IeBlink());
}

snip::Routine ClientLook::IeBlink() {
    // The mesh is looked up once, so a running blink stays on this area even if the current task
    // changes.
    const std::shared_ptr<snip::Mesh> area = CurrentArea();
    if (!area) co_return;
    while (true) {
        // The blink also ends once the level stops it, not only at a touch.
        const Client* c = client.Get();
        // The flags are read only at the start of a cycle. After a touch during the highlight
        // half, the routine still paints StartColor, waits one more BlinkTime and ends here, so it
        // never puts the highlight back over the touched area.
        if (!c || c->IsToolSelect || !c->IsBlink) co_return;
        PaintKeepingAlpha(*area, c->HightLightColor);
        co_await snip::Wait(c->BlinkTime);
        // The client may have gone during the wait, so the handle is resolved again before use.
        if (!(c = client.Get())) co_return;
        PaintKeepingAlpha(*area, c->StartColor);
        co_await snip::Wait(c->BlinkTime);
    }
}

void ClientLook::HideCutArea() {
    const Client* c = client.Get();
    if (!c) return;
    if (std::shared_ptr<snip::Mesh> area = CurrentArea()) PaintKeepingAlpha(*area, c->StartColor);
}

void ClientLook::StartRecolouring() {
    StartRoutine(IeRecolour());
}

snip::Routine ClientLook::IeRecolour() {
    co_await snip::Wait(kRecolourDelay);
    Client* c = client.Get();
    if (!c) co_return;
    if (snip::MeshFilter* filter = c->PaintMF.Get(); filter && filter->sharedMesh()) {
        PaintWhole(*filter->mesh(), c->PaintColor);
    } else if (snip::SkinnedMeshRenderer* skinned = c->PaintSMR.Get(); skinned && skinned->sharedMesh()) {
        PaintWhole(*skinned->sharedMesh(), c->PaintColor);
    } else if (!warnedNoPaintMesh) {
        // Limits the warning to one per component, however many colour tasks complete.
        warnedNoPaintMesh = true;
        snip::Log::Warning("Client '" + gameObject()->name +
                           "' has no paint mesh (PaintMF or PaintSMR); the hair keeps its colour");
    }
}

}  // namespace snipwell
