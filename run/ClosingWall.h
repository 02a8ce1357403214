#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace zk {

class BoxCollider;

/// A pinball wall that slides shut behind the ball once it has passed, and opens again for the next ball.
class ClosingWall : public Component {
public:
    /// Raised when the wall closes behind the ball; the pinball table counts it as the ball passing.
    static inline Event<> OnBallPassed;

    Vec3 startingPosition{0};
    Vec3 targetPosition{0};
    bool closed = false;
    BoxCollider* boxCollider = nullptr;

    /// Called once when created: fetches the box collider.
    void Awake() override;
    /// Called each time the wall becomes active; the first time it remembers where it stands open.
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

    void Close();
    void Open();

private:
    bool started_ = false;
};

}  // namespace zk
