/*
 * Runs a built table through simulated frames and checks what becomes of its balls, its camera
 * blend and its case colours. Tests call Build first, then wait for the held ball or use
 * PlaceMainBall to put it straight into play. Handlers added to the table's events write into
 * locals by reference, so they are attached before the steps whose events they count. The
 * containment tests check the ball after every step, which also catches one that leaves and comes
 * back.
 */
#include "pinball/table/LaneGate.h"
#include "pinball/table/PinballCamera.h"
#include "pinball/table/PinballPump.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/pinball/table/TableTest.h"

#include <cmath>

namespace zk::testing {
namespace {

class BallTest : public TableTest {
protected:
    /// Takes the main ball off the plunger and puts it somewhere on the table.
    void PlaceMainBall(Vec3 at, Vec3 velocity = Vec3(0)) {
        // A failed ASSERT here returns from this helper only: the calling test carries on with the
        // ball still where it was.
        ASSERT_TRUE(WaitUntilHeld());
        // Reparent first, because the position set next is local to the new parent.
        table->ball->SetParent(table->entirePinballParent, true);
        table->ball->transform().SetLocalPosition(at);
        // Movement along X and Y and spin about Z stay free, which keeps the ball in the plane of
        // the table.
        ballBody()->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                   RigidbodyConstraints::FreezeRotationY);
        ballBody()->SetVelocity(velocity);
        // No launch happens here, so both flags are set by hand to the state of a fired ball. The
        // drain test relies on this when it expects each of them to flip back.
        table->plunger->ready = false;
        table->ballFired = true;
    }
};

TEST_F(BallTest, TheMainBallLostAtTheDrainGoesBackOntoThePlunger) {
    Build();
    table->StartPlay();
    PlaceMainBall(Vec3(0.0f, -3.0f, 0));
    int lost = 0;
    bool wasMain = false;
    table->OnBallLost.Add([&](GameObject&, bool main) {
        ++lost;
        wasMain = main;
    });
    StepSeconds(0.5f);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(wasMain);
    // The loss has to be reported within the first half second; the return to the plunger gets
    // another second and a half.
    StepSeconds(1.5f);
    EXPECT_TRUE(table->plunger->ready);
    EXPECT_FALSE(table->ballFired);
    EXPECT_FALSE(table->plunger->closingWall->isClosed());
    EXPECT_TRUE(table->ball->activeInHierarchy());
}

TEST_F(BallTest, AnExtraBallLostAtTheDrainIsRemoved) {
    Build();
    GameObject* extra = table->CreateBall("Extra Ball", Vec3(-1.0f, -3.0f, 0), true);
    // The ball was made directly on the table, so it is entered in the pump's list by hand.
    // Without this the two pump checks below would pass on a list that was empty all along.
    table->pump->spawnedBalls.emplace_back(extra);
    // Starts as true so that the test also fails when the event never fires.
    bool wasMain = true;
    table->OnBallLost.Add([&](GameObject&, bool main) { wasMain = main; });
    StepSeconds(0.5f);
    EXPECT_FALSE(wasMain);
    EXPECT_EQ(table->pump->liveExtraBalls(), 0);
    EXPECT_TRUE(table->pump->spawnedBalls.empty());
}

struct PumpCase {
    const char* name;
    bool ballFired;
    /// Seconds until the first extra ball.
    float firstAfter;
};

class PumpTest : public BallTest, public ::testing::WithParamInterface<PumpCase> {};

TEST_P(PumpTest, PumpingStartsExtraBallsFiveSecondsApart) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    // Assigned after StartPlay so that the case's own value is the one in force when the pump is
    // used.
    table->ballFired = GetParam().ballFired;
    int spawned = 0;
    table->OnExtraBall.Add([&](GameObject& b) {
        ++spawned;
        EXPECT_TRUE(b.CompareTag("Player"));
        EXPECT_EQ(b.layer(), PinballController::EXTRA_BALL_LAYER);
    });
    table->pump->Pump();
    table->pump->ReleasePump();
    // With firstAfter at 5, nothing may appear by 4.7 s, one ball by 5.3 s and a second by 10.3 s.
    // With 0 this block is skipped, and the checks fall at 0.6 s and 5.6 s.
    if (GetParam().firstAfter > 0.5f) {
        StepSeconds(GetParam().firstAfter - 0.3f);
        EXPECT_EQ(spawned, 0);
    }
    StepSeconds(0.6f);
    EXPECT_EQ(spawned, 1);
    StepSeconds(5.0f);
    EXPECT_EQ(spawned, 2);
    // Pumping again in the same round starts nothing more.
    table->pump->Pump();
    StepSeconds(0.2f);
    EXPECT_EQ(spawned, 2);
}

