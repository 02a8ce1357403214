/*
 * Checks how a charge becomes a colour state and how the HUD chooses between the device's charge
 * and a forced one. The fixture pins the device charge at 0.9, so a forced value is easy to tell
 * from the real one.
 */
#include "platform/core/Device.h"
#include "run/BatteryLevel.h"
#include "run/PersistentUI.h"
#include "tests/support/EngineTest.h"

namespace zk {
namespace {

struct ChargeCase {
    float charge;
    BatteryState state;
};

// Both limits count as yellow: 0.33 and 0.66 are yellow, 0.3299 is red and 0.6601 is green.
TEST(BatteryStateTest, ThresholdsBelongToYellow) {
    const ChargeCase cases[] = {
        {0.0f, BatteryState::Red},     {0.3299f, BatteryState::Red},   {0.33f, BatteryState::Yellow}, {0.5f, BatteryState::Yellow},
        {0.66f, BatteryState::Yellow}, {0.6601f, BatteryState::Green}, {1.0f, BatteryState::Green},
    };
    for (const ChargeCase& c : cases) EXPECT_EQ(BatteryLevel::GetBatteryState(c.charge), c.state) << "charge " << c.charge;
}

class BatteryHudTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(0.9f);
        hud = Create("PersistentUI")->AddComponent<PersistentUI>();
    }
    void TearDown() override {
        // The forced level is not held by the fixture, so it is replaced here lest 0.9 carry over
        // into later tests.
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
    PersistentUI* hud = nullptr;
};

TEST_F(BatteryHudTest, ForcedChargeColoursCoinsButNotTheSheetDraw) {
    hud->BatteryLevelCheat(0.1f);
    EXPECT_EQ(hud->GetBatteryState(), BatteryState::Red);
    // Without an argument the state comes from the device's 0.9, not from the HUD's forced 0.1.
    EXPECT_EQ(BatteryLevel::GetBatteryState(), BatteryState::Green);
}

TEST_F(BatteryHudTest, OnlyValuesInsideTheUnitRangeForce) {
    // The order matters: 1.0001 follows a valid 1.0 and must bring back 0.9, so a value out of
    // range also cancels an earlier force.
    const std::pair<float, float> cases[] = {{1000.0f, 0.9f}, {-1.0f, 0.9f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0001f, 0.9f}};
    for (const auto& [forced, seen] : cases) {
        hud->BatteryLevelCheat(forced);
        EXPECT_FLOAT_EQ(hud->GetBatteryLevel(), seen) << "forced " << forced;
    }
}

TEST_F(BatteryHudTest, GaugeFollowsTheRealChargeEveryTwentySecondsUnlessForced) {
    Step();
    EXPECT_FLOAT_EQ(hud->batteryFill, 0.9f);
    Device::ForceBatteryLevel(0.4f);
    StepSeconds(19.0f);
    EXPECT_FLOAT_EQ(hud->batteryFill, 0.9f);
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(hud->batteryFill, 0.4f);

    hud->BatteryLevelCheat(0.2f);
    Device::ForceBatteryLevel(0.8f);
    // Long enough for two refreshes, either of which would show 0.8 if the force did not hold.
    StepSeconds(41.0f);
    EXPECT_FLOAT_EQ(hud->batteryFill, 0.2f);
}

TEST_F(BatteryHudTest, SecondHudDestroysItselfAndTheFirstKeepsItsState) {
    hud->ChangeScore(42);
    hud->BatteryLevelCheat(0.5f);
    Create("PersistentUI 2")->AddComponent<PersistentUI>();
    Step();
    EXPECT_EQ(PersistentUI::instance, hud);
    EXPECT_EQ(hud->score, 42);
    EXPECT_FLOAT_EQ(hud->GetBatteryLevel(), 0.5f);
}

}  // namespace
}  // namespace zk
