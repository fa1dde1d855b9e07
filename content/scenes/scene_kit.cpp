/*
 * Supplies the basic pieces scenes are put together from: props, empties, a camera, a directional
 * light and one-shot particle bursts. Each Make helper and Burst creates an object in the given
 * world and sets up its components, leaving further changes to the caller. Props without a
 * material of their own fall back on SharedMaterial, whose cache is the only state kept between
 * calls.
 */
#include "content/scenes/scene_kit.h"

#include <map>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace snipwell::content {

// The result is shared, so changing its colour later changes every prop that uses it, and later
// requests for the same key get the changed material.
std::shared_ptr<snip::Material> SharedMaterial(const std::string& shader, snip::Color colour) {
    // Materials are assets: one per look, shared by every prop that wears it.
    static std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<snip::Material>> cache;
    // Colours are compared exactly: shades 0.9 and 0.96 make two materials, while two requests for
    // 0.9 share one.
    auto key = std::make_tuple(shader, colour.r, colour.g, colour.b, colour.a);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = snip::Material::Create(shader, shader + " material");
    m->SetColor("_Color", colour);
    cache[key] = m;
    return m;
}

snip::GameObject* MakeProp(snip::World& world, snip::Transform* parent, const std::string& name,
                           std::shared_ptr<snip::Mesh> mesh, snip::Vector3 position, snip::Vector3 euler,
                           std::shared_ptr<snip::Material> material) {
    snip::GameObject* g = world.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    g->AddComponent<snip::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = g->AddComponent<snip::MeshRenderer>();
    r->SetSharedMaterial(material ? material : SharedMaterial("Standard", snip::Color::White()));
    return g;
}

snip::GameObject* MakeEmpty(snip::World& world, snip::Transform* parent, const std::string& name, snip::Vector3 position,
                            snip::Vector3 euler) {
    snip::GameObject* g = world.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    return g;
}

snip::Camera* MakeCamera(snip::World& world, snip::Transform* parent, const std::string& name, snip::Vector3 position,
                         snip::Vector3 target, float fieldOfView) {
    snip::GameObject* g = world.CreateGameObject(name, parent);
    // Position and target are in world space, unlike the local placement of props and empties, so
    // a moved parent doesn't shift the shot. The position comes first because LookAt aims from it.
    g->transform()->SetPosition(position);
    g->transform()->LookAt(target);
    auto* cam = g->AddComponent<snip::Camera>();
    cam->SetFieldOfView(fieldOfView);
    cam->clearFlags = snip::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.16f, 0.13f, 0.18f, 1.0f};
    cam->SetNearClipPlane(0.05f);
    cam->SetFarClipPlane(60.0f);
    return cam;
}

void MakeInteriorLights(snip::World& world, float yaw) {
    snip::GameObject* sun = world.CreateGameObject("Directional Light");
    // A directional light needs only an angle, so no position is set. The pitch is fixed at 50 and
    // the caller picks the yaw.
    sun->transform()->SetEulerAngles({50, yaw, 0});
    auto* light = sun->AddComponent<snip::Light>();
    light->type = snip::LightType::Directional;
    // Warm light from the ceiling; the renderer adds the room's ambient and a fill of its own.
    light->color = {1.0f, 0.93f, 0.84f, 1.0f};
    light->intensity = 0.85f;
}

// Returns a system at rest: it neither loops nor plays on awake, so its owner has to start it.
snip::ParticleSystem* Burst(snip::World& w, snip::Transform* parent, const std::string& name, snip::Color colour,
                            int count) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.5f;
    // The longest life, 1.4, ends within the 1.5 duration, as the particles start at time zero.
    ps->main.startLifetime = snip::MinMaxCurve(0.8f, 1.4f);
    ps->main.startSpeed = snip::MinMaxCurve(1.5f, 3.0f);
    ps->main.startSize = snip::MinMaxCurve(0.03f, 0.06f);
    ps->main.startColor = colour;
    ps->main.gravityModifier = 0.4f;
    // Particles already in the air stay on their own paths if the emitter moves.
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    // With no steady rate, the single burst below is the whole output: a count of 40 gives 40
    // particles per play.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, count, 1, 0.01f});
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Hemisphere;
    ps->shape.radius = 0.2f;
    return ps;
}

}  // namespace snipwell::content