INSTANTIATE_TEST_SUITE_P(Moments, PumpTest,
                         ::testing::Values(PumpCase{"BeforeLaunchAtOnce", false, 0.0f},
                                           PumpCase{"InPlayAfterFiveSeconds", true, 5.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BallTest, HidingAllBallsStopsTheStream) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    int spawned = 0;
    table->OnExtraBall.Add([&](GameObject&) { ++spawned; });
    table->pump->Pump();
    StepSeconds(0.2f);
    ASSERT_EQ(spawned, 1);
    table->pump->HideAllBalls();
    // Longer than the five seconds between extra balls, so a stream still running would have added
    // a second one.
    StepSeconds(6.0f);
    EXPECT_EQ(spawned, 1);
    EXPECT_FALSE(table->ball->activeSelf());
    EXPECT_EQ(table->pump->liveExtraBalls(), 0);
    EXPECT_FALSE(table->HasActiveCase());
}

/// Inside the table's walls, with a little room for contact depth.
bool InsideTable(const Vec3& p, float radius) {
    // With a radius of 0.25, x must lie between -4.4 and 5.7 and y above -4.35. The upper limit of
    // 16 ignores the radius. A NaN coordinate fails too, since its comparisons are false.
    return p.x > -4.5f + radius - 0.15f && p.x < 5.8f - radius + 0.15f && p.y > -4.45f + radius - 0.15f && p.y < 16.0f;
}

TEST_F(BallTest, TheLongestPullLaunchStaysInsideTheWalls) {
    Build();
    ASSERT_TRUE(WaitUntilHeld());
    table->StartPlay();
    Pull(PullPixels(table->plunger->maxPercent));
    for (int i = 0; i < 300; ++i) {
        Step();
        const Vec3 p = Local(*table->ball);
        ASSERT_TRUE(InsideTable(p, table->config.ballRadius)) << "frame " << i << " at " << p.x << ", " << p.y;
    }
}

class FastBallTest : public BallTest, public ::testing::WithParamInterface<int> {};

TEST_P(FastBallTest, ABallAtTheHighestSpeedNeverPassesAWall) {
    Build();
    // Directions lie 45 degrees apart, turned by 0.2 radians (about 11.5 degrees) so that none
    // runs along an axis: parameter 2 gives about 101.5 degrees.
    const float angle = static_cast<float>(GetParam()) * 45.0f * Mathf::DEG2RAD + 0.2f;
    const float speed = table->config.maxBallSpeed;
    PlaceMainBall(Vec3(0.5f, 8.0f, 0), Vec3(std::cos(angle), std::sin(angle), 0) * speed);
    for (int i = 0; i < 180; ++i) {
        Step();
        const Vec3 p = Local(*table->ball);
        ASSERT_TRUE(InsideTable(p, table->config.ballRadius)) << "frame " << i << " at " << p.x << ", " << p.y;
    }
}

// The end of the range is excluded; 8 would be a full turn and repeat direction 0.
INSTANTIATE_TEST_SUITE_P(Directions, FastBallTest, ::testing::Range(0, 8));

struct BlendCase {
    const char* name;
    bool activeLerp;
    bool released;
    float ballY;
    float expected;
};

class CameraBlendTest : public BallTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBlendTest, TheWholeTableShowsInPlayAndTheFollowPoseNearTheTop) {
    Build();
    const BlendCase& c = GetParam();
    PlaceMainBall(Vec3(0, c.ballY, 0));
    // Replaces the looser constraints from PlaceMainBall, pinning the ball at the height the case
    // asks for.
    ballBody()->SetConstraints(RigidbodyConstraints::FreezeAll);
    table->pinballCamera->activeLerp = c.activeLerp;
    // A static member shared by all plungers, so each case assigns it and does not depend on what
    // ran before.
    Plunger::released = c.released;
    EXPECT_NEAR(table->pinballCamera->Blend(), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraBlendTest,
                         ::testing::Values(BlendCase{"InPlay", true, true, 2.0f, 1.0f},
                                           BlendCase{"AtTheTop", false, true, 15.8f, 0.0f},
                                           BlendCase{"AtTheBottom", false, false, -4.0f, 1.0f / 1.5f},
                                           BlendCase{"HeldNotReleased", true, false, 5.9f, 0.5f / 1.5f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BallTest, CaseColoursFollowTheCaseAndAnUnknownOneShowsRed) {
    Build();
    table->ChangeActiveCaseColor(static_cast<int>(CaseType::Yellow));
    EXPECT_EQ(table->caseMesh->sharedMaterial(), table->caseMaterials[1]);
    EXPECT_EQ(table->floorMesh->sharedMaterial(), table->floorMaterials[1]);
    EXPECT_EQ(table->wallMesh.front()->sharedMaterial(), table->caseMaterials[1]);
    EXPECT_EQ(table->pumpMesh.front()->sharedMaterial(), table->pumpMaterials[1]);
    // 7 has no material of its own and must fall back to entry 2. Yellow was set first, so a call
    // that changed nothing would leave entry 1 and fail.
    table->ChangeActiveCaseColor(7);
    EXPECT_EQ(table->caseMesh->sharedMaterial(), table->caseMaterials[2]);
}

}  // namespace
}  // namespace zk::testing
