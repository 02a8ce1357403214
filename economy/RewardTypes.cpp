/*
 * Converts the reward enums to their names and back. Tiers and themes use one table for both
 * directions, so a printed name parses back to the same value, except the tier None; reward types
 * have only the way to text.
 */
#include "economy/RewardTypes.h"

#include <array>
#include <utility>

namespace zk {
namespace {

// A new tier needs a row here and a larger count; without the row it prints as "None" and cannot
// be parsed.
constexpr std::array<std::pair<RewardTier, std::string_view>, 7> TIER_NAMES{{
    {RewardTier::None, "None"},
    {RewardTier::Free, "Free"},
    {RewardTier::Common, "Common"},
    {RewardTier::Rare, "Rare"},
    {RewardTier::Epic, "Epic"},
    {RewardTier::Legendary, "Legendary"},
    {RewardTier::Premium, "Premium"},
}};

constexpr std::array<std::pair<RewardTheme, std::string_view>, 6> THEME_NAMES{{
    {RewardTheme::All, "All"},
    {RewardTheme::Face, "Face"},
    {RewardTheme::Hats, "Hats"},
    {RewardTheme::Eyewear, "Eyewear"},
    {RewardTheme::Footwear, "Footwear"},
    {RewardTheme::Halloween, "Halloween"},
}};

}  // namespace

std::string_view RewardTierName(RewardTier tier) {
    for (const auto& [value, name] : TIER_NAMES)
        if (value == tier) return name;
    return "None";
}

std::string_view RewardThemeName(RewardTheme theme) {
    for (const auto& [value, name] : THEME_NAMES)
        if (value == theme) return name;
    return "All";
}

std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Currency: return "Currency";
        case RewardType::Accessory: return "Accessory";
        case RewardType::Skin: return "Skin";
        case RewardType::Character: return "Character";
        case RewardType::Track: return "Track";
        case RewardType::None: break;
    }
    return "None";
}

// Matching is exact: "Rare" gives RewardTier::Rare, "rare" gives nullopt. "None" is refused too,
// so a caller cannot tell it from an unknown name.
std::optional<RewardTier> ParseRewardTier(std::string_view name) {
    for (const auto& [value, text] : TIER_NAMES)
        if (text == name && value != RewardTier::None) return value;
    return std::nullopt;
}

std::optional<RewardTheme> ParseRewardTheme(std::string_view name) {
    for (const auto& [value, text] : THEME_NAMES)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace zk
