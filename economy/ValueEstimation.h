#pragma once
#include "economy/RewardBundle.h"
#include "economy/RewardObject.h"

#include <cstdint>
#include <span>

namespace zk {

/// What a set of rewards is worth in coins to this player, so an offer can show its full value and its saving.
class ValueEstimation {
public:
    /// Coin rewards count their amount whatever their colour; any other reward its price total unless the player
    /// owns it (a rental counting as owned), when it counts nothing.
    static int32_t GetItemCoinValue(const RewardObject& reward);
    static int32_t GetActualCoinValue(std::span<const RewardObject* const> rewards);
    static int32_t GetActualCoinValue(const RewardBundle& _bundle);
    /// ceil((1 - price / value) * 100); 0 when the value is not above 0, where a saving has no meaning.
    static int32_t SavedPercentage(int32_t price, int32_t value);
};

}  // namespace zk
