/*
 * Checks what a bundle is worth in coins and what percentage its price saves. The value tests
 * build bundles from shipped rewards and coin rewards made on the spot, then change ownership or
 * the rental and ask ValueEstimation for the sum. The percentage is tested on plain numbers and
 * needs no fixture.
 */
#include "economy/ValueEstimation.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk::testing {
namespace {

/// The shipped catalogue, whose prices are real: cube 450, pig 900, bowtie 210, electroHop 240 coins in all.
class ValueEstimationTest : public RewardTest {
protected:
    // Set in the constructor because SetUp, which runs after it, already reads the flag.
    ValueEstimationTest() { useShippedCatalogue = true; }

    // The fixture owns the coins and hands out a plain pointer. Growth of made_ moves the
    // unique_ptrs but not the objects, so earlier pointers stay valid.
    const RewardObject* Coins(BatteryState color, int32_t amount) {
        auto coins = std::make_unique<CoinRewardObject>();
        coins->color = color;
        coins->amount = amount;
        made_.push_back(std::move(coins));
        return made_.back().get();
    }
    void Own(std::string_view id) { unlocks->unlocksDictionary->Set(std::string(id), true); }

private:
    std::vector<std::unique_ptr<CoinRewardObject>> made_;
};

TEST_F(ValueEstimationTest, OwnedAndRentedItemsAddNothingCoinsAddTheirAmount) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::vector<std::pair<BatteryState, int32_t>> coins;
        std::vector<std::string> owned;
        const char* rented;
        int32_t value;
    };
    // Prices add up over what is not owned: 450 + 900 + 210 + 240 = 1800 with nothing owned, and
    // 240 + 30 + 70 = 340 for the track with two kinds of coins.
    const std::vector<Case> cases = {
        {"one owned character and 500 universal coins", {"C_000001"}, {{BatteryState::Universal, 500}}, {"C_000001"}, nullptr, 500},
        {"every item owned, no coins", {"C_000001", "A_000000"}, {}, {"C_000001", "A_000000"}, nullptr, 0},
        {"a rented item counts as owned", {"C_000003", "A_000000"}, {}, {}, "A_000000", 900},
        {"nothing owned", {"C_000001", "C_000003", "A_000000", "T_000001"}, {}, {}, nullptr, 1800},
        {"coins of any colour count their amount",
         {"T_000001"},
         {{BatteryState::Red, 30}, {BatteryState::Green, 70}},
         {},
         nullptr,
         340},
        {"an empty bundle", {}, {}, {}, nullptr, 0},
    };
    for (const Case& c : cases) {
        unlocks->Reset();
        // Entries set by an earlier case are still in the save, since Reset keeps what is owned.
        // Each item is therefore locked first, and the owned ones are marked afterwards.
        for (const std::string& id : c.items) unlocks->unlocksDictionary->Set(id, false);
        for (const std::string& id : c.owned) Own(id);
        unlocks->currentRental = c.rented ? &Reward(c.rented) : nullptr;
        RewardBundle bundle;
        bundle.unlockId = "B_test";
        for (const std::string& id : c.items) bundle.rewards.push_back(&Reward(id));
        for (const auto& [color, amount] : c.coins) bundle.rewards.push_back(Coins(color, amount));
        EXPECT_EQ(ValueEstimation::GetActualCoinValue(bundle), c.value) << c.name;
    }
}

TEST_F(ValueEstimationTest, AnItemIsWorthItsPriceUntilOwned) {
    const RewardObject& pig = Reward("C_000003");
    EXPECT_EQ(ValueEstimation::GetItemCoinValue(pig), 900);
    Own("C_000003");
    EXPECT_EQ(ValueEstimation::GetItemCoinValue(pig), 0);
}

TEST(SavedPercentage, RoundsUpAndHasNoMeaningForAWorthlessBundle) {
    struct Case {
        int32_t price, value, percent;
    };
    // Rounding goes towards the larger number: 699 of 1000 saves 30.1 and gives 31, while 1201
    // saves -20.1 and gives -20. A value of zero or below gives 0 whatever the price.
    const Case cases[] = {
        {750, 1000, 25},   {700, 1000, 30}, {701, 1000, 30}, {699, 1000, 31}, {1000, 1000, 0},
        {1201, 1000, -20}, {0, 1000, 100},  {100, 0, 0},     {0, 0, 0},       {5, -10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueEstimation::SavedPercentage(c.price, c.value), c.percent) << c.price << " of " << c.value;
}

}  // namespace
}  // namespace zk::testing
