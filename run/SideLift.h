#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

/// A solid block that waits at its start and slides across when the hero comes near.
class SideLift : public ObstacleBlock {
public:
    float startPosX = 0;
    float limitPosX = 2.0f;
    float startPosY = 0;
    float limitPosY = 0;
    float moveDuration = 0.5f;

    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active.
    void OnEnable() override;
    /// The hero entering the lift's trigger starts (or restarts) its slide.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zk
