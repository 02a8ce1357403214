#pragma once
#include "platform/core/AnimationCurve.h"
#include "run/ObstacleBlock.h"

#include <optional>
#include <vector>

namespace zk {

/// A set of blades turning about the fan's local z axis, at a fixed rate or one that follows a curve.
class Fan : public ObstacleBlock {
public:
    /// The most blades a fan is authored with; its lists hold that many from the start.
    static constexpr int MAX_BLADES = 16;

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
    /// Makes hidden spare blades up to the template's `bladeCount`, so a later `Setup` instantiates none.
    void Prepare(const ObstacleBlock& _block) override;
    /// The spin curve starts again from its first key.
    void Rewind() override { time = 0; }
    /// Grows or shrinks the blade list to `bladeCount`, then spaces the blades. Blades taken off are
    /// hidden and kept for the next fan with more blades.
    void BladeOrganizer();
    /// Turns blade i by (i × 360) / `bladeCount` whole degrees (integer division) about z.
    void BladeDistributor();
    /// One frame of the spin.
    void SpinBehaviour();
    /// Back to four blades.
    void BladeListReset();

    /// Called every frame after physics, before rendering: the frame's turn.
    void LateUpdate() override;

private:
    GameObject* NewBlade();
    /// Blades taken off the list, hidden under `bladesParent` until the list grows again.
    std::vector<GameObject*> spareBlades_;
};

}  // namespace zk
