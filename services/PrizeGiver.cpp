/*
 * Hands out prizes as coins, unlocks or rentals. Coins and the value of duplicates gather in
 * `collected_`; `Give` leaves them there until `PayCollected`, while `GiveAll` pays them itself at
 * the end. Both take the total through `TakeCollected`, which empties it, so the same coins are
 * not paid twice.
 */
#include "services/PrizeGiver.h"

#include "economy/CoinCollectionAnimation.h"
#include "economy/CurrencyManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Log.h"
#include "services/AnalyticsManager.h"

#include <cmath>

namespace zk {

namespace {

// Without a save manager this does nothing, so prizes can still be given.
void WriteSave() {
    if (SaveManager::instance) SaveManager::instance->Save();
}

}  // namespace

// One twelfth of the cost's total: 30 gives 2, 42 gives 4, and a total of 6 gives 0.
int32_t PrizeGiver::DuplicateValue(const RewardObject& reward) {
    // The default rounding mode sends halves to the even neighbour (2.5 → 2, 3.5 → 4).
    return static_cast<int32_t>(std::lrint(static_cast<double>(reward.cost.GetTotal()) / 12.0));
}

void PrizeGiver::Collect(const CoinRewardObject& coins) { collected_ = collected_ + Currency().SetToState(coins.color, coins.amount); }

// Returns a value only for a duplicate turned into coins. Null covers coins, rentals, new unlocks
// and failures alike, so it is no sign of success. `rental` has no effect on coins.
std::optional<int32_t> PrizeGiver::Give(const RewardObject& reward, bool rental, bool noDuplicate) {
    UnlocksManager* unlocks = UnlocksManager::instance;
    const bool isCoins = reward.rewardType() == RewardType::Currency;
    if (rental && !isCoins) {
        // The rental must be the catalogue's own entry: the unlocks manager keeps pointing at it after the panel.
        const RewardObject* entry = unlocks ? unlocks->GetUnlockWithID(reward.unlockId) : nullptr;
        if (!entry) {
            Log::Error("Cannot rent '{}': it is not in the catalogue.", reward.unlockId);
            return std::nullopt;
        }
        unlocks->currentRental = entry;
        unlocks->ClearRental();
        if (AnalyticsManager::instance) AnalyticsManager::instance->ReceivedRental(entry->GetEnglishRewardName());
        WriteSave();
        return std::nullopt;
    }
    if (isCoins) {
        // The cast relies on every reward of type `Currency` being a `CoinRewardObject`.
        Collect(static_cast<const CoinRewardObject&>(reward));
        WriteSave();
        return std::nullopt;
    }
    if (!unlocks) {
        Log::Error("No unlocks manager: '{}' cannot be given.", reward.unlockId);
        return std::nullopt;
    }
    // With `noDuplicate` an owned prize goes through `Unlock` again and earns no coins.
    if (!unlocks->CheckUnlocked(reward, true) || noDuplicate) {
        unlocks->Unlock(reward);
        WriteSave();
        return std::nullopt;
    }
    const int32_t value = DuplicateValue(reward);
    collected_ = collected_ + Currency(0, 0, 0, value);
    if (AnalyticsManager::instance) AnalyticsManager::instance->EarnCurrency("Pinball Duplicate", collected_);
    WriteSave();
    return value;
}

void PrizeGiver::GiveAll(std::span<const PrizeReward> rewards, bool noDuplicate) {
    for (const PrizeReward& reward : rewards) {
        if (!reward) continue;
        // Coins bypass `Give`, which would write a save for each of them; the one at the end
        // covers them.
        if (reward->rewardType() == RewardType::Currency)
            Collect(static_cast<const CoinRewardObject&>(*reward));
        else
            Give(*reward, false, noDuplicate);
    }
    PayToWallet(TakeCollected(), false);
    WriteSave();
}

void PrizeGiver::PayCollected(Vec2 screenPoint) {
    const Currency amount = TakeCollected();
    // A zero amount skips the animation and ends in `PayToWallet`, which ignores it. Without an
    // animation the wallet is paid directly, with sound.
    if (amount != Currency() && CoinCollectionAnimation::instance)
        CoinCollectionAnimation::instance->PlayMany(amount, screenPoint);
    else
        PayToWallet(amount, true);
}

Currency PrizeGiver::TakeCollected() {
    const Currency amount = collected_;
    collected_ = Currency();
    return amount;
}

void PrizeGiver::PayToWallet(const Currency& amount, bool playSFX) {
    if (amount == Currency()) return;
    if (CurrencyManager::instance)
        CurrencyManager::instance->AddCurrency(amount, playSFX, false);
    else
        Log::Error("No wallet: {} collected coins could not be paid.", amount.GetTotal());
}

}  // namespace zk
