#pragma once
#include "run/ElectricGate.h"

namespace zk {

/// An electric gate that also turns about its local z axis by `spinRate` degrees every rendered frame.
class SpinningElectricGate : public ElectricGate {
public:
    float spinRate = 1.0f;

    void Setup(ObstacleBlock& _block) override;
    /// Called every frame after physics, before rendering: the frame's turn.
    void LateUpdate() override;
};

}  // namespace zk
