#pragma once
#include "platform/core/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

class ObstacleBlock;

/// Number of block categories a sheet holds, in the fixed order of `BLOCK_CATEGORY_NAMES`.
inline constexpr int BLOCK_CATEGORY_COUNT = 17;
inline constexpr std::array<std::string_view, BLOCK_CATEGORY_COUNT> BLOCK_CATEGORY_NAMES = {
    "Coins",          "Walls", "Portals", "Lifts", "Thwomps", "Fields", "Spinners", "Bumpers", "Gates",
    "Spinning Gates", "Moles", "Lines",   "Boost", "Shield",  "Magnet", "Tutorial", "Fan"};

/// One kind of block a sheet file may name.
struct BlockKind {
    std::string name;
    int category = 0;
    /// Builds one pooled block: its model, colliders ("Obstacle" where deadly) and the kind's component.
    Prefab prefab;
    /// Reads the kind's own fields of a sheet entry onto a block of this kind; false with `error` set
    /// for a field of the wrong type or one the kind does not know ("kind", "position", "rotation" and
    /// "scale" belong to the loader and are skipped).
    std::function<bool(const nlohmann::json&, ObstacleBlock&, std::string& error)> readParameters;
    /// Adds only the kind's component to a bare object (a template block that carries parameters, no model).
    std::function<ObstacleBlock*(GameObject&)> addComponent;
};

/// The table of block kinds, one per category (the tutorial's blocker registers itself).
class BlockRegistry {
public:
    static const BlockKind* Find(std::string_view kind);
    static const BlockKind* ForCategory(int category);
    /// Adds or replaces a kind (by name); used by folders whose blocks live outside the run.
    static void Register(BlockKind kind);
};

}  // namespace zk
