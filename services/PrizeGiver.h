#pragma once
#include "economy/Currency.h"
#include "economy/RewardObject.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace zk {

/// A reward to hand out: catalogue items are borrowed (the unlocks manager keeps them), made coin rewards are owned.
using PrizeReward = std::shared_ptr<const RewardObject>;

/// Hands rewards to the player without showing them: the prize panel gives each reward through it as the reward
/// appears, and the coins it collects meanwhile are paid once, when the panel closes or goes.
class PrizeGiver {
public:
    /// Gives `reward`: a rental becomes the current rental, coins are collected, a new item is unlocked and an owned
    /// one is collected as its duplicate value (unlocked again instead with `noDuplicate`). Returns that value when
    /// the item was owned, for the panel to show, and nothing otherwise.
    std::optional<int32_t> Give(const RewardObject& reward, bool rental, bool noDuplicate);
    /// Gives `rewards` at once, none as a rental, and pays everything collected straight into the wallet, quietly:
    /// the panel calls it as it goes with its scene, when no coin flight can be seen.
    void GiveAll(std::span<const PrizeReward> rewards, bool noDuplicate);
    /// Pays the collected coins by a coin flight from `screenPoint` (straight into the wallet without one).
    void PayCollected(Vec2 screenPoint);

    /// The coins given but not yet paid.
    const Currency& collected() const { return collected_; }
    /// What an owned item pays instead: its total cost / 12, halves rounded to the even neighbour.
    static int32_t DuplicateValue(const RewardObject& reward);

private:
    void Collect(const CoinRewardObject& coins);
    Currency TakeCollected();
    static void PayToWallet(const Currency& amount, bool playSFX);

    Currency collected_;
};

}  // namespace zk
