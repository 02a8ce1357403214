#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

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
    /// Makes the next `count` tiles ahead of time, hidden until the climb reaches them, so a long climb builds none.
    void Prepare(int count);

private:
    GameObject* MakeTile(int index);

    bool started_ = false;
    std::vector<GameObject*> prepared_;
    size_t nextPrepared_ = 0;
};
}  // namespace zk
