#pragma once
#include "customisation/ColorPalette.h"
#include "platform/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class JsonReader;

/// Number of rarity tiers, `Free` = 0 … `Premium` = 5.
inline constexpr int RARITY_TIER_COUNT = 6;

/// The authored colours of the game read from the themes file; a field stays empty when the file
/// does not give it (or gives it wrongly), so the caller keeps its own value.
struct ColorThemes {
    std::vector<ColorPalette> palettes;
    std::optional<Color> positiveBattery;
    std::optional<Color> neutralBattery;
    std::optional<Color> negativeBattery;
    std::array<std::optional<Color>, RARITY_TIER_COUNT> rarityColors;

    /// Reads `path`. Problems go to `errors` as "<file>: <entry>: <reason>"; a damaged entry is skipped and
    /// the rest kept. False when nothing usable could be read (missing file, broken JSON, no palette).
    static bool Load(const std::string& path, ColorThemes& out, std::vector<std::string>& errors);
    static bool Parse(const std::string& file, std::string_view text, ColorThemes& out, std::vector<std::string>& errors);
};

}  // namespace zk
