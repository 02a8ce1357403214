#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

/// A block that turns about one local axis by `spinRate` degrees every rendered frame (not scaled by
/// frame time). Wall, Field and Spinner differ only in the axis and whether they tag themselves.
class SpinningBlock : public ObstacleBlock {
public:
    float spinRate = 2.0f;

    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active; the kinds that tag themselves do it here.
    void OnEnable() override;
    /// Called every frame after physics, before rendering: the frame's turn.
    void LateUpdate() override;

protected:
    SpinningBlock(Vec3 axis, bool tagsItself) : axis_(axis), tagsItself_(tagsItself) {}

private:
    Vec3 axis_;
    bool tagsItself_;
};

}  // namespace zk
