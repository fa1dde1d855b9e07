#pragma once
// The training centre's people: trainee client templates (each its own look) and the trainee
// barber template. A figure's root carries the game component (TraningClient / TrainingBarber)
// and the procedural motion; under it a "Pose" object holds the parts, each with its animator:
// the client's body, clothes and trousers (and, hidden, the underwear it wears on the massage
// table), the barber's body, shirt, trousers and apron (and the scissors). Figures are built at
// the training salon's scale. Meshes are made once per template, on its first use.

#include <vector>

#include "engine/scene/prefab.h"

namespace snipwell::content {

/// The training salon's scale: one metre of the figures and furniture is this many world units.
inline constexpr float kTrainingScale = 5.0f;

/// The trainee client looks the training centre ships (at least three).
std::vector<snip::Prefab> TraineeClientTemplates();
/// The trainee barber.
snip::Prefab TraineeBarberTemplate();

}  // namespace snipwell::content
