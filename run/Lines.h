#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

#include <vector>

namespace zk {

/// A row of bars that slide from side to side in a ripple: each bar starts `delayDuration` after
/// the one before, and the last one lands as the next pass begins.
class Lines : public ObstacleBlock {
public:
    float maxChildPosX = 2.0f;
    float moveDuration = 1.0f;
    float delayDuration = 0.15f;
    std::vector<Transform*> childLines;

    void Setup(ObstacleBlock& _block) override;
    /// Called once when created: the bars are the block's direct children, in order.
    void Awake() override;
    /// Called each time the block becomes active: the animation starts with a new pass.
    void OnEnable() override;
    /// Called every frame while active: starts the bars whose turn has come.
    void Update() override;

private:
    void StartPass();

    size_t nextBar_ = 0;
    float target_ = 0;
    BlockTimer timer_;
};

}  // namespace zk
