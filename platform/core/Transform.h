#pragma once
#include "platform/core/Math.h"

#include <cstdint>

namespace zk {

class GameObject;

enum class Space { Self, World };

/// Position, rotation and scale of one object, relative to its parent. Negative scale mirrors.
/// The hierarchy itself (parent and children) belongs to the GameObject; these accessors mirror it.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& localPos);
    void SetLocalRotation(const Quat& localRot);
    void SetLocalScale(const Vec3& scale);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    /// World scale as far as it is representable without shear.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& worldPos);
    void SetRotation(const Quat& worldRot);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& localPos) const;
    Vec3 InverseTransformPoint(const Vec3& worldPos) const;
    Vec3 TransformDirection(const Vec3& localDir) const { return rotation() * localDir; }
    Vec3 InverseTransformDirection(const Vec3& worldDir) const { return glm::inverse(rotation()) * worldDir; }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    void Translate(const Vec3& delta, Space space = Space::Self);
    /// Turns by Euler angles in degrees, about the local axes by default.
    void Rotate(const Vec3& degrees, Space space = Space::Self);
    void RotateAround(const Vec3& worldPoint, const Vec3& worldAxis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const;
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    /// Reparents the object; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    /// Grows whenever this transform's world pose may have changed (its own or an ancestor's change);
    /// lets systems such as physics notice moves made by game code.
    uint64_t changeCount() const { return changeCount_; }

private:
    friend class GameObject;
    void MarkDirty();

    GameObject* gameObject_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    /// The world rotation as `rotation()` last composed it; made again after the next change here or above.
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool rotationDirty_ = true;
    uint64_t changeCount_ = 0;
};

}  // namespace zk
