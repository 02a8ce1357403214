#pragma once
#include "run/SpinningBlock.h"

namespace zk {

/// A block that turns about its local x axis.
class Wall : public SpinningBlock {
public:
    Wall() : SpinningBlock(Vec3(1, 0, 0), true) {}
};

}  // namespace zk
