#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace zk {

/// A fixed grid of background tiles centred on this object.
class BackgroundGrid : public Component {
public:
    Prefab gridTile;
    int numTilesX = 3;
    int numTilesY = 3;
    Vec3 startPos{0, 0, 0};

    void OnEnable() override;

private:
    bool built_ = false;
};

}  // namespace zk
