#pragma once
#include "platform/core/AnimationCurve.h"
#include "run/ObstacleBlock.h"

#include <optional>
#include <vector>

namespace zk {

/// A set of blades turning about the fan's local z axis, at a fixed rate or one that follows a curve.
class Fan : public ObstacleBlock {
public:
    Transform* bladesParent = nullptr;
    Prefab bladePrefab;
    int bladeCount = 1;
    float spinRate = 2.0f;
    bool useCurveForRate = true;
    AnimationCurve spinMovement;
    /// Empty optional until the first organise, as on a freshly added fan.
    std::optional<std::vector<GameObject*>> bladeList;
    /// Seconds along `spinMovement`; never reset, so a reused fan continues its curve.
    float time = 0;

    void Setup(ObstacleBlock& _block) override;
    /// Grows or shrinks the blade list to `bladeCount`, then spaces the blades.
    void BladeOrganizer();
    /// Turns blade i by (i × 360) / `bladeCount` whole degrees (integer division) about z.
    void BladeDistributor();
    /// One frame of the spin.
    void SpinBehaviour();
    /// Back to four fresh blades.
    void BladeListReset();

    /// Called every frame after physics, before rendering: the frame's turn.
    void LateUpdate() override;
};

}  // namespace zk
