#pragma once
// Pieces the scene builders share: props from meshes with a material, cameras, lights.

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace snip {
class Camera;
class Material;
class ParticleSystem;
}  // namespace snip

namespace snipwell::content {

/// Layers the scenes use.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
/// The finger's ray stops on it, the tools' tip rays pass it by.
inline constexpr int kTouchOnlyLayer = 5;
inline constexpr int kToolLayer = 8;
inline constexpr int kClientLayer = 9;
/// The parts of a client that the work changes: drawn by the main camera and the pictures of the
/// client as it came in and as it is, not by the target picture.
inline constexpr int kLiveLookLayer = 10;
/// The client's target style: drawn by the target picture alone.
inline constexpr int kTargetLookLayer = 11;

/// Height of the barber scene's picture rig (the before, current and after cameras hang from
/// it); a client frames its own pictures as an offset from it.
inline constexpr float kPictureRigHeight = 1.49f;

/// A shared material of `shader` with `_Color` = colour (one per shader and colour).
std::shared_ptr<snip::Material> SharedMaterial(const std::string& shader, snip::Color colour);

/// An object drawing `mesh` at `position` / `euler` under `parent`.
snip::GameObject* MakeProp(snip::World& world, snip::Transform* parent, const std::string& name,
                           std::shared_ptr<snip::Mesh> mesh, snip::Vector3 position, snip::Vector3 euler = {0, 0, 0},
                           std::shared_ptr<snip::Material> material = nullptr);
/// An empty object used as a group or a way point.
snip::GameObject* MakeEmpty(snip::World& world, snip::Transform* parent, const std::string& name,
                            snip::Vector3 position = {0, 0, 0}, snip::Vector3 euler = {0, 0, 0});
/// A perspective camera at `position` looking at `target`.
snip::Camera* MakeCamera(snip::World& world, snip::Transform* parent, const std::string& name, snip::Vector3 position,
                         snip::Vector3 target, float fieldOfView = 60.0f);
/// The light of an interior, travelling down and along `yaw` degrees (0 is +z), so the faces the
/// scene's camera sees are lit.
void MakeInteriorLights(snip::World& world, float yaw);
/// A one-shot burst of `count` coloured particles under `parent` (confetti, coins, steam), played
/// by its owner.
snip::ParticleSystem* Burst(snip::World& world, snip::Transform* parent, const std::string& name, snip::Color colour,
                            int count);

}  // namespace snipwell::content
