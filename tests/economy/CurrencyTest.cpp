#include "economy/Currency.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

struct PurchaseCase {
    Currency wallet;
    Currency price;
    bool affordable;
    Currency spend;
};

class Purchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(Purchase, CanPurchaseAndGetSpendAgreeWithTheWallet) {
    const PurchaseCase& c = GetParam();
    EXPECT_EQ(c.wallet.CanPurchase(c.price), c.affordable) << c.wallet.ToString() << " paying " << c.price.ToString();
    EXPECT_EQ(c.wallet.GetSpend(c.price), c.spend) << c.wallet.ToString() << " paying " << c.price.ToString();
    if (c.affordable && c.price.universal() == 0) {
        // Paying what GetSpend says never takes a wallet member below zero.
        const Currency after = c.wallet - c.wallet.GetSpend(c.price);
        EXPECT_EQ(after.GetDeficitTotal(), 0) << after.ToString();
    }
}

INSTANTIATE_TEST_SUITE_P(Currency, Purchase,
                         ::testing::Values(
                             // A colour short by 10 with only 5 universal coins.
                             PurchaseCase{{10, 0, 0, 5}, {20, 0, 0, 0}, false, {10, 0, 0, 5}},
                             // The shortfall covered by universal coins; 5 are left after paying.
                             PurchaseCase{{10, 0, 0, 15}, {20, 0, 0, 0}, true, {10, 0, 0, 10}},
                             // The price's own universal part is never covered by colours.
                             PurchaseCase{{100, 100, 100, 0}, {100, 100, 100, 100}, false, {100, 100, 100, 0}},
                             // Only universal coins: they pay the whole colour price.
                             PurchaseCase{{0, 0, 0, 200}, {0, 0, 50, 0}, true, {0, 0, 0, 50}},
                             // Shortfalls in several colours add up.
                             PurchaseCase{{5, 5, 5, 9}, {10, 10, 5, 0}, false, {5, 5, 5, 9}},
                             PurchaseCase{{5, 5, 5, 10}, {10, 10, 5, 0}, true, {5, 5, 5, 10}},
                             // Exact change and a free price.
                             PurchaseCase{{3, 2, 1, 0}, {3, 2, 1, 0}, true, {3, 2, 1, 0}},
                             PurchaseCase{{0, 0, 0, 0}, {0, 0, 0, 0}, true, {0, 0, 0, 0}},
                             // A universal-only price (a continue) paid from universal coins.
                             PurchaseCase{{0, 0, 0, 25}, {0, 0, 0, 25}, true, {0, 0, 0, 0}},
                             PurchaseCase{{50, 50, 50, 24}, {0, 0, 0, 25}, false, {0, 0, 0, 0}}));

TEST(Currency, StateSelectsItsMemberAndEveryOtherStateSelectsUniversal) {
    const Currency c(1, 2, 3, 4);
    const struct {
        int state;
        int32_t member;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {-1, 4}, {3, 4}, {-7, 4}, {1000, 4}};
    for (const auto& k : cases) {
        const auto state = static_cast<BatteryState>(k.state);
        EXPECT_EQ(c.GetForState(state), k.member) << k.state;
        const Currency only = c.SetToState(state, 9);
        EXPECT_EQ(only.GetForState(state), 9) << k.state;
        EXPECT_EQ(only.GetTotal(), 9) << k.state;
    }
    EXPECT_EQ(c, Currency(1, 2, 3, 4)) << "operations leave their operand as it was";
}

TEST(Currency, TotalsAndDeficitCountOnlyWhatTheyShould) {
    EXPECT_EQ(Currency(10, -3, 5, -2).GetTotal(), 10);
    EXPECT_EQ(Currency(10, -3, 5, -2).GetDeficitTotal(), 5);
    EXPECT_EQ(Currency(0, 0, 0, 0).GetDeficitTotal(), 0);
    EXPECT_EQ(Currency(1, 2, 3, 4) + Currency(10, 20, 30, 40), Currency(11, 22, 33, 44));
    EXPECT_EQ(Currency(1, 2, 3, 4) - Currency(10, 20, 30, 40), Currency(-9, -18, -27, -36));
}

TEST(Currency, DeficitSpendCoversRedFirstFromTheUniversalPool) {
    const struct {
        Currency self, other, expected;
    } cases[] = {
        {{0, 0, 0, 10}, {5, 5, 5, 0}, {-5, 0, 0, 0}},  // red and yellow covered, green short by 5, nothing left
        {{0, 0, 0, 20}, {5, 5, 5, 0}, {0, 0, 0, 5}},   // all covered, 5 left
        {{0, 0, 0, 7}, {5, 5, 5, 0}, {-5, -3, 0, 0}},  // red covered, yellow partly, green not at all
        {{9, 9, 9, 3}, {1, 1, 1, 100}, {8, 8, 8, 3}},  // the other's universal part takes no part
        {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.self.GetDeficitSpend(c.other), c.expected) << c.self.ToString() << " - " << c.other.ToString();
}

TEST(Currency, TextIsPlainDecimalWithoutSpaces) {
    EXPECT_EQ(Currency(10, 0, 5, -2).ToString(), "(10,0,5,-2)");
    EXPECT_EQ(Currency().ToString(), "(0,0,0,0)");
    EXPECT_EQ(Currency(INT32_MIN, INT32_MAX, 0, 0).ToString(), "(-2147483648,2147483647,0,0)");
}

}  // namespace
}  // namespace zk
