/*
 * Places hazard blocks through PlaceBlock, advances the engine by counted frames and compares what
 * the blocks show with poses and times worked out beforehand. Parameters are set on an inactive
 * template, and a block normally takes them in Setup while it is inactive itself; some tests
 * repeat that order on a block that has already run, to check its reuse. A Step without a frame
 * time lasts a sixtieth of a second, so 60 of them make one second. Blocks that react to the hero
 * are tested in SideLiftTest, which adds physics and a hero kept out of reach until needed.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "run/BlockLook.h"
#include "run/BumperBlock.h"
#include "run/ElectricGate.h"
#include "run/Fan.h"
#include "run/Lines.h"
#include "run/Mole.h"
#include "run/SideLift.h"
#include "run/SpinningBlock.h"
#include "run/SpinningElectricGate.h"
#include "run/Thwomp.h"
#include "tests/run/BlockTestSupport.h"
#include "tests/support/EngineTest.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

using testing::PlaceBlock;

// Adds nothing to EngineTest, but gives these tests a suite name of their own and SideLiftTest a
// base to extend.
class HazardTest : public testing::EngineTest {};

// The turn leading from a to b, in degrees, about whatever axis it has. Normalising removes
// rounding drift, since glm::angle expects a unit quaternion. Equal poses give about 0, so callers
// compare against a small tolerance.
float AngleBetween(const Quat& a, const Quat& b) { return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b))); }

// One kind of spinning block: the local axis it turns about, and whether the block's own object
// carries the "Obstacle" tag, which the Spinner's does not.
struct SpinCase {
    const char* kind;
    Vec3 axis;
    bool tagsItself;
};

// The rate is in degrees per frame, not per second. Five long frames and five short ones must add
// up to the same turn as any ten frames: 10 * 3 = 30 degrees.
TEST_F(HazardTest, SpinningBlocksTurnByTheirRateEveryFrameWhateverTheFrameTime) {
    for (const SpinCase& c :
         {SpinCase{"Wall", {1, 0, 0}, true}, SpinCase{"Field", {0, 1, 0}, true}, SpinCase{"Spinner", {0, 0, 1}, false}}) {
        SCOPED_TRACE(c.kind);
        auto* block = PlaceBlock<SpinningBlock>(c.kind, [](SpinningBlock& t) { t.spinRate = 3.0f; });
        ASSERT_NE(block, nullptr);
        EXPECT_FLOAT_EQ(block->spinRate, 3.0f);
        // The pose is taken before the first frame, so that a model with a rotation of its own is
        // measured from there.
        const Quat start = block->transform().localRotation();
        Step(5, 1.0f / 30.0f);
        Step(5, 1.0f / 120.0f);
        // Multiplying on the right turns the block about its own axis instead of its parent's.
        const Quat expected = start * glm::angleAxis(glm::radians(30.0f), c.axis);
        EXPECT_LT(AngleBetween(block->transform().localRotation(), expected), 0.05f);
        EXPECT_EQ(block->CompareTag("Obstacle"), c.tagsItself);
    }
}

// The blade's z angle as seen from the fan, so the fan's own rotation drops out. An angle just
// under a full turn is brought down to about zero: 359.995 becomes -0.005, which lets the first
// blade compare with 0 despite rounding.
float BladeAngle(const Fan& fan, const GameObject& blade) {
    const Quat relative = glm::inverse(fan.transform().rotation()) * blade.transform().rotation();
    float z = EulerFromQuat(relative).z;
    if (z > 359.99f) z -= 360.0f;
    return z;
}

// Covers both the spacing of the blades and the reuse of blade objects when one fan is set up
// again with another count.
TEST_F(HazardTest, FanSpacesItsBladesByWholeDegreeSteps) {
    struct Case {
        int bladeCount;
        std::vector<float> angles;
    };
    // Each angle is i * 360 / count with the fraction dropped after multiplying. For seven blades
    // the third step gives 154.28, so 154; adding up rounded steps of 51 would give 153. The order
    // of the counts matters too: it grows to seven, then shrinks.
    const std::vector<Case> cases = {
        {1, {0}}, {3, {0, 120, 240}}, {7, {0, 51, 102, 154, 205, 257, 308}}, {4, {0, 90, 180, 270}}, {2, {0, 180}}};
    Fan* fan = nullptr;
    GameObject* templateObject = Instantiate([](GameObject&) {}, "Fan template");
    templateObject->SetActive(false);
    auto* source = dynamic_cast<Fan*>(BlockRegistry::Find("Fan")->addComponent(*templateObject));
    source->useCurveForRate = false;
    fan = PlaceBlock<Fan>("Fan");
    ASSERT_NE(fan, nullptr);
    // A turned fan and a blade set already spun: blades are spaced from the fan itself.
    fan->transform().SetLocalEulerAngles(Vec3(0, 0, 30));
    Step(7);
    // One reused fan goes through every count, growing and shrinking its blade list.
    size_t most = 0;
    for (const Case& c : cases) {
        // Blades are kept once made, so the expected number of children is the highest count so
        // far: 1, 3, 7, 7, 7 for counts of 1, 3, 7, 4, 2. The blade list itself holds just the
        // blades in use.
        most = std::max(most, c.angles.size());
        SCOPED_TRACE(c.bladeCount);
        source->bladeCount = c.bladeCount;
        fan->Setup(*source);
        ASSERT_EQ(fan->bladeList->size(), c.angles.size());
        // Read before the next Step, because from then on the blade set turns and its angles move
        // away from the plain spacing.
        for (size_t i = 0; i < c.angles.size(); ++i)
            EXPECT_NEAR(BladeAngle(*fan, *(*fan->bladeList)[i]), c.angles[i], 0.01f) << "blade " << i;
        Step();
        size_t shown = 0;
        // Looks at the children of the parent, not at bladeList, since the blades taken off are no
        // longer in the list but still hang here.
        for (size_t i = 0; i < fan->bladesParent->childCount(); ++i)
            shown += fan->bladesParent->GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.angles.size()) << "blades taken off are hidden";
        EXPECT_EQ(fan->bladesParent->childCount(), most) << "and kept for the next fan with more blades";
    }
}

// Prepare has to make room for a coming template, so that the later Setup copies into existing
// storage. The test proves it by comparing addresses before and after: a vector that had to grow
// would have moved its elements.
TEST_F(HazardTest, APreparedFanTakesOnATemplateWithoutGrowingItsCurveOrItsBladeLists) {
    // The fan starts with a curve of two keys, fewer than the five it takes on later.
    Fan* fan = PlaceBlock<Fan>("Fan", [](Fan& t) { t.spinMovement = AnimationCurve::Linear(0, 0, 1, 1); });
    ASSERT_NE(fan, nullptr);
    GameObject* templateObject = Instantiate([](GameObject&) {}, "Fan template");
    templateObject->SetActive(false);
    auto* source = dynamic_cast<Fan*>(BlockRegistry::Find("Fan")->addComponent(*templateObject));
    source->bladeCount = 5;
    source->spinMovement = AnimationCurve::Smooth({{0, 0}, {1, 4}, {2, 1}, {3, 6}, {4, 2}});
    fan->Prepare(*source);
    // Taking a template on happens mid-climb: the storage it lands in must already be there.
    const Keyframe* curveKeys = fan->spinMovement.keys().data();
    // Both addresses are taken between Prepare and Setup. Taken any earlier, they could rightly
    // change, as Prepare is the step that may allocate.
    const GameObject* const* blades = fan->bladeList->data();
    fan->Setup(*source);
    EXPECT_EQ(fan->spinMovement.keys().size(), 5u);
    EXPECT_EQ(fan->spinMovement.keys().data(), curveKeys) << "the curve's keys were copied into new storage";
    EXPECT_EQ(fan->bladeList->size(), 5u);
    EXPECT_EQ(fan->bladeList->data(), blades) << "the blade list grew";
}

// The curve rises by 10 for each second, so the expected rate is ten times the time at which it
// was read.
TEST_F(HazardTest, FanRateFollowsItsCurveAndAReusedFanContinuesIt) {
    auto configure = [](Fan& t) {
        t.useCurveForRate = true;
        t.spinMovement = AnimationCurve::Linear(0, 0, 10, 100);
    };
    Fan* fan = PlaceBlock<Fan>("Fan", configure);
    ASSERT_NE(fan, nullptr);
    Step(60);
    EXPECT_NEAR(fan->time, 1.0f, 1e-3f);
    // The curve is read before the frame's time is added. The 60th frame therefore sees 59/60 of a
    // second and gives 9.83, although the time already stands at 1.
    EXPECT_NEAR(fan->spinRate, 10.0f * 59.0f / 60.0f, 1e-2f);

    GameObject* templateObject = Instantiate([](GameObject&) {}, "Fan template");
    templateObject->SetActive(false);
    auto* source = dynamic_cast<Fan*>(BlockRegistry::Find("Fan")->addComponent(*templateObject));
    configure(*source);
    // The same order as in PlaceBlock: asleep, Setup, awake.
    fan->gameObject().SetActive(false);
    fan->Setup(*source);
    fan->gameObject().SetActive(true);
    Step(60);
    // Setup leaves the running time alone. The second 60 frames carry on from 1 to 2 seconds, and
    // the rate reaches 19.83 instead of starting over at the foot of the curve.
    EXPECT_NEAR(fan->time, 2.0f, 1e-3f);
    EXPECT_NEAR(fan->spinRate, 10.0f * (2.0f - 1.0f / 60.0f), 1e-2f);
}

// Ten frames at 4 degrees make 40, whatever their length. The turn is on bladesParent, not on the
// fan's own transform.
TEST_F(HazardTest, FanWithAFixedRateTurnsItsBladeSetAboutZ) {
    Fan* fan = PlaceBlock<Fan>("Fan", [](Fan& t) {
        t.useCurveForRate = false;
        t.spinRate = 4.0f;
    });
    ASSERT_NE(fan, nullptr);
    Step(10, 0.05f);
    EXPECT_FLOAT_EQ(fan->spinRate, 4.0f);
    EXPECT_LT(AngleBetween(fan->bladesParent->localRotation(), glm::angleAxis(glm::radians(40.0f), Vec3(0, 0, 1))), 0.05f);
}

// Follows the right half through one cycle and checks in each frame that the left half mirrors it.
TEST_F(HazardTest, ThwompWaitsItsOffsetThenOpensPausesAndSlamsShut) {
    Thwomp* thwomp = PlaceBlock<Thwomp>("Thwomp", [](Thwomp& t) {
        t.offset = 1.0f;
        t.speed = 2.4f;
    });
    ASSERT_NE(thwomp, nullptr);
    auto rightX = [&] { return thwomp->rightThwomp->transform().localPosition().x; };
    EXPECT_FLOAT_EQ(rightX(), thwomp->closePositionX);
    EXPECT_TRUE(thwomp->CompareTag("Obstacle"));

    // The offset of one second is 60 frames, so 59 frames must show no movement and 61 must show
    // some.
    Step(59);
    EXPECT_FLOAT_EQ(rightX(), thwomp->closePositionX) << "moved before its offset";
    Step(2);
    EXPECT_GT(rightX(), thwomp->closePositionX);

    std::vector<float> xs;
    // These 2.5 seconds have to hold the opening, the pause and the closing, as the checks below
    // look for all three in the samples.
    for (int i = 0; i < 150; ++i) {
        Step();
        xs.push_back(rightX());
        EXPECT_FLOAT_EQ(thwomp->leftThwomp->transform().localPosition().x, -xs.back());
    }
    const float top = *std::max_element(xs.begin(), xs.end());
    EXPECT_GT(top, thwomp->openPositionX);
    // The half may pass its open position, but by no more than it travels in one frame: 2.4 / 60 =
    // 0.04.
    EXPECT_LE(top, thwomp->openPositionX + 2.4f / 60.0f + 1e-4f);
    const auto first = std::find(xs.begin(), xs.end(), top);
    // Counts the samples in a row that equal the highest one. Exact comparison works because a
    // resting half keeps its position unchanged. About 16 frames is a pause of roughly a quarter
    // second; a half that never left would give a count far above the limit.
    const auto held = std::find_if(first, xs.end(), [&](float x) { return x != top; }) - first;
    EXPECT_GE(held, 15) << "pause at the open end";
    EXPECT_LE(held, 17);
    // Closing also runs past its end position, so the lowest sample lies below closePositionX and
    // not on it.
    EXPECT_LT(*std::min_element(xs.begin(), xs.end()), thwomp->closePositionX) << "never slammed shut";
}

// Bar i starts at 0.25 * i seconds and takes one second from -2 to 2. The bars thus land at 1,
// 1.25 and 1.5 seconds, and the way back begins at the last of these.
TEST_F(HazardTest, LinesRippleBarByBarAndTheNextPassStartsAsTheLastLands) {
    Lines* lines = PlaceBlock<Lines>("Lines", [](Lines& t) {
        t.maxChildPosX = 2.0f;
        t.moveDuration = 1.0f;
        t.delayDuration = 0.25f;
    });
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->childLines.size(), 3u);
    auto x = [&](int i) { return lines->childLines[static_cast<size_t>(i)]->localPosition().x; };
    // At 0.1 seconds the first bar alone is moving; twelve frames later, at 0.3, the second has
    // joined it and the third still waits for 0.5.
    Step(6);
    EXPECT_GT(x(0), -2.0f);
    EXPECT_FLOAT_EQ(x(1), -2.0f);
    Step(12);
    EXPECT_GT(x(1), -2.0f);
    EXPECT_FLOAT_EQ(x(2), -2.0f);
    // The last bar starts at 0.5 s and lands at 1.5 s, when the first heads back.
    StepSeconds(1.45f - 18.0f / 60.0f);
    // At 1.45 seconds the first two bars have landed and stay put, because the return waits for
    // the third.
    EXPECT_FLOAT_EQ(x(0), 2.0f);
    EXPECT_FLOAT_EQ(x(1), 2.0f);
    StepSeconds(0.15f);
    EXPECT_LT(x(0), 2.0f);
    EXPECT_FLOAT_EQ(x(2), 2.0f);
}

// With no waiting time the moves follow each other directly, so the time between flips is the
// length of one move plus the frames lost in starting the next.
TEST_F(HazardTest, MoleStartsInItsStateAndWithNoWaitFlipsAsEachMoveEnds) {
    for (bool raised : {false, true}) {
        Mole* mole = PlaceBlock<Mole>("Mole", [&](Mole& t) {
            t.startRaised = raised;
            t.changeFrequency = 0;
        });
        ASSERT_NE(mole, nullptr);
        EXPECT_EQ(mole->isRaised, raised);
        // The constants read the other way round from the flag: a raised mole stands at
        // MOLE_DOWN_POS and a lowered one at MOLE_UP_POS.
        EXPECT_FLOAT_EQ(mole->mole->transform().localPosition().z, raised ? Mole::MOLE_DOWN_POS : Mole::MOLE_UP_POS);
        EXPECT_EQ(IsLookLit(*mole->mole), raised) << "a lowered mole is shown harmless";
        std::vector<double> flips;
        bool last = mole->isRaised;
        for (int i = 0; i < 72; ++i) {
            Step();
            if (mole->isRaised != last) {
                flips.push_back(Time::time());
                last = mole->isRaised;
                // The flag changes when the move is over, not when it begins, so in the frame of
                // the flip the mole is already at its new position.
                EXPECT_FLOAT_EQ(mole->mole->transform().localPosition().z, last ? Mole::MOLE_DOWN_POS : Mole::MOLE_UP_POS);
            }
        }
        ASSERT_GE(flips.size(), 6u);
        for (size_t i = 1; i < flips.size(); ++i) {
            // A move takes 0.15 seconds, or 9 frames, and up to two more may pass before the next
            // flip. Even at 11 frames each, 72 frames have room for six flips.
            EXPECT_GE(flips[i] - flips[i - 1], 0.15 - 1e-6);
            EXPECT_LE(flips[i] - flips[i - 1], 0.15 + 2.0 / 60.0 + 1e-6);
        }
        // The object is destroyed and a frame is run, so the first mole is out of the way before
        // the second is placed.
        GameObject::Destroy(&mole->gameObject());
        Step();
    }
}

TEST_F(HazardTest, MoleWaitsItsChangeFrequencyInEachState) {
    Mole* mole = PlaceBlock<Mole>("Mole", [](Mole& t) { t.changeFrequency = 0.5f; });
    ASSERT_NE(mole, nullptr);
    // The wait of 0.5 seconds is 30 frames: still at rest after 29, moving after 31.
    Step(29);
    EXPECT_FALSE(mole->isAnimating);
    Step(2);
    EXPECT_TRUE(mole->isAnimating);
    // Frame 41, at 0.68 seconds, lies after the end of the move at about 0.65 and well inside the
    // next wait.
    Step(10);
    EXPECT_TRUE(mole->isRaised);
    EXPECT_FALSE(mole->isAnimating);
}

// The number of rings whose parts are all lit. A ring with one dark part does not count, and
// neither does a ring without parts.
int LitRings(ElectricGate& gate) {
    int lit = 0;
    for (const RingSet& ring : gate.ringParts) {
        bool all = !ring.parts.empty();
        for (GameObject* part : ring.parts) all = all && IsLookLit(*part);
        lit += all ? 1 : 0;
    }
    return lit;
}

// Records each change of the gate over seven seconds and compares the whole list with a computed
// timetable, so an extra flicker fails the test as surely as a missing step.
TEST_F(HazardTest, ElectricGateCountsDownItsRingsWhileOffAndTheLastLightsWithTheCurrent) {
    for (const char* kind : {"ElectricGate", "SpinningElectricGate"}) {
        SCOPED_TRACE(kind);
        // The spinning kind is placed through the base type as well: its component is found as an
        // ElectricGate, so both kinds share one set of checks.
        ElectricGate* gate = PlaceBlock<ElectricGate>(kind, [](ElectricGate& t) {
            t.onTime = 1.0f;
            t.offTime = 2.0f;
            t.startTime = 0.5f;
        });
        ASSERT_NE(gate, nullptr);
        ASSERT_EQ(gate->ringParts.size(), std::string(kind) == "ElectricGate" ? 4u : 3u);
        const int rings = static_cast<int>(gate->ringParts.size());
        ASSERT_NE(gate->electricCurrent, nullptr);
        EXPECT_TRUE(gate->electricCurrent->CompareTag("Obstacle"));
        EXPECT_FLOAT_EQ(gate->totalTime, 3.0f);

        const double placed = Time::time();
        // (seconds since placement, rings lit, current on) at every change.
        struct Change {
            double at;
            int lit;
            bool on;
        };
        // The first entry is taken before any frame has run and holds the state in which the gate
        // wakes.
        std::vector<Change> changes{{0, LitRings(*gate), gate->electricCurrent->activeSelf()}};
        for (int frame = 0; frame < 60 * 7; ++frame) {
            Step();
            const Change now{Time::time() - placed, LitRings(*gate), gate->electricCurrent->activeSelf()};
            // Rings and current that switch in the same frame make a single entry. That is how the
            // list proves that the last ring lights together with the current.
            if (now.lit != changes.back().lit || now.on != changes.back().on) changes.push_back(now);
        }
        // Off and dark until the start time, on with every ring lit for onTime, then the countdown.
        std::vector<Change> expected{{0, 0, false}, {0.5, rings, true}, {1.5, 0, false}};
        // The off time is shared out evenly among the rings. Four rings light every 0.5 seconds,
        // at 2, 2.5 and 3, and the fourth at 3.5 with the current.
        const double ringStep = 2.0 / rings;
        // Stops one short of the ring count, as the last ring belongs to the entry that switches
        // the current on.
        for (int i = 1; i < rings; ++i) expected.push_back({1.5 + ringStep * i, i, false});
        expected.push_back({3.5, rings, true});
        expected.push_back({4.5, 0, false});
        for (int i = 1; i < rings; ++i) expected.push_back({4.5 + ringStep * i, i, false});
        expected.push_back({6.5, rings, true});
        ASSERT_EQ(changes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(changes[i].at, expected[i].at, 1.0 / 60.0 + 1e-6);
            EXPECT_EQ(changes[i].lit, expected[i].lit);
            EXPECT_EQ(changes[i].on, expected[i].on);
        }
        GameObject::Destroy(&gate->gameObject());
        Step();
    }
}

// Twenty frames at -1.5 degrees make -30, so the sign of the rate sets the direction and the long
// frame time plays no part.
TEST_F(HazardTest, SpinningElectricGateTurnsAboutZByItsRateEveryFrame) {
    auto* gate = PlaceBlock<SpinningElectricGate>("SpinningElectricGate", [](SpinningElectricGate& t) { t.spinRate = -1.5f; });
    ASSERT_NE(gate, nullptr);
    EXPECT_FLOAT_EQ(gate->spinRate, -1.5f);
    Step(20, 0.1f);
    EXPECT_LT(AngleBetween(gate->transform().localRotation(), glm::angleAxis(glm::radians(-30.0f), Vec3(0, 0, 1))), 0.05f);
}

// Adds a physics system and a kinematic hero that tests move by setting its position. Gravity is
// off, so it stays where it is put.
class SideLiftTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        engine().AddSystem(std::make_unique<PhysicsSystem>());
        hero = Create("Hero");
        hero->SetTag("Player");
        auto* body = hero->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        hero->AddComponent<SphereCollider>()->SetRadius(0.3f);
        // Far below the blocks, which stand at height 5, so that nothing reacts before a test
        // brings the hero near.
        hero->transform().SetPosition(Vec3(0, -20, 0));
    }
    /// A dynamic hero flying up into whatever stands at (0, 5).
    GameObject* FlyHeroUp() {
        // This hero has a dynamic body, so it makes real contact with the block. It covers 1.5
        // units in a quarter second and reaches a block at height 5 within the 30 frames the
        // callers allow. The caller destroys it to end the contact.
        GameObject* ball = Create("Flying Hero");
        ball->SetTag("Player");
        ball->transform().SetPosition(Vec3(0, 3.5f, 0));
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
        body->SetVelocity(Vec3(0, 6, 0));
        return ball;
    }
    GameObject* hero = nullptr;
};

TEST_F(SideLiftTest, HeroNearbyStartsTheSlideAndASecondEntryRestartsItFromWhereItIs) {
    SideLift* lift = PlaceBlock<SideLift>(
        "SideLift",
        [](SideLift& t) {
            t.startPosX = 0;
            t.startPosY = 5.0f;
            t.limitPosX = -2.0f;
            t.limitPosY = 5.0f;
            t.moveDuration = 1.0f;
        },
        Vec3(0, 5, 0));
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->CompareTag("Obstacle"));
    Step(3);
    EXPECT_FLOAT_EQ(lift->transform().localPosition().x, 0.0f);

    hero->transform().SetPosition(Vec3(0, 3.5f, 0));
    // Half the duration plus one frame for the hero's arrival to be noticed.
    Step(31);
    const float halfway = lift->transform().localPosition().x;
    // With limitPosX at -2 the lift travels towards x = 2, so halfway is at 1.
    EXPECT_NEAR(halfway, 1.0f, 0.1f);

    hero->transform().SetPosition(Vec3(0, -20, 0));
    // Physics has to see the hero gone before its return can count as a second entry. The lift
    // keeps sliding meanwhile.
    Step(2);
    hero->transform().SetPosition(Vec3(0, 3.5f, 0));
    Step(2);
    const float restart = lift->transform().localPosition().x;
    Step(30);
    // A fresh one-second move from about 1.1 towards 2 is about half done.
    EXPECT_NEAR(lift->transform().localPosition().x, restart + (2.0f - restart) * 0.5f, 0.1f);
    // Without a restart the slide would be over by now: 65 frames have passed since the first
    // entry, and it takes 60.
    EXPECT_LT(lift->transform().localPosition().x, 1.9f);

    lift->gameObject().SetActive(false);
    // The lift serves as its own template here. Setup must put it back at its start position and
    // drop the move still under way, or the old slide would carry on in the reused block.
    lift->Setup(*lift);
    EXPECT_FLOAT_EQ(lift->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(lift->transform().localPosition().y, 5.0f);
    EXPECT_FALSE(Tween::IsTweening(lift->gameObject()));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST_F(SideLiftTest, ABumperSwellsWhileTheHeroTouchesItAndSettlesBack) {
    BumperBlock* bumper = PlaceBlock<BumperBlock>("BumperBlock", {}, Vec3(0, 5, 0));
    ASSERT_NE(bumper, nullptr);
    EXPECT_TRUE(bumper->CompareTag("Obstacle"));
    ASSERT_NE(bumper->particles, nullptr);
    EXPECT_EQ(bumper->startScale, Vec3(1));
    Step();

    // A dynamic hero flying into the bumper from below, then pulled away.
    GameObject* ball = FlyHeroUp();
    float largest = 1.0f;
    // The size is sampled in each frame and the largest kept, since the moment of the hit and the
    // peak are not known exactly.
    for (int i = 0; i < 30; ++i) {
        Step();
        largest = std::max(largest, bumper->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 2.0f, 0.05f) << "swells to twice its size on the hit";
    // Removing the ball is what ends the contact if it is still touching.
    GameObject::Destroy(ball);
    StepSeconds(0.3f);
    EXPECT_NEAR(bumper->transform().localScale().x, 1.0f, 1e-3f) << "back to its size when the contact ends";

    // Reused with a template of another size, it rests at that size.
    bumper->gameObject().SetActive(false);
    // The size is changed while the bumper sleeps and before Setup, so that the new scale is the
    // one taken as its resting size.
    bumper->transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
    bumper->Setup(*bumper);
    bumper->gameObject().SetActive(true);
    EXPECT_EQ(bumper->startScale, Vec3(1.5f, 1.5f, 1));
}

TEST_F(SideLiftTest, ABumperBurstsItsSparksOnTheHitAndAgainAsTheContactEnds) {
    BumperBlock* bumper = PlaceBlock<BumperBlock>("BumperBlock", {}, Vec3(0, 5, 0));
    ASSERT_NE(bumper, nullptr);
    ASSERT_NE(bumper->particles, nullptr);
    auto* sparks = bumper->particles->GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_FALSE(sparks->bursts.empty());
    const uint64_t perBurst = static_cast<uint64_t>(sparks->bursts.front().count);
    Step(3);
    EXPECT_EQ(sparks->particleCount(), 0) << "quiet until hit";

    // The counter is shared by all particle systems and keeps running, so the test works with the
    // difference from here. No other system may emit meanwhile.
    const uint64_t before = ParticleSystem::emittedCount();
    GameObject* ball = FlyHeroUp();
    bool hit = false;
    // Stops at the first frame that shows particles, before the end of the contact can add the
    // second burst.
    for (int i = 0; i < 30 && !hit; ++i) {
        Step();
        hit = sparks->particleCount() > 0;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(ParticleSystem::emittedCount() - before, perBurst) << "one burst on the hit";
    for (const ParticleSystem::Particle& p : sparks->particles())
        EXPECT_LT(glm::length(sparks->WorldPosition(p) - bumper->transform().position()), 1.5f) << "about the bumper";
    GameObject::Destroy(ball);
    StepSeconds(0.5f);
    // Counts what was emitted, not what is alive, because sparks of the first burst may have died
    // by now.
    EXPECT_EQ(ParticleSystem::emittedCount() - before, 2 * perBurst) << "and one more as the contact ends";
}

}  // namespace
}  // namespace zk
