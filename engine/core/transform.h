#pragma once
// Position, rotation and scale of a game object, with parenting. Left-handed, y up, z forward;
// Euler angles in degrees applied z, x, then y, read back in [0, 360). World values are
// computed from the parent chain, so they are never stale; the world matrix of each transform is
// kept from its last computation until any transform anywhere changes (the physics step and the
// ray casts of one frame read the same colliders' matrices many times over, with nothing moving
// in between). Transforms are changed and read on the main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snip {

enum class Space { Self, World };

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& p) {
        localPos = p;
        Changed();
    }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& q) {
        localRot = glm::normalize(q);
        Changed();
    }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& s) {
        localScl = s;
        Changed();
    }
    /// Local rotation as Euler degrees in [0, 360).
    Vector3 localEulerAngles() const { return math::ToEuler(localRot); }
    void SetLocalEulerAngles(const Vector3& e) {
        localRot = math::Euler(e);
        Changed();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    /// World scale as far as a scale vector can say it (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }
    /// Turns the transform so that its forward is `direction`.
    void SetForward(const Vector3& direction) { SetRotation(math::LookRotation(direction, math::Up())); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Direction: rotated only (length kept).
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    /// Vector: rotated and scaled.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    /// Points forward at `target`, up toward `worldUp` as far as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = math::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = math::Up()) {
        LookAt(target.position(), worldUp);
    }
    /// Rotates by Euler degrees about the own axes (Self) or the world axes (World).
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);

    // ---- hierarchy ----
    Transform* parent() const { return parentTransform; }
    /// Re-parents (null: to the scene root). With worldPositionStays the world pose is kept,
    /// otherwise the local values are kept. A parent in another scene moves this object there.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children.size()); }
    /// Child by index, or null when out of range.
    Transform* GetChild(int index) const;
    /// Child by name, or by a path of names "a/b/c"; null when absent.
    Transform* Find(const std::string& path) const;
    /// True when this is `other` or below it.
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

  private:
    friend class GameObject;
    friend class World;
    void RemoveChild(Transform* child);
    /// Every kept world matrix and rotation is out of date from now on.
    static void Changed() { ++changeEpoch; }

    static inline uint64_t changeEpoch = 1;
    mutable Matrix4x4 worldCache{1.0f};
    mutable uint64_t worldCacheEpoch = 0;  // the epoch worldCache was computed in
    mutable Quaternion rotationCache = math::Identity();
    mutable uint64_t rotationCacheEpoch = 0;  // the epoch rotationCache was computed in

    Vector3 localPos{0, 0, 0};
    Quaternion localRot = math::Identity();
    Vector3 localScl{1, 1, 1};
    // Hierarchy links are kept in step by the engine: a destroyed transform leaves its parent's
    // list, and destroying a parent destroys its children.
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
};

}  // namespace snip
