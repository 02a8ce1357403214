#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zk {

enum class RewardType : int32_t { Currency = -1, None = 0, Accessory = 1, Skin = 2, Character = 3, Track = 4 };

/// Rarity. `Free` and `Premium` rewards are owned from the first start; prize pools use `Common` to `Legendary`.
enum class RewardTier : int32_t { None = -1, Free = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4, Premium = 5 };

/// Theme tags, the filters of the character screen.
enum class RewardTheme : int32_t { All = 0, Face = 1, Hats = 2, Eyewear = 3, Footwear = 4, Halloween = 5 };

std::string_view RewardTierName(RewardTier tier);
std::string_view RewardThemeName(RewardTheme theme);
std::string_view RewardTypeName(RewardType type);
std::optional<RewardTier> ParseRewardTier(std::string_view name);
std::optional<RewardTheme> ParseRewardTheme(std::string_view name);

}  // namespace zk
