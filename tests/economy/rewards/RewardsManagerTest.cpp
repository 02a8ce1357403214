/*
 * Checks how rewards are sorted into four tier pools and how prizes are drawn from them. The
 * fixture adds a RewardsManager to the small test catalogue and steps the engine once, which fills
 * the pools. The tests then read the pools through prizes, draw single rewards by weight, take
 * several at once and shuffle a plain list. A pool reflects ownership as it was when the pools
 * were built, so a test that unlocks something must rebuild them before looking again.
 */
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zk::testing {
namespace {

std::vector<std::string> Ids(const std::vector<const RewardObject*>& rewards) {
    std::vector<std::string> ids;
    for (const RewardObject* reward : rewards) ids.push_back(reward->unlockId);
    return ids;
}

class RewardsManagerTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        rewards = Create("RewardsManager")->AddComponent<RewardsManager>();
        Step();  // the pools are built when it starts
        // The seed is set after the step, so each test's draws start from the same state whatever
        // start-up consumed.
        Random::Seed(7);
    }
    RewardsManager* rewards = nullptr;
};

TEST_F(RewardsManagerTest, ThePoolsHoldCommonToLegendaryOwnedOrNotWithoutSkinsOfCharactersNotOwned) {
    ASSERT_EQ(rewards->prizes.size(), 4u);
    // Ids keeps the order of the pool, so these comparisons fix the order of the entries as well
    // as which ones are there.
    EXPECT_EQ(Ids(rewards->prizes[0].items), (std::vector<std::string>{"C_000001", "T_1", "S_1", "A_0"}));
    EXPECT_EQ(Ids(rewards->prizes[1].items), (std::vector<std::string>{"A_1"}));
    EXPECT_TRUE(rewards->prizes[2].items.empty()) << "S_3 belongs to a character not owned";
    EXPECT_EQ(Ids(rewards->prizes[3].items), (std::vector<std::string>{"C_000002"}));
    for (RewardTier tier : {RewardTier::Free, RewardTier::Premium, RewardTier::None}) EXPECT_EQ(rewards->PoolOf(tier), nullptr);

    // Owning the cube brings its skin in at the next rebuild, and owned rewards stay in.
    unlocks->Unlock(Reward("C_000001"));
    unlocks->Unlock(Reward("A_1"));
    rewards->PopulateRewardTiers();
    EXPECT_EQ(Ids(rewards->prizes[2].items), (std::vector<std::string>{"S_3"}));
    EXPECT_EQ(Ids(rewards->prizes[1].items), (std::vector<std::string>{"A_1"}));
}

TEST_F(RewardsManagerTest, ADrawComesOnlyFromTiersWithWeightAndRewards) {
    struct Case {
        const char* name;
        std::vector<RewardTier> rarities;
        std::vector<int32_t> chance;
        std::set<std::string> possible;  // empty: no reward at all
    };
    // Weights pair with tiers by position. In the second case Epic has weight 100 but its pool is
    // empty, so Rare with weight 1 must win all 50 draws and give A_1.
    const Case cases[] = {
        {"zero weight never wins", {RewardTier::Common, RewardTier::Legendary}, {0, 5}, {"C_000002"}},
        {"an empty pool adds nothing", {RewardTier::Epic, RewardTier::Rare}, {100, 1}, {"A_1"}},
        {"only empty pools", {RewardTier::Epic}, {10}, {}},
        {"no tiers", {}, {}, {}},
        {"a tier outside the pools", {RewardTier::Free, RewardTier::Premium}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 50; ++draw) {
            const RewardObject* reward = rewards->GetRandomRewards(c.rarities, c.chance);
            if (c.possible.empty()) {
                EXPECT_EQ(reward, nullptr) << c.name;
                // One null is enough for a case that can give no reward, so the remaining draws
                // are skipped.
                break;
            }
            ASSERT_NE(reward, nullptr) << c.name;
            EXPECT_TRUE(c.possible.contains(reward->unlockId)) << c.name << ": " << reward->unlockId;
        }
    }
    // Weighted draws reach every reward of a pool.
    std::set<std::string> seen;
    for (int draw = 0; draw < 200; ++draw) seen.insert(rewards->GetRandomRewards({RewardTier::Common}, {3})->unlockId);
    EXPECT_EQ(seen, (std::set<std::string>{"C_000001", "T_1", "S_1", "A_0"}));
}

TEST_F(RewardsManagerTest, SeveralRewardsAreTheListedPoolsShuffledAndCut) {
    const std::vector<RewardTier> tiers{RewardTier::Common, RewardTier::Legendary};
    // Asking for 50 gives all there is: four Common rewards and one Legendary make five. The order
    // is random, so the ids are sorted before comparing.
    std::vector<std::string> all = Ids(rewards->GetRandomRewards(50, tiers, {}));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"A_0", "C_000001", "C_000002", "S_1", "T_1"}));
    EXPECT_EQ(rewards->GetRandomRewards(2, tiers, {}).size(), 2u);
    EXPECT_TRUE(rewards->GetRandomRewards(0, tiers, {}).empty());
    EXPECT_TRUE(rewards->GetRandomRewards(-1, tiers, {}).empty());
    // The Rare pool holds just A_1, so two entries in the result can only be that reward twice.
    EXPECT_EQ(rewards->GetRandomRewards(50, {RewardTier::Rare, RewardTier::Rare}, {}).size(), 2u)
        << "a tier listed twice counts twice";
}

TEST_F(RewardsManagerTest, AShuffleCanLeaveAnyEntryAnywhere) {
    const RewardObject& a = Reward("A_0");
    const RewardObject& b = Reward("A_1");
    const RewardObject& c = Reward("A_2");
    std::set<std::string> first, last;
    for (int round = 0; round < 200; ++round) {
        std::vector<const RewardObject*> list{&a, &b, &c};
        RewardsManager::Shuffle(list);
        std::vector<std::string> ids = Ids(list);
        first.insert(ids.front());
        last.insert(ids.back());
        std::sort(ids.begin(), ids.end());
        // Sorting undoes the shuffle, so this shows that no entry was lost or doubled in any
        // round.
        ASSERT_EQ(ids, (std::vector<std::string>{"A_0", "A_1", "A_2"}));
    }
    // Three distinct ids at each end mean that every entry came first at least once and last at
    // least once, which a shuffle that never moves one end would fail.
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(last.size(), 3u);
}

}  // namespace
}  // namespace zk::testing
