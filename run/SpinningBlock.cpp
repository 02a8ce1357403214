/*
 * Turns a block by a fixed angle per frame; about a unit axis, a spinRate of 2 takes 180 frames
 * for a full turn.
 */
#include "run/SpinningBlock.h"

namespace zk {

void SpinningBlock::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<SpinningBlock*>(&_block)) spinRate = source->spinRate;
}

void SpinningBlock::OnEnable() {
    if (tagsItself_) gameObject().SetTag("Obstacle");
}

void SpinningBlock::LateUpdate() { transform().Rotate(axis_ * spinRate); }

}  // namespace zk
