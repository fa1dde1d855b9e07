#pragma once
// The client's presentation while it is worked on: the current task's work area blinks between
// the highlight and the normal colour until the finger goes down, shows its normal colour while
// the finger is held and blinks again from the highlight when it is lifted; a completed colour
// task's paint mesh takes the client's PaintColor a second later. On the client's own object,
// where the client finds it as its IClientPresentation. Meshes and colours only.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "game/client_presentation.h"

namespace snipwell {

class Client;
struct TaskDetails;

/// Sets the red, green and blue of every vertex colour of `mesh` to `color`'s, keeping each
/// vertex's own alpha. A mesh without colours gets white ones first.
void PaintKeepingAlpha(snip::Mesh& mesh, const snip::Color& color);
/// Sets every vertex colour of `mesh`, alpha included, to `color`.
void PaintWhole(snip::Mesh& mesh, const snip::Color& color);
/// The work area of `task`: its skinned mesh's shared mesh, else its plain mesh; null when it
/// has neither.
std::shared_ptr<snip::Mesh> WorkAreaMesh(const TaskDetails& task);

class ClientLook : public snip::Behaviour, public IClientPresentation {
  public:
    ClientLook() = default;
    ~ClientLook() override;

    /// Finds the client on the same object.
    void Awake() override;
    /// While the client's IsBlink is set: a finger down sets IsToolSelect and shows the normal
    /// colour, a finger lifted clears it and starts the blink again.
    void Update() override;

    // IClientPresentation
    void StartBlinking() override;
    void HideCutArea() override;
    void StartRecolouring() override;

  private:
    snip::Routine IeBlink();
    snip::Routine IeRecolour();
    /// The current task's work area, or null.
    std::shared_ptr<snip::Mesh> CurrentArea() const;

    snip::Handle<Client> client;
    snip::RoutineId blinkRoutine = 0;
    bool warnedNoPaintMesh = false;
};

}  // namespace snipwell
