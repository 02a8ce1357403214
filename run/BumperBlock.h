#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

/// A solid block that swells and sparks when the hero hits it (the hit itself kills, as any obstacle).
class BumperBlock : public ObstacleBlock {
public:
    /// The effect played on a hit: the block's first child.
    GameObject* particles = nullptr;
    Vec3 startScale{0};

    /// Takes the template's scale (just copied onto the block) as the rest size.
    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active; tags it and finds its effect.
    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace zk
