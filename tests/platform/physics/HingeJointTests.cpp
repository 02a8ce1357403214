/*
 * Builds a box that turns about one end and drives it with the joint's spring, limits and motor,
 * or with a kick, checking the angle and speed it reports after some steps. Further tests hang the
 * joint on a moving body, leave out the body it needs, and let balls rest on the flipper or hit
 * it. One helper makes the flipper, and each test then sets only what it is about. Angles, limits
 * and spring targets are in degrees, measured from the pose the flipper starts in.
 */
#include "platform/physics/HingeJoint.h"
#include "tests/platform/physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk::testing {
namespace {

class HingeJointTest : public PhysicsTest {
protected:
    /// A flipper: a long box whose pivot is at its left end, turning about the world y axis.
    HingeJoint* Flipper(const Vec3& pos = {0, 0, 0}) {
        GameObject* f = Create("Flipper");
        f->transform().SetPosition(pos);
        auto* rb = f->AddComponent<Rigidbody>();
        // Without gravity only the spring, the motor, a kick or a contact can turn the flipper,
        // which also matters once a test tips the axis to z.
        rb->SetUseGravity(false);
        rb->SetMass(0.5f);
        // A box of length 2 centred at x = 1 reaches from 0 to 2, which puts the anchor at its
        // left end and the tip at (2, 0, 0).
        f->AddComponent<BoxCollider>()->SetCenter({1, 0, 0});
        f->GetComponent<BoxCollider>()->SetSize({2, 0.2f, 0.4f});
        auto* hinge = f->AddComponent<HingeJoint>();
        hinge->SetAxis({0, 1, 0});
        hinge->SetAnchor({0, 0, 0});
        return hinge;
    }
};

TEST_F(HingeJointTest, SpringPullsTheFlipperToItsTargetAndBackToRest) {
    HingeJoint* hinge = Flipper();
    hinge->SetUseSpring(true);
    hinge->SetSpring({200, 20, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-10, 50});
    // The target is the starting angle, so after the first step the joint should read about 0 and
    // not have moved.
    Step();
    EXPECT_NEAR(hinge->angle(), 0, 0.5f);

    // The third value is the target angle. 40 lies inside the limits of -10 to 50, so it is the
    // spring and not a limit that stops the flipper.
    hinge->SetSpring({200, 20, 40});  // pressed
    StepSeconds(1.0f);
    EXPECT_NEAR(hinge->angle(), 40, 2.0f);

    hinge->SetSpring({200, 20, 0});  // released
    StepSeconds(1.0f);
    EXPECT_NEAR(hinge->angle(), 0, 2.0f);
    EXPECT_NEAR(hinge->velocity(), 0, 5.0f) << "damped to a stop";

    const Vec3 pivot = hinge->transform().position();
    EXPECT_NEAR(glm::length(pivot), 0.0f, 0.01f) << "the pivot stays on the anchor";
}

TEST_F(HingeJointTest, KickedFlipperStopsAtItsLimitsAndReturnsToRest) {
    struct Case {
        float kick;
        // The limit is the end of the range -5 to 20 on the side of the kick, so an uneven range
        // also shows whether the two ends are mixed up.
        float limit;
    } cases[] = {{30, 20}, {-30, -5}};
    float z = 0;
    for (const Case& c : cases) {
        HingeJoint* hinge = Flipper({0, 0, z});
        hinge->SetUseSpring(true);
        hinge->SetSpring({100, 4, 0});
        hinge->SetUseLimits(true);
        hinge->SetLimits({-5, 20});
        Step();
        hinge->GetComponent<Rigidbody>()->SetAngularVelocity({0, c.kick, 0});
        const float towardKick = c.kick > 0 ? 1.0f : -1.0f;
        float farthest = 0;  // the widest angle on the side the kick drove it to
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            // The sign turns both directions into a search for a maximum. With a kick of -30, a
            // farthest of 0 and an angle of -3 this is -1 * max(0, 3) = -3.
            farthest = towardKick * std::max(towardKick * farthest, towardKick * hinge->angle());
        }
        // Unlimited, this kick would swing it to about 30 degrees either way; a limit may overshoot by a step of motion.
        EXPECT_GT(towardKick * farthest, towardKick * c.limit - 1.0f) << c.kick << ": the kick drove it to the limit";
        // Together with the check above this leaves 19 to 25 degrees for the limit of 20, and -4
        // to -10 for the limit of -5.
        EXPECT_LT(towardKick * farthest, towardKick * c.limit + 5.0f) << c.kick << ": and no further";
        EXPECT_NEAR(hinge->angle(), 0, 1.5f) << c.kick;
        // The earlier flipper is still in the scene, so the next one is built well away from it.
        z += 10;
    }
}

