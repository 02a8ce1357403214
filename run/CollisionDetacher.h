#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace zk {

class Rigidbody;

/// A physical part that breaks loose on its first collision and falls freely; while the hero dies it
/// freezes in place if it has not broken loose yet. In the showroom scenes it stays put.
class CollisionDetacher : public Component {
public:
    bool detectCollisions = false;
    Rigidbody* localRigidbody = nullptr;

    /// Called once when created: fetches the body.
    void Awake() override;
    /// Called once before the first frame.
    void Start() override;
    /// Called each time the part becomes active: dynamic in play, kinematic in the showrooms.
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// Listener of the hero's death.
    void OnGameComplete();

private:
    ListenerId gameOverListener_ = 0;
};

}  // namespace zk
