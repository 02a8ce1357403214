/*
 * Checks the arithmetic that turns an experience total into a level, then the timed award that
 * raises the total. The fixture creates a save manager and a level manager, listens to two static
 * events and moves engine time by hand. An award changes the saved total first; the shown total
 * then counts up, passed levels are reported, and rewards become ready after a further wait.
 */
#include "economy/LevelManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/core/Device.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

struct CurveCase {
    int total;
    int level;
    int inLevel;
    int needed;
};

TEST(LevelCurveTest, LevelsBeginWhereTheCurveSays) {
    // Level n takes 50 × n up to level 20 and 1000 from then on, so up to level 21 it begins at 25
    // × n × (n − 1): level 5 at 500, level 20 at 9500. A negative total counts as 0. In the last
    // row, 37 full levels beyond 21 give level 58, with 12 left over.
    const CurveCase cases[] = {
        {-5, 1, 0, 50},
        {0, 1, 0, 50},
        {49, 1, 49, 50},
        {50, 2, 0, 100},
        {149, 2, 99, 100},
        {150, 3, 0, 150},
        {300, 4, 0, 200},
        {500, 5, 0, 250},
        {749, 5, 249, 250},
        {2250, 10, 0, 500},
        {9499, 19, 949, 950},
        {9500, 20, 0, 1000},
        {10499, 20, 999, 1000},
        {10500, 21, 0, 1000},
        {11499, 21, 999, 1000},
        {11500, 22, 0, 1000},
        {10500 + 1000 * 37 + 12, 58, 12, 1000},
    };
    for (const CurveCase& c : cases) {
        EXPECT_EQ(LevelManager::LevelOf(c.total), c.level) << c.total;
        EXPECT_EQ(LevelManager::ExpInLevelOf(c.total), c.inLevel) << c.total;
        EXPECT_EQ(LevelManager::ExpNeededOf(c.total), c.needed) << c.total;
    }
}

class LevelAwardTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        save = Create("SaveManager")->AddComponent<SaveManager>();
        levels = Create("LevelManager")->AddComponent<LevelManager>();
        // The static events outlive the fixture, so each handler is registered with `this` as
        // owner and removed by it in TearDown; one left behind would call into a destroyed
        // fixture.
        LevelManager::OnLevelledUp.Add([this](int level) { flashes.push_back(level); }, this);
        LevelManager::OnLevelRewardsReady.Add([this] { ++rewardsReady; }, this);
        Step();
    }
    void TearDown() override {
        LevelManager::OnLevelledUp.RemoveOwner(this);
        LevelManager::OnLevelRewardsReady.RemoveOwner(this);
        LevelManager::batteryStateSource = nullptr;
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
    // The routine runs up to its first wait inside this call, which is why a test can read the new
    // saved total before any step.
    void Award(int amount) { levels->StartCoroutine(levels->GiveExpRoutine(amount)); }

    SaveManager* save = nullptr;
    LevelManager* levels = nullptr;
    std::vector<int> flashes;
    int rewardsReady = 0;
};

