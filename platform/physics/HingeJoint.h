#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace zk {

class Rigidbody;

/// Pulls the hinge toward `targetPosition` (degrees) with a torque of `spring` per radian of error,
/// less `damper` per radian per second of hinge speed.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

/// Hinge angle range in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};

/// Drives the hinge at `targetVelocity` degrees per second with at most `force` of torque.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
};

/// Holds this object's Rigidbody to its connected body (or to the world) so it only turns about
/// `axis` through `anchor`, both in this object's space. Angles are in degrees.
class HingeJoint : public Component {
public:
    ~HingeJoint() override;
    Vec3 axis() const { return axis_; }
    void SetAxis(const Vec3& localAxis);
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(const Vec3& localPos);
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);

    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool use);
    const JointSpring& spring() const { return spring_; }
    void SetSpring(const JointSpring& spring);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor& motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);

    /// Current angle from the pose at creation, in degrees.
    float angle() const;
    /// Current hinge speed in degrees per second.
    float velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed(bool rebuild);

    Vec3 axis_{1, 0, 0};
    Vec3 anchor_{0, 0, 0};
    Ref<Rigidbody> connectedBody_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
    uint32_t physicsSlot_ = UINT32_MAX;
};

}  // namespace zk
