#pragma once
#include "run/SpinningBlock.h"

namespace zk {

/// A block that turns about its local z axis; its parts carry their own tags.
class Spinner : public SpinningBlock {
public:
    Spinner() : SpinningBlock(Vec3(0, 0, 1), false) {}
};

}  // namespace zk
