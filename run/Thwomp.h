#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

namespace zk {

/// Two crushers that slide apart along local x and slam together again, forever.
class Thwomp : public ObstacleBlock {
public:
    GameObject* leftThwomp = nullptr;
    GameObject* rightThwomp = nullptr;
    float closePositionX = 0.5f;
    float openPositionX = 2.0f;
    float speed = 2.4f;
    /// Seconds after activation before the first opening.
    float offset = 0;
    bool isClosed = true;

    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active: the movement starts over with the offset wait.
    void OnEnable() override;
    /// Called every frame while active: one step of the movement.
    void Update() override;

private:
    enum class Phase { Offset, Moving, Pause };
    void MoveCrushers(float dx);

    Phase phase_ = Phase::Offset;
    bool opening_ = true;
    BlockTimer timer_;
};

}  // namespace zk
