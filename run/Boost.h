#pragma once
#include "run/ObstacleBlock.h"

#include <vector>

namespace zk {

class Collider;
class Player;

/// The boost power-up: taken, it hurls the hero 75 units up while the track is rebuilt around it.
class Boost : public ObstacleBlock {
public:
    /// True from the moment a boost is taken until its routine ends.
    static inline bool isBoosting = false;

    Collider* localCollider = nullptr;
    Player* player = nullptr;
    /// The arrows that light one after another; unlit and lit looks are their materials.
    std::vector<GameObject*> arrowRenderers;

    void Setup(ObstacleBlock& _block) override;
};

}  // namespace zk
