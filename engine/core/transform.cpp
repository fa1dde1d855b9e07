/*
 * Turns the local position, rotation and scale stored here into world values by walking up the
 * parent links, and turns world values given by callers back into local ones. Setters for world
 * values go through the parent's matrix or rotation, write the local field, then call Changed,
 * which outdates the kept results of all transforms at once. The hierarchy is held twice, as a
 * parent pointer and a list of children, and the two must change together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace snip {

// Both directions of the hierarchy are cut, so neither the parent's list nor a surviving child
// points at freed memory.
Transform::~Transform() {
    if (parentTransform) parentTransform->RemoveChild(this);
    for (Transform* c : children) c->parentTransform = nullptr;
    Changed();
    GameObject::StructureChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // The epoch starts at 1 and the cache's at 0, so the first read always computes. One counter
    // serves all transforms, so a moved ancestor needs no walk down to its descendants.
    if (worldCacheEpoch == changeEpoch) return worldCache;
    Matrix4x4 local = math::TRS(localPos, localRot, localScl);
    worldCache = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    worldCacheEpoch = changeEpoch;
    return worldCache;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return parentTransform ? math::MultiplyPoint(parentTransform->localToWorldMatrix(), localPos) : localPos;
}

// The local position is what the parent's matrix would carry to p: under an unrotated, unscaled
// parent at (10,0,0), p = (12,0,0) stores (2,0,0).
void Transform::SetPosition(const Vector3& p) {
    localPos = parentTransform ? math::MultiplyPoint(parentTransform->worldToLocalMatrix(), p) : p;
    Changed();
}

Quaternion Transform::rotation() const {
    if (!parentTransform) return localRot;
    // Kept like the world matrix: the bot and the camera ask for it once per vertex.
    if (rotationCacheEpoch == changeEpoch) return rotationCache;
    // Normalized at each level, so rounding errors do not build up down a deep chain.
    rotationCache = glm::normalize(parentTransform->rotation() * localRot);
    rotationCacheEpoch = changeEpoch;
    return rotationCache;
}

void Transform::SetRotation(const Quaternion& q) {
    localRot =
        parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * q) : glm::normalize(q);
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplied component by component, with no account of rotation: 3 under a parent scale of 2
// gives 6.
Vector3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return math::MultiplyPoint(localToWorldMatrix(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return math::MultiplyPoint(worldToLocalMatrix(), p);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return math::MultiplyVector(localToWorldMatrix(), v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return math::MultiplyVector(worldToLocalMatrix(), v);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target at nearly the same place gives no direction to face, so the rotation is left as it
    // was.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the own axes; the World branch multiplies the world
        // rotation on the left instead.
        localRot = glm::normalize(localRot * q);
        Changed();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        localRot = glm::normalize(localRot * math::AngleAxis(degrees, axis));
        Changed();
    } else {
        SetRotation(math::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back. Moving first does not disturb the next
    // line, since rotation() does not depend on the position.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // Only the rotation is applied to delta, so a scaled object still moves by delta's full
        // length.
        SetPosition(position() + TransformDirection(delta));
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // IsChildOf counts the transform itself, so this also refuses parenting to itself. A cycle
    // would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + gameObject()->name + "' under its own child '" +
                   newParent->gameObject()->name + "'");
        return;
    }
    // The world pose must be read before the links change, as it is computed through the old
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parentTransform) parentTransform->RemoveChild(this);
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    // The epoch must move before the pose is restored below, or the new parent chain would be read
    // from matrices kept for the old one.
    Changed();
    GameObject::StructureChanged();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1, 1, 1);
        // A world scale of 6 under a parent scale of 2 is stored as 3. A parent scale of 0 cannot
        // be divided out, so the world value is stored as it is.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScl = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        Changed();
    }

    GameObject* g = gameObject();
    if (g && g->world()) {
        World* w = g->world();
        if (newParent && newParent->gameObject()->scene() != g->scene())
            w->MoveToScene(*g, *newParent->gameObject()->scene());
        // Comes last, once links, pose and scene are settled.
        w->Refresh(*g);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

// Takes one name per step: "a/b" looks for "a" among the children, then for "b" among the children
// of that match. The first child with a matching name is taken, with no return to a later one of
// the same name if the rest of the path fails there.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<Transform*>(next);
        current = next;
        start = slash + 1;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        // Roots are ordered by their place in the scene.
        GameObject* g = gameObject();
        if (!g || !g->scene()) return 0;
        // An object that is not found among the roots gives -1, which is reported as 0.
        return std::max(0, g->scene()->RootIndexOf(g));
    }
    auto& sib = parentTransform->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& sib = parentTransform->children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so the index counts places in the list without this transform:
    // moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    // The size still counts this transform, so it is one past the last valid place;
    // SetSiblingIndex clamps it.
    SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

// Each SetParent call takes the child out of this list, which is what ends the loop. Children keep
// their world pose.
void Transform::DetachChildren() {
    while (!children.empty()) children.back()->SetParent(nullptr, true);
}

// Clears only the list side; the caller sets the child's parent pointer.
void Transform::RemoveChild(Transform* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

}  // namespace snip
