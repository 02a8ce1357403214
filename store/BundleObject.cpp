/*
 * Gives a bundle its displayed name and its price for this player, the latter by weighing what is
 * owned against the worth of all its rewards.
 */
#include "store/BundleObject.h"

#include "economy/UnlocksManager.h"

#include <cmath>

namespace zk {

std::string BundleObject::BundleName() const {
    if (bundleLabel.empty()) return {};
    std::string name = RewardLabels::current ? RewardLabels::current(bundleLabel) : std::string();
    return name.empty() ? GetEnglishBundleName() : name;
}

// Coin rewards add to the total but never count as owned. With items of 300 and 100 plus 100 coins
// the sum is 500; owning the 300 item makes the share 0.6, so a cost of 1000 becomes 400.
Currency BundleObject::ActualCost() const {
    double sum = 0;
    double owned = 0;
    for (const RewardObject* reward : rewards) {
        if (!reward) continue;
        if (reward->rewardType() == RewardType::Currency) {
            sum += static_cast<const CoinRewardObject*>(reward)->amount;
            continue;
        }
        const int32_t price = reward->cost.GetTotal();
        sum += price;
        if (UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(*reward, true)) owned += price;
    }
    // A bundle of free items has nothing to discount by.
    const double share = sum > 0 ? owned / sum : 0.0;
    return Currency(0, 0, 0, static_cast<int32_t>(std::nearbyint((1.0 - share) * cost.universal())));
}

}  // namespace zk
