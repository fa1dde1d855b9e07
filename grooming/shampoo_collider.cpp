/*
 * Clears foam on contact: a tagged blob plays the bubble effect, shrinks and is destroyed,
 * provided the tool exists and its IsCanCut is set.
 */
#include "grooming/shampoo_collider.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "grooming/tool.h"

namespace snipwell {

ShampooCollider::~ShampooCollider() = default;

void ShampooCollider::OnTriggerEnter(snip::Collider& other) {
    snip::GameObject* blob = other.gameObject();
    Tool* t = tool.Get();
    if (!blob->CompareTag("SP") || !t || !t->IsCanCut) return;
    if (auto* ps = BubblePS.Get()) ps->Play();
    snip::Tweens::Scale(blob->transform(), snip::Vector3(0, 0, 0), 1.0f);
    // The delay equals the tween's length, so the blob goes just as its scale reaches zero.
    gameObject()->world()->Destroy(blob, 1.0f);
}

}  // namespace snipwell
