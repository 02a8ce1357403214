/*
 * Raises the ball's speed away from a surface to a wanted minimum after a hit, leaves its motion
 * along the surface alone, and does not slow a ball that already leaves faster.
 */
#include "pinball/table/TableBounce.h"

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

void TableBounce::OnCollisionEnter(const Collision& collision) { Apply(collision); }

bool TableBounce::Apply(const Collision& collision) const {
    Rigidbody* body = collision.rigidbody;
    if (!body || body->isKinematic() || !collision.gameObject || !collision.gameObject->CompareTag("Player") ||
        collision.contactCount == 0)
        return false;
    // Contact normals point away from the ball; the ball is pushed the other way.
    Vec3 normal(0);
    for (int i = 0; i < collision.contactCount; ++i) normal -= collision.GetContact(i).normal;
    normal.z = 0;
    if (glm::length(normal) < 1e-4f) return false;
    normal = glm::normalize(normal);
    const float incoming = -glm::dot(collision.relativeVelocity, normal);
    if (incoming < minImpactSpeed && kick <= 0.0f) return false;
    // With bounce 0.35 and kick 0, an impact at 10 wants 3.5 outward: a ball still moving inward
    // at 10 gains 13.5, one already leaving at 4 is left alone.
    const float wanted = std::max(incoming * bounce, kick);
    Vec3 velocity = body->velocity();
    const float along = glm::dot(velocity, normal);
    if (along >= wanted) return false;
    velocity += normal * (wanted - along);
    body->SetVelocity(velocity);
    return true;
}

}  // namespace zk
