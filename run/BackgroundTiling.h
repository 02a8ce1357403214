#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace zk {

/// A column of background tiles that grows upward as the player climbs; tiles stay once made. Tiles stand and the
/// player is measured in this object's own space (an upright, unscaled column), so a column that rides up slower than
/// the climb draws a far wall.
class BackgroundTiling : public Component {
public:
    Prefab tile;
    Transform* player = nullptr;
    Transform* startPosition = nullptr;
    Vec3 tileHeight{0, 10, 0};
    Vec3 currentTileCenter{0, 0, 0};
    int tileCount = 0;

    void OnEnable() override;
    void Update() override;
    void SpawnTile();

private:
    bool started_ = false;
};
}  // namespace zk
