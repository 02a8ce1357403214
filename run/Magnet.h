#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

namespace zk {

class Collider;
class Player;

/// The magnet power-up: taken, the hero's aura pulls coins in until the next special or death.
class Magnet : public ObstacleBlock {
public:
    Collider* localCollider = nullptr;
    Player* player = nullptr;
    /// The horseshoe, with a resting and a charged look.
    GameObject* magnet = nullptr;
    /// The sparks that flash while it is charged.
    GameObject* electric = nullptr;

    /// Makes the block's own collider a trigger.
    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active: palette colours, then the flashing starts over.
    void OnEnable() override;
    /// Called every frame while active: the flashing.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ShowStep(int step);

    int step_ = 0;
    BlockTimer timer_;
};

}  // namespace zk
