/*
 * Drives the pinball plunger with simulated touches and checks what becomes of the ball. A test
 * builds the table, steps until the plunger holds the ball, then usually calls StartPlay, because
 * a pull made before that is ignored. Touches are queued and take effect on the following step, so
 * the drag helpers advance the simulation themselves. Results are read back from the table, the
 * plunger and the ball's parent, which is the plunger while the ball is held and the table after a
 * launch.
 */
#include "pinball/table/LaneGate.h"
#include "tests/pinball/table/TableTest.h"

namespace zk::testing {
namespace {

class PlungerTest : public TableTest {};

TEST_F(PlungerTest, TheBallComesToRestOnThePlungerWithTheLaneOpen) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    EXPECT_EQ(table->ball->parent(), &table->plunger->gameObject());
    EXPECT_FALSE(table->plunger->closingWall->isClosed());
    EXPECT_FALSE(table->ballFired);
}

TEST_F(PlungerTest, AFullPullLaunchesTheBallUpTheLaneAndTheGateShutsBehindIt) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    int passed = 0, fired = 0;
    table->OnBallPassed.Add([&] { ++passed; });
    table->OnBallFired.Add([&] { ++fired; });
    Pull(PullPixels(1.0f));
    // Starts far below the launch height, so the first step's reading replaces it.
    float highest = -100.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        highest = std::max(highest, Local(*table->ball).y);
    }
    EXPECT_GT(highest, 12.0f) << "the ball should leave the lane at its top";
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(table->ballFired);
    EXPECT_TRUE(table->plunger->closingWall->isClosed());
    EXPECT_EQ(table->ball->parent(), table->entirePinballParent);
}

TEST_F(PlungerTest, NothingHappensBeforePlayBegins) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    Pull(PullPixels(1.0f));
    Step(30);
    EXPECT_EQ(table->ball->parent(), &table->plunger->gameObject());
    EXPECT_FALSE(table->ballFired);
}

// One drag length and the impulse it should give. The share is the square of the pulls, so half a
// pull gives 0.5 * 0.5 = 0.25, up to two pulls, where it stays at 4.
struct PullCase {
    const char* name;
    float pulls;
    /// Launch impulse in full-pull impulses.
    float impulseShare;
};

class PullStrengthTest : public PlungerTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullStrengthTest, TheImpulseGrowsWithTheSquareOfThePull) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    Pull(PullPixels(GetParam().pulls));
    Step(20);
    const float full = table->plunger->pullPower;
    // The tolerance is 5% of a full impulse in every case, not 5% of the expected value.
    EXPECT_NEAR(table->plunger->lastLaunchImpulse, GetParam().impulseShare * full, 0.05f * full);
}

INSTANTIATE_TEST_SUITE_P(Pulls, PullStrengthTest,
                         ::testing::Values(PullCase{"half", 0.5f, 0.25f}, PullCase{"full", 1.0f, 1.0f}, PullCase{"twice", 2.0f, 4.0f},
                                           // Longer drags count as the longest pull the walls are built for.
                                           PullCase{"fourTimes", 4.0f, 4.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlungerTest, AnUpwardDragNeitherTensesNorLaunches) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    const Vec3 rest = table->plunger->transform().localPosition();
    // Screen y grows upwards here: going from 300 to 500 is an upward drag, while Pull subtracts
    // its pixels.
    const Vec2 start(450, 300);
    Down(0, start);
    Move(0, start + Vec2(0, 200));
    Step(2);
    EXPECT_LE(table->plunger->distDrag, 0.0f);
    EXPECT_FLOAT_EQ(table->plunger->plungerAnimation.normalizedTime, 0.0f);
    EXPECT_EQ(table->plunger->transform().localPosition(), rest);
    Up(0, start + Vec2(0, 200));
    Step(30);
    // Zero still stands because nothing has been launched on this newly built table.
    EXPECT_FLOAT_EQ(table->plunger->lastLaunchImpulse, 0.0f);
    EXPECT_EQ(table->ball->parent(), &table->plunger->gameObject());
}

TEST_F(PlungerTest, ATensedPullSinksTheHeadWithTheBall) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    const float restBall = Local(*table->ball).y;
    const Vec2 start(450, 500);
    Down(0, start);
    Move(0, start - Vec2(0, PullPixels(0.5f)));
    Step();
    EXPECT_NEAR(table->plunger->plungerAnimation.normalizedTime, 0.5f, 0.01f);
    // Half a pull puts the animation at 0.5 and lowers the head by half of pullDepth. The ball
    // must sink by the same amount, so it is measured against its height at rest.
    EXPECT_NEAR(Local(*table->ball).y, restBall - 0.5f * table->plunger->pullDepth, 0.02f);
    Up(0, start);
}

TEST_F(PlungerTest, AWeakLaunchFallsBackAndThePlungerTakesTheBallAgain) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    // By the square law 0.3 of a pull gives about 0.09 of the full impulse, too little to leave
    // the lane. The 1.5 seconds leave time to roll back and be caught.
    Pull(PullPixels(0.3f));
    StepSeconds(1.5f);
    EXPECT_TRUE(table->plunger->ready);
    EXPECT_FALSE(table->ballFired);
    EXPECT_EQ(table->ball->parent(), &table->plunger->gameObject());
    // And it launches again.
    Pull(PullPixels(1.0f));
    StepSeconds(1.0f);
    EXPECT_TRUE(table->ballFired);
}

TEST_F(PlungerTest, APullFollowsItsOwnFingerWhileTheOtherThumbTapsTheFlippers) {
    // Touch flippers are off by default in Build, so they are switched on here to make the second
    // finger meaningful.
    Build(true);
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    const Vec2 flipper(120, 200);
    const Vec2 start(450, 500);
    const Vec2 end = start - Vec2(0, PullPixels(1.0f));
    Down(1, flipper);  // a thumb already on the left flipper
    Down(0, start);
    Move(0, start - Vec2(0, PullPixels(0.5f)));
    Up(1, flipper);
    Down(1, flipper);  // and a tap while the pull goes on
    Move(0, end);
    Up(1, flipper);
    Step();
    EXPECT_TRUE(table->plunger->isPulling) << "the other thumb's taps neither start nor end the pull";
    // The release happens at the full drag distance, so the impulse must match one whole pull
    // despite the taps in between.
    Up(0, end);
    Step(20);
    EXPECT_NEAR(table->plunger->lastLaunchImpulse, table->plunger->pullPower, 0.05f * table->plunger->pullPower);
}

}  // namespace
}  // namespace zk::testing
