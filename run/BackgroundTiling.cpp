#include "run/BackgroundTiling.h"

#include <fmt/format.h>

#include <algorithm>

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
    GameObject* made = nullptr;
    if (nextPrepared_ < prepared_.size()) {
        made = prepared_[nextPrepared_++];
        made->SetActive(true);
    } else {
        made = MakeTile(tileCount);
    }
    currentTileCenter = made->transform().localPosition();
    ++tileCount;
}

GameObject* BackgroundTiling::MakeTile(int index) {
    const Vec3 start = startPosition ? transform().InverseTransformPoint(startPosition->position()) : Vec3(0);
    GameObject* made = Instantiate(tile, fmt::format("Tile {}", index), &gameObject());
    made->transform().SetLocalPosition(Vec3(start.x, tileHeight.y * static_cast<float>(index), start.z));
    return made;
}

void BackgroundTiling::Prepare(int count) {
    if (!tile) return;
    prepared_.reserve(prepared_.size() + static_cast<size_t>(std::max(0, count)));
    const int first = tileCount + static_cast<int>(prepared_.size() - nextPrepared_);
    for (int i = 0; i < count; ++i) {
        GameObject* made = MakeTile(first + i);
        made->SetActive(false);
        prepared_.push_back(made);
    }
}

void BackgroundTiling::Update() {
    // The column stands upright and unscaled, so the player's height in it is a difference of heights.
    if (player && player->position().y - transform().position().y > currentTileCenter.y) SpawnTile();
}
}  // namespace zk
