#pragma once
#include "run/SpinningBlock.h"

namespace zk {

/// A block that turns about its local y axis.
class Field : public SpinningBlock {
public:
    Field() : SpinningBlock(Vec3(0, 1, 0), true) {}
};

}  // namespace zk
