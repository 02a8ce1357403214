#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

#include <array>

namespace zk {

/// The portal gate of the portal sheets. Passing it is the hero's business (its trigger is tagged
/// "Portal"); the block only runs its arrows upward, over and over.
class Portal : public ObstacleBlock {
public:
    std::array<GameObject*, 3> leftArrows{};
    std::array<GameObject*, 3> rightArrows{};
    float restTime = 0.35f;
    float betweenTime = 0.1f;

    /// Called each time the block becomes active: the arrows start from the first step.
    void OnEnable() override;
    /// Called every frame while active: the arrow steps.
    void Update() override;

    /// Which arrow step 0..3 lights: arrow 2, 1, 0, then none (-1).
    static int LitArrowOfStep(int step) { return step < 3 ? 2 - step : -1; }

private:
    void ShowStep(int step);

    int step_ = 0;
    BlockTimer timer_;
};

}  // namespace zk
