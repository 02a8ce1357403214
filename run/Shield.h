#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

namespace zk {

class Collider;
class Player;

/// The shield power-up: taken, it lets the hero survive one obstacle.
class Shield : public ObstacleBlock {
public:
    Collider* localCollider = nullptr;
    Player* player = nullptr;
    /// The pulsing emblem.
    GameObject* shield = nullptr;
    Color onColor;
    Color offColor;

    /// Makes the block's own collider a trigger.
    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active: takes the palette colours and starts the pulse.
    void OnEnable() override;
    /// Called every frame while active: the pulse.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool towardsOn_ = true;
    BlockTimer timer_;
};

}  // namespace zk
