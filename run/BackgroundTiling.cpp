#include "run/BackgroundTiling.h"

#include <fmt/format.h>

namespace zk {

void BackgroundTiling::OnEnable() {
    if (started_) return;
    started_ = true;
    SpawnTile();
}

void BackgroundTiling::SpawnTile() {
    if (!tile) return;
    const Vec3 start = startPosition ? transform().InverseTransformPoint(startPosition->position()) : Vec3(0);
    const Vec3 at(start.x, tileHeight.y * static_cast<float>(tileCount), start.z);
    GameObject* made = Instantiate(tile, fmt::format("Tile {}", tileCount), &gameObject());
    made->transform().SetLocalPosition(at);
    currentTileCenter = at;
    ++tileCount;
}

void BackgroundTiling::Update() {
    if (player && transform().InverseTransformPoint(player->position()).y > currentTileCenter.y) SpawnTile();
}
}  // namespace zk
