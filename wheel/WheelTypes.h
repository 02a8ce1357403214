#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

class WheelItem;

enum class WheelType : int32_t { Coins = 0, Rentals = 1 };

/// One segment's coin prize on a day of the streak: universal coins, or coins of the battery's colour when the wheel is built.
struct DailyPrizeChunk {
    int32_t amount = 0;
    bool isUniversal = false;
};

struct DailyPrizeChunkList {
    std::vector<DailyPrizeChunk> dailyPrizeChunks;
};

struct ColorList {
    std::vector<Color> colors;
};

struct WheelItemList {
    std::vector<WheelItem*> wheelItems;
};

/// The tuning of the wheel, read from "assets/wheel/wheel.json": nine days of six segments each.
struct WheelContent {
    static constexpr int SEGMENTS = 6;
    static constexpr int DAYS = 9;

    float spinThreshold = 6.0f;
    float friction = 0.025f;
    std::vector<DailyPrizeChunkList> dailyPrizeCoinRewards;
    std::vector<ColorList> dailyPrizeColors;

    /// Reads the file; anything missing or damaged is logged and replaced by the built-in table.
    static WheelContent Load(const std::string& path);
    /// Reads the text of the file at `path` (named in the log).
    static WheelContent Parse(const std::string& text, const std::string& path);
    /// The built-in table: amounts growing day by day, the last segment of each day in universal coins.
    static WheelContent Defaults();
};

}  // namespace zk
