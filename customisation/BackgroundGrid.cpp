/*
 * Fills a grid with copies of one tile prefab the first time it is enabled, spacing them by the
 * tile's own scale.
 */
#include "customisation/BackgroundGrid.h"

#include <fmt/format.h>

namespace zk {

void BackgroundGrid::OnEnable() {
    if (built_ || !gridTile) return;
    built_ = true;
    // The tile's own scale spaces the grid: build one to read it.
    GameObject* first = Instantiate(gridTile, "Grid Tile 0 0", &gameObject());
    const Vec3 scale = first->transform().localScale();
    // Integer halves: 3 tiles sit at -1, 0 and 1 times the scale, but 4 sit at -2 to 1, half a
    // tile off centre.
    const int cx = numTilesX / 2, cy = numTilesY / 2;
    for (int i = 0; i < numTilesX; ++i)
        for (int j = 0; j < numTilesY; ++j) {
            GameObject* t = i == 0 && j == 0 ? first : Instantiate(gridTile, fmt::format("Grid Tile {} {}", i, j), &gameObject());
            t->transform().SetLocalPosition(Vec3(scale.x * static_cast<float>(i) - scale.x * static_cast<float>(cx),
                                                 scale.y * static_cast<float>(j) - scale.y * static_cast<float>(cy), startPos.z));
        }
    // With no cells the loop never used the tile built for measuring.
    if (numTilesX <= 0 || numTilesY <= 0) GameObject::Destroy(first);
}

}  // namespace zk