TEST_F(HingeJointTest, AngleFollowsTheAxisDirectionAndTheMotorDrivesIt) {
    struct Case {
        float motorVelocity;
        float sign;
    } cases[] = {{90, 1}, {-90, -1}};
    float z = 0;
    for (const Case& c : cases) {
        HingeJoint* hinge = Flipper({0, 0, z});
        hinge->SetUseMotor(true);
        hinge->SetMotor({c.motorVelocity, 100});
        // At 90 degrees per second, half a second gives 45 degrees; the tolerance covers the time
        // the motor needs to get up to speed.
        StepSeconds(0.5f);
        EXPECT_NEAR(hinge->angle(), c.sign * 45, 5) << c.motorVelocity;
        EXPECT_NEAR(hinge->velocity(), c.motorVelocity, 5) << c.motorVelocity;
        // A positive angle about +y swings the tip from +x toward -z.
        const Vec3 tip = hinge->transform().TransformPoint({2, 0, 0}) - Vec3(0, 0, z);
        // The two signs cancel, so this is -2 * sin(angle): about -1.41 at 45 degrees and +1.41 at
        // -45.
        EXPECT_NEAR(tip.z, -c.sign * 2 * std::sin(glm::radians(hinge->angle()) * c.sign), 0.05f);
        z += 10;
    }
}

TEST_F(HingeJointTest, ConnectedBodyCarriesTheHinge) {
    GameObject* arm = Create("Arm");
    auto* armBody = arm->AddComponent<Rigidbody>();
    armBody->SetIsKinematic(true);
    arm->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    HingeJoint* hinge = Flipper({0, 0, 0});
    hinge->SetConnectedBody(armBody);
    hinge->SetUseSpring(true);
    hinge->SetSpring({200, 20, 0});
    Step();
    for (int frame = 0; frame < 60; ++frame) {
        // The arm is kinematic and moves only by these writes, 0.02 per step. It ends at 59 * 0.02
        // = 1.18, and the free flipper can get there only through the joint.
        arm->transform().SetPosition({0, frame * 0.02f, 0});
        Step();
    }
    EXPECT_NEAR(hinge->transform().position().y, 59 * 0.02f, 0.05f) << "the flipper rode up with the arm";
    EXPECT_NEAR(hinge->angle(), 0, 2);
}

TEST_F(HingeJointTest, HingeWithoutABodyWarnsOnce) {
    // Has to exist before the joint takes its first steps, so that the warning is caught. Three
    // steps without a body must still give a single message.
    LogCapture log;
    GameObject* g = Create("Lonely");
    g->AddComponent<HingeJoint>();
    Step(3);
    EXPECT_EQ(log.Count("HingeJoint on 'Lonely' needs an enabled Rigidbody"), 1u);
}

TEST_F(HingeJointTest, APressedFlipperLaunchesTheBallRestingOnIt) {
    HingeJoint* hinge = Flipper();
    hinge->SetAxis({0, 0, 1});  // the tip at +x rises when the angle grows
    hinge->SetUseSpring(true);
    hinge->SetSpring({2000, 20, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-10, 40});
    // The flipper's top is at 0.1, half its thickness, so a ball of radius 0.25 lies on it at y =
    // 0.35.
    GameObject* ball = Ball("Ball", {1.5f, 0.35f, 0}, 0.25f);
    auto* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetMass(0.1f);
    ballBody->SetConstraints(RigidbodyConstraints::FreezePositionX);  // keeps it from rolling off meanwhile
    StepSeconds(1.0f);
    ASSERT_NEAR(ball->transform().position().y, 0.35f, 0.05f) << "the ball lies on the flipper at rest";
    EXPECT_NEAR(hinge->angle(), 0, 2) << "the spring holds the ball's weight";
    hinge->SetSpring({2000, 20, 40});
    float fastest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // Keeps the peak, because the ball slows down again under gravity once it has left the
        // flipper and its last speed would say little.
        fastest = std::max(fastest, ballBody->velocity().y);
    }
    EXPECT_GT(fastest, 3.0f) << "the flipper flung the ball up";
    EXPECT_NEAR(hinge->angle(), 40, 5);
}

TEST_F(HingeJointTest, AFastBallDoesNotPassThroughAFlipper) {
    // At 80, a step of 0.02 s would carry the ball 1.6, eight times the flipper's thickness, so
    // checking for overlap only at the end of each step could miss the hit.
    const float speeds[] = {20, 80};
    float z = 0;
    for (float speed : speeds) {
        HingeJoint* hinge = Flipper({0, 0, z});
        hinge->SetAxis({0, 0, 1});
        hinge->SetUseSpring(true);
        hinge->SetSpring({2000, 20, 0});
        hinge->SetUseLimits(true);
        hinge->SetLimits({-30, 30});
        GameObject* ball = Ball("Ball", {1.5f, 3, z}, 0.1f);
        ball->GetComponent<Rigidbody>()->SetMass(0.1f);
        ball->GetComponent<Rigidbody>()->SetVelocity({0, -speed, 0});
        // Starts above the ball's own height of 3, so the first step already replaces it.
        float lowest = 10;
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            lowest = std::min(lowest, ball->transform().position().y);
        }
        // The flipper's top dips to about -0.8 at its lower limit under the tip; the ball must stay above it.
        EXPECT_GT(lowest, -1.0f) << speed;
        z += 10;
    }
}

}  // namespace
}  // namespace zk::testing
