#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"

#include <vector>

namespace zk {

class Collider;
class Player;

/// The boost power-up: taken, it hurls the hero 75 units up while the track is rebuilt around it.
class Boost : public ObstacleBlock {
public:
    /// Height the hero is carried up by one boost.
    static constexpr float BOOST_HEIGHT = 75.0f;
    /// True from the moment a boost is taken until its routine ends.
    static inline bool isBoosting = false;

    Collider* localCollider = nullptr;
    Player* player = nullptr;
    /// The chevrons that light one after another, lowest first.
    std::vector<GameObject*> arrowRenderers;

    /// Makes the block's own collider a trigger.
    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active: colours the arrows and starts their chase.
    void OnEnable() override;
    /// Called every frame while active: the arrow chase.
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    /// The climb; runs on the hero so that recycling the boost's sheet does not stop it.
    static Routine BoostRoutine(Player& hero);

private:
    void LightArrow(size_t index, bool lit);

    size_t litArrow_ = 0;
    BlockTimer timer_;
};

}  // namespace zk
