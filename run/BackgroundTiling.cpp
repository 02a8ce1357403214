#include "run/BackgroundTiling.h"

#include <fmt/format.h>

namespace zk {

void BackgroundTiling::OnEnable() {
    // A column given its tile after it was added starts when it is next enabled, as the grid does.
    if (started_ || !tile) return;
    started_ = true;
    SpawnTile();
}

void BackgroundTiling::SpawnTile() {
    if (!tile) return;
    // A column its builder has begun needs no first tile of its own when it is enabled.
    started_ = true;
    const Vec3 start = startPosition ? transform().InverseTransformPoint(startPosition->position()) : Vec3(0);
    const Vec3 at(start.x, tileHeight.y * static_cast<float>(tileCount), start.z);
    GameObject* made = Instantiate(tile, fmt::format("Tile {}", tileCount), &gameObject());
    made->transform().SetLocalPosition(at);
    currentTileCenter = at;
    ++tileCount;
}

void BackgroundTiling::Update() {
    // The column stands upright and unscaled, so the player's height in it is a difference of heights.
    if (player && player->position().y - transform().position().y > currentTileCenter.y) SpawnTile();
}
}  // namespace zk
