#pragma once
// Simple procedural motion for the training centre's figures, read from their animators as the
// desktop shows it: a trainee client walks with a bob and a sway, sits, leans back at the basin,
// lies on the massage table; a trainee barber stands, cuts (turning a little, the scissors
// snipping), leans over the basin or the table, or sits on the pedicure stool. The figure's parts
// carry a standing and a seated mesh each, swapped when the pose needs the other.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snip {
class Animator;
class Mesh;
class MeshFilter;
}  // namespace snip

namespace snipwell::content {

class TraineeMotion : public snip::Behaviour {
  public:
    enum class Figure { Client, Barber };
    struct Part {
        snip::Handle<snip::MeshFilter> filter;
        std::shared_ptr<snip::Mesh> standing;
        std::shared_ptr<snip::Mesh> seated;
    };

    Figure figure = Figure::Client;
    /// The body's animator, whose state (client) or "task" (barber) picks the pose.
    snip::Handle<snip::Animator> source;
    /// The object that is moved and turned; the parts hang from it.
    snip::Handle<snip::Transform> pose;
    std::vector<Part> parts;
    /// The barber's scissors, snipping while shown.
    snip::Handle<snip::Transform> scissor;

    void Awake() override;
    /// After the animators took this frame's triggers.
    void LateUpdate() override;

  private:
    void UseSeated(bool seated);
    float phase = 0.0f;
    int seatedShown = -1;
};

}  // namespace snipwell::content
