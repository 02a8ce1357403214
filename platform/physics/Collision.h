#pragma once
#include "platform/core/Math.h"

#include <array>

namespace zk {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, seen from the object receiving the callback.
struct ContactPoint {
    Vec3 point{0};
    /// Points away from the other collider, the way this object is pushed.
    Vec3 normal{0};
    /// Negative while the colliders overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a contact callback receives: the other side of the contact and where it touches.
struct Collision {
    static constexpr int MAX_CONTACTS = 4;

    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other collider's body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// Velocity of the other object relative to this one, taken before the step that found the contact.
    Vec3 relativeVelocity{0};
    /// Zero in OnCollisionExit.
    int contactCount = 0;
    std::array<ContactPoint, MAX_CONTACTS> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace zk
