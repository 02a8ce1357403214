/*
 * Draws prize rewards from four rarity pools that hold pointers to catalogue entries. Awake
 * registers the singleton and Start fills the pools from the unlocks; both random draws then read
 * them through PoolOf, which pairs a tier with its pool by position. Until the pools are filled,
 * each lookup gives null and the draws come back empty.
 */
#include "economy/RewardsManager.h"

#include "economy/UnlocksManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <utility>

namespace zk {
namespace {

// The order fixes the index of each pool in `prizes`; PoolOf relies on it.
constexpr RewardTier POOL_TIERS[] = {RewardTier::Common, RewardTier::Rare, RewardTier::Epic, RewardTier::Legendary};

}  // namespace

void RewardsManager::Awake() { RegisterInstance(); }

void RewardsManager::Start() {
    if (instance == this) PopulateRewardTiers();
}

void RewardsManager::PopulateRewardTiers() {
    prizes.clear();
    const UnlocksManager* unlocks = UnlocksManager::instance;
    if (!unlocks) Log::Error("RewardsManager: no UnlocksManager; the prize pools are empty");
    for (RewardTier tier : POOL_TIERS) {
        PinballRewards pool;
        if (unlocks) pool.items = unlocks->GetRewardsOfTier(tier, false);
        // Without an UnlocksManager the list is empty, so the predicate never runs and never
        // dereferences the null pointer.
        std::erase_if(pool.items, [unlocks](const RewardObject* reward) {
            const auto* skin = dynamic_cast<const SkinRewardObject*>(reward);
            return skin && (!skin->character || !unlocks->CheckUnlocked(*skin->character, true));
        });
        prizes.push_back(std::move(pool));
    }
}

const PinballRewards* RewardsManager::PoolOf(RewardTier tier) const {
    for (size_t i = 0; i < std::size(POOL_TIERS) && i < prizes.size(); ++i)
        if (POOL_TIERS[i] == tier) return &prizes[i];
    return nullptr;
}

const RewardObject* RewardsManager::GetRandomRewards(const std::vector<RewardTier>& rarities,
                                                     const std::vector<int32_t>& chance) const {
    std::vector<const RewardObject*> tickets;
    for (size_t i = 0; i < rarities.size() && i < chance.size(); ++i) {
        const PinballRewards* pool = PoolOf(rarities[i]);
        if (!pool || pool->items.empty()) continue;
        const int count = static_cast<int>(pool->items.size());
        // One ticket per unit of weight, each a fresh draw: weights 3 and 1 make four tickets, so
        // the first tier wins 3 times in 4. An empty pool adds none, which leaves its share to the
        // others.
        for (int32_t t = 0; t < chance[i]; ++t) tickets.push_back(pool->items[static_cast<size_t>(Random::Range(0, count))]);
    }
    if (rarities.size() != chance.size()) Log::Warning("GetRandomRewards: {} tiers but {} weights", rarities.size(), chance.size());
    if (tickets.empty()) return nullptr;
    return tickets[static_cast<size_t>(Random::Range(0, static_cast<int>(tickets.size())))];
}

std::vector<const RewardObject*> RewardsManager::GetRandomRewards(int32_t rewardCount, const std::vector<RewardTier>& rarities,
                                                                  const std::vector<int32_t>&) const {
    std::vector<const RewardObject*> gathered;
    for (RewardTier tier : rarities)
        if (const PinballRewards* pool = PoolOf(tier)) gathered.insert(gathered.end(), pool->items.begin(), pool->items.end());
    Shuffle(gathered);
    // A negative count would turn into a huge size_t and return everything.
    const size_t wanted = rewardCount < 0 ? 0 : static_cast<size_t>(rewardCount);
    if (wanted < gathered.size()) gathered.resize(wanted);
    return gathered;
}

void RewardsManager::Shuffle(std::vector<const RewardObject*>& rewards) {
    const int count = static_cast<int>(rewards.size());
    // Fisher-Yates: slot i swaps with itself or a later one, so the last needs no step.
    for (int i = 0; i + 1 < count; ++i)
        std::swap(rewards[static_cast<size_t>(i)], rewards[static_cast<size_t>(Random::Range(i, count))]);
}

}  // namespace zk
