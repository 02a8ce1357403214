/*
 * Checks how prizes become unlocks, rentals or coins. Giving a single prize only collects its
 * coins; the wallet changes when the collected sum is paid, and paying empties that sum. Giving a
 * whole queue does both steps at once and includes whatever was collected before. The fixture
 * records the wallet's balance after start-up, so the tests compare gains and don't depend on what
 * a new save holds.
 */
#include "economy/CurrencyManager.h"
#include "platform/core/Log.h"
#include "services/PrizeGiver.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

PrizeReward Coins(BatteryState color, int32_t amount) {
    auto coins = std::make_shared<CoinRewardObject>();
    coins->color = color;
    coins->amount = amount;
    return coins;
}

// Wraps a reward without owning it: the shared pointer has no control block and will never delete
// its target. The catalogue's entry must therefore outlive the prize. Keeping the original address
// matters because rentals are recognised by it.
PrizeReward Borrowed(const RewardObject& reward) { return PrizeReward(std::shared_ptr<const RewardObject>(), &reward); }

/// The managers giving reaches on a fresh save and the small catalogue, with no panel and no coin flight.
class PrizeGiverTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        // Lets the new wallet start up before its balance is taken as the baseline for Gained().
        Step();
        startWallet = wallet->Currency;
    }
    Currency Gained() const { return wallet->Currency - startWallet; }

    CurrencyManager* wallet = nullptr;
    Currency startWallet;
    PrizeGiver giver;
};

// The four currencies are added up, divided by 12 and rounded, with halves going to the even
// number: 30 gives 2.5 and pays 2, 42 gives 3.5 and pays 4, and 6 gives 0.5 and pays nothing.
TEST(PrizeGiverDuplicateValueTest, AnOwnedItemPaysATwelfthOfItsCostRoundedToEven) {
    struct Case {
        Currency cost;
        int32_t paid;
    };
    const Case cases[] = {
        {{300, 0, 0, 0}, 25}, {{30, 0, 0, 0}, 2},    {{42, 0, 0, 0}, 4}, {{18, 0, 0, 0}, 2},
        {{6, 0, 0, 0}, 0},    {{12, 12, 12, 12}, 4}, {{0, 0, 0, 0}, 0},  {{0, 0, 50, 100}, 12},
    };
    for (const Case& c : cases) {
        AccessoryRewardObject reward;
        reward.cost = c.cost;
        EXPECT_EQ(PrizeGiver::DuplicateValue(reward), c.paid) << c.cost.GetTotal();
    }
}

TEST_F(PrizeGiverTest, AnItemIsUnlockedWhenNewAndPaysItsDuplicateValueWhenOwned) {
    struct Case {
        const char* name;
        bool owned;
        bool noDuplicate;
        std::optional<int32_t> paid;
    };
    // T_1 costs (10, 0, 0, 0): 10 / 12 rounds to 1.
    const Case table[] = {
        {"a new item", false, false, std::nullopt},
        {"an owned item", true, false, 1},
        {"an owned item without duplicates", true, true, std::nullopt},
    };
    for (const Case& c : table) {
        // Sets the ownership directly, since the first row leaves the item unlocked, and clears
        // the mark for new items so that only this call can set it.
        data().player_unlocks->Set("T_1", c.owned);
        data().player_newItems->Remove("T_1");
        ASSERT_EQ(unlocks->CheckUnlocked("T_1", true), c.owned) << c.name;
        EXPECT_EQ(giver.Give(Reward("T_1"), false, c.noDuplicate), c.paid) << c.name;
        EXPECT_TRUE(unlocks->CheckUnlocked("T_1", true)) << c.name;
        EXPECT_EQ(giver.collected(), Currency(0, 0, 0, c.paid.value_or(0))) << c.name;
        // With duplicates turned off, even an owned item pays nothing and is marked as new, just
        // like a first unlock.
        EXPECT_EQ(data().player_newItems->Contains("T_1"), !c.paid.has_value()) << c.name << ": only an unlock is new";
        EXPECT_EQ(Gained(), Currency()) << c.name << ": nothing is paid before the panel closes";
        giver.PayCollected(Vec2(0, 0));
        EXPECT_EQ(Gained(), Currency(0, 0, 0, c.paid.value_or(0))) << c.name;
        // Moves the baseline up, so the coin paid in one row isn't counted in the next.
        startWallet = wallet->Currency;
    }
}