TEST_F(LevelAwardTest, SixHundredFromZeroCountsForOneSecondAndPaysFourLevelsInTheBatteryColour) {
    LevelManager::batteryStateSource = [] { return BatteryState::Yellow; };
    Award(600);
    // The total is saved at once; the shown total counts up.
    EXPECT_EQ(save->saveData->currentExp, 600);
    // Time is sampled on both sides of the one-second mark, at 0.9 s and 1.05 s. The later 0.3 s
    // reaches 1.35 s, past the count and the reward wait together.
    StepSeconds(0.9f);
    EXPECT_LT(levels->currentExp, 600);
    EXPECT_GT(levels->currentExp, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(levels->currentExp, 600);
    EXPECT_EQ(levels->GetCurrentLevel(), 5);
    EXPECT_EQ(flashes, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(rewardsReady, 0) << "the rewards wait a quarter second after the count";
    StepSeconds(0.3f);
    ASSERT_EQ(rewardsReady, 1);
    ASSERT_EQ(levels->pendingLevelRewards.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const LevelReward& r = levels->pendingLevelRewards[i];
        EXPECT_EQ(r.level, static_cast<int>(i) + 2);
        EXPECT_EQ(r.name, "Level " + std::to_string(i + 2) + "!");
        ASSERT_TRUE(r.reward);
        EXPECT_EQ(r.reward->amount, 100);
        EXPECT_EQ(r.reward->color, BatteryState::Yellow);
    }
}

TEST_F(LevelAwardTest, ASmallAwardCountsOverHalfASecondAndGainsNoLevel) {
    Award(30);
    StepSeconds(0.4f);
    EXPECT_LT(levels->currentExp, 30);
    StepSeconds(0.15f);
    EXPECT_EQ(levels->currentExp, 30);
    // Long enough for the reward wait to pass as well, so an empty list means that no reward is
    // still on its way.
    StepSeconds(0.5f);
    EXPECT_TRUE(flashes.empty());
    EXPECT_EQ(rewardsReady, 0);
    EXPECT_TRUE(levels->pendingLevelRewards.empty());
}

TEST_F(LevelAwardTest, ZeroOrNegativeAwardsDoNothing) {
    levels->currentExp = save->saveData->currentExp = 70;
    // Had -40 been applied, 70 would drop to 30 and fall back from level 2 to level 1.
    for (int amount : {0, -40}) {
        Award(amount);
        StepSeconds(1.5f);
        EXPECT_EQ(levels->currentExp, 70);
        EXPECT_EQ(save->saveData->currentExp, 70);
    }
    EXPECT_TRUE(flashes.empty());
    EXPECT_EQ(rewardsReady, 0);
}

TEST_F(LevelAwardTest, ALowChargePaysRedCoins) {
    Device::ForceBatteryLevel(0.2f);
    Award(50);
    StepSeconds(1.0f);
    ASSERT_EQ(levels->pendingLevelRewards.size(), 1u);
    EXPECT_EQ(levels->pendingLevelRewards[0].reward->color, BatteryState::Red);
    EXPECT_EQ(levels->pendingLevelRewards[0].reward->amount, 100);
}

TEST_F(LevelAwardTest, CrossingTwentyIntoTwentyOneCountsEveryBoundary) {
    // The award passes 9500 and 10500, where levels 20 and 21 begin, so one count owes two
    // rewards.
    levels->currentExp = save->saveData->currentExp = 9400;
    Award(1200);  // 9400 → 10600: level 19 → 21
    StepSeconds(1.5f);
    EXPECT_EQ(levels->GetCurrentLevel(), 21);
    EXPECT_EQ(flashes, (std::vector<int>{20, 21}));
    ASSERT_EQ(levels->pendingLevelRewards.size(), 2u);
    EXPECT_EQ(levels->pendingLevelRewards[1].level, 21);
}

TEST_F(LevelAwardTest, TheTotalSurvivesASaveAndIsReadAtStart) {
    Award(175);
    StepSeconds(1.5f);
    ASSERT_TRUE(save->Save());
    save->Flush();
    GameObject::Destroy(&levels->gameObject());
    GameObject::Destroy(&save->gameObject());
    Step();
    // The old manager must be gone before a second is made; the 175 below then has to come from
    // the stored save.
    ASSERT_EQ(SaveManager::instance, nullptr);

    auto* reloaded = Create("SaveManager 2")->AddComponent<SaveManager>();
    EXPECT_EQ(reloaded->saveData->currentExp, 175);
    auto* again = Create("LevelManager 2")->AddComponent<LevelManager>();
    // The level manager has the saved total after this step. Level 3 begins at 150, which leaves
    // 25 of the 175 inside it.
    Step();
    EXPECT_EQ(again->currentExp, 175);
    EXPECT_EQ(again->GetCurrentLevel(), 3);
    EXPECT_EQ(again->GetCurrentExpInLevel(), 25);
}

}  // namespace
}  // namespace zk
