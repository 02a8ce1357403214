/*
 * Prices rewards for this player by asking UnlocksManager what is already owned, and turns a price
 * and a value into a saving.
 */
#include "economy/ValueEstimation.h"

#include "economy/UnlocksManager.h"

namespace zk {

int32_t ValueEstimation::GetItemCoinValue(const RewardObject& reward) {
    if (reward.rewardType() == RewardType::Currency) return static_cast<const CoinRewardObject&>(reward).amount;
    // Without an UnlocksManager nothing counts as owned, so the full price applies.
    const bool owned = UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(reward.unlockId, false);
    return owned ? 0 : reward.cost.GetTotal();
}

int32_t ValueEstimation::GetActualCoinValue(std::span<const RewardObject* const> rewards) {
    int32_t value = 0;
    for (const RewardObject* reward : rewards)
        if (reward) value += GetItemCoinValue(*reward);
    return value;
}

int32_t ValueEstimation::GetActualCoinValue(const RewardBundle& _bundle) { return GetActualCoinValue(_bundle.rewards); }

// A price of 2 against 3 gives 100 / 3 = 33 with a remainder, so 34; 70 against 100 gives exactly
// 30. A price above the value gives a negative result.
int32_t ValueEstimation::SavedPercentage(int32_t price, int32_t value) {
    if (value <= 0) return 0;
    // Whole numbers, so that an exact saving such as 30 % does not come out as 31 % through rounding of reals.
    const int64_t numerator = (static_cast<int64_t>(value) - price) * 100;
    const int64_t quotient = numerator / value;
    return static_cast<int32_t>(numerator % value > 0 ? quotient + 1 : quotient);
}

}  // namespace zk
