#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Gives a wall or post its spring: a ball hitting it keeps `bounce` of its incoming speed along the
/// contact normal, and leaves at no less than `kick` when `kick` is above zero.
class TableBounce : public Component {
public:
    float bounce = 0.35f;
    float kick = 0.0f;
    /// Slower touches (a ball rolling along the wall) are left to the solver.
    float minImpactSpeed = 1.0f;

    void OnCollisionEnter(const Collision& collision) override;
    /// True when the ball was pushed.
    bool Apply(const Collision& collision) const;
};

}  // namespace zk
