/*
 * Tests the flippers alone, against a ball, and through touch input. A press drives the hinge to
 * its upper limit and holds it there, and a release brings it back to the lower one. The ball test
 * uses this to cradle a ball, let it roll and fling it up the table. The touch test feeds fingers
 * to both halves of the screen.
 */
#include "pinball/table/Paddle.h"
#include "pinball/table/PaddleTouchControls.h"
#include "platform/physics/HingeJoint.h"
#include "tests/pinball/table/TableTest.h"

namespace zk::testing {
namespace {

class FlipperTest : public TableTest {
protected:
    // Null when the table has no such child, which the parameterised test checks before use.
    Paddle* Flipper(const char* name) {
        GameObject* f = table->entirePinballParent->Find(name);
        return f ? f->GetComponent<Paddle>() : nullptr;
    }
    /// The far end of a flipper, in table space.
    Vec3 Tip(Paddle& paddle) {
        // The first flipper's length serves for both sides. The tip goes from the flipper's own
        // space to the world and then to the table, so heights are measured along the table.
        const float length = table->config.flippers[0].length;
        return table->entirePinballParent->transform().InverseTransformPoint(paddle.transform().TransformPoint(Vec3(length, 0, 0)));
    }
};

class EachFlipperTest : public FlipperTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachFlipperTest, APressTurnsItToItsLimitTipUpAndAReleaseBringsItBack) {
    Build();
    Paddle* paddle = Flipper(GetParam());
    ASSERT_NE(paddle, nullptr);
    const float restTip = Tip(*paddle).y;
    paddle->PaddlePress();
    StepSeconds(0.3f);
    EXPECT_NEAR(paddle->hinge->angle(), paddle->hinge->limits().max, 3.0f);
    EXPECT_GT(Tip(*paddle).y, restTip + 1.0f);
    // Held: it stays at the limit.
    StepSeconds(0.5f);
    EXPECT_NEAR(paddle->hinge->angle(), paddle->hinge->limits().max, 3.0f);
    paddle->PaddleRelease();
    StepSeconds(0.4f);
    EXPECT_NEAR(paddle->hinge->angle(), paddle->hinge->limits().min, 3.0f);
    EXPECT_NEAR(Tip(*paddle).y, restTip, 0.1f);
}

// Keeps "Left" or "Right" and drops the rest, since a gtest name may not contain a space.
INSTANTIATE_TEST_SUITE_P(Sides, EachFlipperTest, ::testing::Values("Left Flipper", "Right Flipper"),
                         [](const auto& tc) { return std::string(tc.param).substr(0, tc.param[0] == 'L' ? 4 : 5); });

TEST_F(FlipperTest, ABallLyingOnAFlipperIsFlungUpTheTableByAPress) {
    Build();
    Paddle* left = Flipper("Left Flipper");
    // Held up, the flipper cradles a dropped ball against its base.
    left->PaddlePress();
    StepSeconds(0.3f);
    GameObject* ball = table->CreateBall("Test Ball", Vec3(-2.0f, 0.8f, 0), false);
    StepSeconds(1.0f);
    ASSERT_NEAR(Local(*ball).x, -2.0f, 1.2f) << "the ball should lie on the flipper";
    // Down it rolls towards the tip; a press catches it halfway along.
    left->PaddleRelease();
    // Waits for the position rather than a fixed time, with a limit of 120 steps in case the ball
    // never rolls that far.
    for (int i = 0; i < 120 && Local(*ball).x < -1.8f; ++i) Step();
    ASSERT_GE(Local(*ball).x, -1.8f);
    ASSERT_FALSE(ball->destroyRequested());
    left->PaddlePress();
    // The starting height lies far below the table, so the first reading replaces it.
    float fastestUp = 0.0f, highest = -100.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        // A ball on its way out must not be read any further.
        if (ball->destroyRequested()) break;
        fastestUp = std::max(fastestUp, ball->GetComponent<Rigidbody>()->velocity().y);
        highest = std::max(highest, Local(*ball).y);
    }
    EXPECT_GT(fastestUp, 12.0f);
    EXPECT_GT(highest, 6.0f);
}

TEST_F(FlipperTest, ScreenHalvesPressTheirFlippersAndUiFingersAreIgnored) {
    Build(true);
    Paddle* left = Flipper("Left Flipper");
    Paddle* right = Flipper("Right Flipper");
    Down(1, Vec2(100, 200));
    EXPECT_TRUE(left->pressed());
    EXPECT_FALSE(right->pressed());
    Down(2, Vec2(450, 200));
    EXPECT_TRUE(right->pressed());
    Up(1, Vec2(100, 200));
    Step();
    EXPECT_FALSE(left->pressed());
    EXPECT_TRUE(right->pressed());
    Up(2, Vec2(450, 200));
    Step();
    EXPECT_FALSE(right->pressed());

    // Finger 3 is put down and claimed in the same queued call, so the flippers never get to see
    // it unclaimed. The position is the one that pressed the left flipper above, which leaves the
    // claim as the only difference.
    feed->next.push_back([] {
        Input::FingerDown(3, Vec2(100, 200));
        Input::ClaimFinger(3);
    });
    Step();
    EXPECT_FALSE(left->pressed());
}

}  // namespace
}  // namespace zk::testing
