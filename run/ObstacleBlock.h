#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Base of every block placed on an obstacle sheet. A sheet's pooled block is posed like the template
/// block it stands for, then `Setup` copies the template's own parameters onto it.
class ObstacleBlock : public Component {
public:
    /// Copies the kind's parameters from `_block`, a template block of the same kind; the base copies nothing.
    virtual void Setup(ObstacleBlock& _block);
    /// Called while the scene is built, once for each template block this pooled block may later be set
    /// up from: makes whatever that `Setup` would need, so setting up mid-climb creates nothing.
    virtual void Prepare(const ObstacleBlock& _block) {}
    /// Forgets what earlier placements left in the block's own state (its parts' poses are put back by the sheet).
    virtual void Rewind() {}

    /// Index of the sheet category holding this kind (see BlockRegistry).
    int category = 0;
};

}  // namespace zk