TEST_F(PrizeGiverTest, ARentalBecomesTheCurrentRentalWithoutUnlocking) {
    EXPECT_EQ(giver.Give(Reward("A_1"), true, false), std::nullopt);
    EXPECT_EQ(unlocks->currentRental, &Reward("A_1"));
    EXPECT_TRUE(unlocks->CheckUnlocked("A_1"));
    // With the second argument true, the check leaves out the rental and asks only for lasting
    // ownership.
    EXPECT_FALSE(unlocks->CheckUnlocked("A_1", true));
    EXPECT_EQ(giver.collected(), Currency());

    // A copy is not the catalogue's entry, which the unlocks manager must keep pointing at.
    AccessoryRewardObject unknown;
    unknown.unlockId = "A_404";
    LogCapture log;
    EXPECT_EQ(giver.Give(unknown, true, false), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot rent 'A_404'"));
    EXPECT_EQ(unlocks->currentRental, &Reward("A_1"));
}

// The amounts add up by colour, in the order green, yellow, red, universal. A second payment and
// an empty queue must both add nothing, because the first payment cleared the sum.
TEST_F(PrizeGiverTest, CoinRewardsAreCollectedAndPaidOnce) {
    for (const PrizeReward& coins :
         {Coins(BatteryState::Green, 100), Coins(BatteryState::Yellow, 50), Coins(BatteryState::Universal, 25)})
        EXPECT_EQ(giver.Give(*coins, false, false), std::nullopt);
    EXPECT_EQ(giver.collected(), Currency(100, 50, 0, 25));
    EXPECT_EQ(Gained(), Currency());
    giver.PayCollected(Vec2(0, 0));
    EXPECT_EQ(Gained(), Currency(100, 50, 0, 25));
    EXPECT_EQ(giver.collected(), Currency());
    giver.PayCollected(Vec2(0, 0));
    giver.GiveAll({}, false);
    EXPECT_EQ(Gained(), Currency(100, 50, 0, 25)) << "paid once";
}

// GiveAll() pays by itself, with no call to PayCollected(). The red 60 come from the earlier
// Give(), the yellow 30 and green 40 from the queue, and the universal 1 from the owned T_1, whose
// cost of 10 rounds to 1. The null entry is skipped without stopping the rest.
TEST_F(PrizeGiverTest, AQueueGivenAtOnceUnlocksPaysDuplicatesAndWhatWasAlreadyCollected) {
    unlocks->Unlock(Reward("T_1"));
    giver.Give(*Coins(BatteryState::Red, 60), false, false);  // the reward on display when the scene changes
    const PrizeReward queue[] = {Coins(BatteryState::Yellow, 30), Borrowed(Reward("A_0")), nullptr, Coins(BatteryState::Green, 40),
                                 Borrowed(Reward("T_1"))};
    giver.GiveAll(queue, false);
    EXPECT_TRUE(unlocks->CheckUnlocked("A_0", true));
    EXPECT_EQ(Gained(), Currency(40, 30, 60, 1)) << "the owned track is paid as its duplicate value";
    EXPECT_EQ(giver.collected(), Currency());
    EXPECT_EQ(unlocks->currentRental, nullptr) << "nothing in a queue is rented";
}

TEST_F(PrizeGiverTest, CollectedCoinsWithNoWalletAreLoggedNotLost) {
    GameObject::Destroy(&wallet->gameObject());
    // The destroyed object goes away during this step. From here on `wallet` must not be used, so
    // the test reads the log and not Gained().
    Step();
    ASSERT_EQ(CurrencyManager::instance, nullptr);
    giver.Give(*Coins(BatteryState::Green, 5), false, false);
    LogCapture log;
    giver.PayCollected(Vec2(0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No wallet: 5 collected coins could not be paid."));
}

}  // namespace
}  // namespace zk::testing
