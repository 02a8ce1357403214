#pragma once
#include "economy/RewardObject.h"
#include "platform/core/Singleton.h"

#include <vector>

namespace zk {

/// One rarity pool of the prize cases.
struct PinballRewards {
    std::vector<const RewardObject*> items;
};

/// Sorts the catalogue into the four rarity pools (Common, Rare, Epic, Legendary) the prize cases draw from.
/// The pools reflect ownership when it first starts and after a reset only.
class RewardsManager : public Singleton<RewardsManager> {
public:
    void Awake() override;
    void Start() override;

    /// Rebuilds the pools from the unlocks' catalogue; a skin whose character is not owned is left out.
    void PopulateRewardTiers();
    void ForcePopulateRewardTier() { PopulateRewardTiers(); }

    /// One reward: a tier chosen with probability proportional to its weight, then a reward uniformly in it;
    /// null when every listed pool is empty.
    const RewardObject* GetRandomRewards(const std::vector<RewardTier>& rarities, const std::vector<int32_t>& chance) const;
    /// Up to `rewardCount` entries of the listed pools, shuffled (a tier listed twice gives its rewards twice).
    std::vector<const RewardObject*> GetRandomRewards(int32_t rewardCount, const std::vector<RewardTier>& rarities,
                                                      const std::vector<int32_t>& chance) const;
    static void Shuffle(std::vector<const RewardObject*>& rewards);

    /// The pool of a tier; null for tiers outside Common..Legendary.
    const PinballRewards* PoolOf(RewardTier tier) const;

    /// Index 0 Common, 1 Rare, 2 Epic, 3 Legendary.
    std::vector<PinballRewards> prizes;
};

}  // namespace zk
