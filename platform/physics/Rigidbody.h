#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace zk {

enum class ForceMode {
    /// A force in newtons over the next physics step.
    Force,
    /// Like Force, but ignoring mass.
    Acceleration,
    /// An instant change of momentum.
    Impulse,
    /// An instant change of velocity, ignoring mass.
    VelocityChange,
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// Axes a body may not move along or turn about; combine with `|`.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

/// A body moved by the physics world. Dynamic bodies write their pose to the transform after each
/// step; kinematic bodies follow their transform (or MovePosition) and push dynamic ones. Colliders
/// on this object and on children without a body of their own make up its shape.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear damping: the share of velocity lost per second, roughly.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Swept collision tests keep this fast body from passing through thin colliders (on by default).
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);

    /// World-space velocity in units per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& worldVelocity);
    /// World-space angular velocity in radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radPerSec);

    /// The body's pose as of the last physics step (the transform may be interpolated).
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(const Vec3& worldForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& worldTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& worldForce, const Vec3& worldPos, ForceMode mode = ForceMode::Force);
    /// Moves a kinematic body to this pose over the next step, pushing what is in the way; a dynamic
    /// body is placed there at the next step.
    void MovePosition(const Vec3& worldPos);
    void MoveRotation(const Quat& worldRot);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool continuousCollision_ = true;
    uint32_t physicsSlot_ = UINT32_MAX;
};

}  // namespace zk
