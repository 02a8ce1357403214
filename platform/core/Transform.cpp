/*
 * Keeps an object's pose as a local position, rotation and scale, and derives the world matrix and
 * world rotation from them on demand. The world setters convert their argument into the parent's
 * space and end in the local setters, which mark this transform and its descendants dirty. The
 * next read rebuilds the cached value, so several changes between two reads cost one rebuild.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zk {

void Transform::SetLocalPosition(const Vec3& localPos) {
    localPosition_ = localPos;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& localRot) {
    localRotation_ = glm::normalize(localRot);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Translation × rotation × scale written out: the rotation's columns scaled, the position last.
        Mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vec4(localPosition_, 1.0f);
        const Transform* p = parent();
        // The parent brings its own matrix up to date first, so the recursion stops at the nearest
        // ancestor whose cache is still valid.
        world_ = p ? p->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    if (rotationDirty_) {
        Quat q = localRotation_;
        // Each ancestor goes on the left, giving root * ... * parent * local. Scale plays no part,
        // so a mirrored parent does not show here.
        for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
        worldRotation_ = q;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& worldPos) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPos) : worldPos);
}

void Transform::SetRotation(const Quat& worldRot) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * worldRot : worldRot);
}

Vec3 Transform::TransformPoint(const Vec3& localPos) const { return Vec3(localToWorldMatrix() * Vec4(localPos, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& worldPos) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(worldPos, 1.0f));
}

// Self turns `delta` by the world rotation but does not scale it: under a 90 degree turn about z,
// (1, 0, 0) moves the object one world unit along +y.
void Transform::Translate(const Vec3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& degrees, Space space) {
    const Quat turn = QuatFromEuler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vec3& worldPoint, const Vec3& worldAxis, float degrees) {
    const Quat turn = glm::angleAxis(degrees * Mathf::DEG2RAD, glm::normalize(worldAxis));
    SetPosition(worldPoint + turn * (position() - worldPoint));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    // Too close to give a direction: normalizing a zero vector would yield NaN, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +z at the target, which is our forward.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return gameObject_->childCount(); }

Transform* Transform::GetChild(size_t index) const {
    GameObject* child = gameObject_->GetChild(index);
    return child ? &child->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject_->SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

// There is no early exit when already dirty, because `changeCount_` has to grow on each change,
// for descendants too: two moves before a read raise a child's count by two.
void Transform::MarkDirty() {
    worldDirty_ = true;
    rotationDirty_ = true;
    ++changeCount_;
    for (size_t i = 0, n = gameObject_->childCount(); i < n; ++i) gameObject_->GetChild(i)->transform().MarkDirty();
}

}  // namespace zk
