/*
 * Runs particle systems, gradients and trails through engine steps and checks counts, positions
 * and colours without looking at pixels. The particle fixture builds a quiet system that emits
 * nothing by itself, each test switches on what it needs, and time then moves through Step and
 * StepSeconds. Expected counts depend on lifetimes long enough that nothing dies early, and on
 * waits set a little past the moment under test. Trails are driven the same way, by moving their
 * object and stepping.
 */
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

#include <utility>
#include <vector>

namespace zk {
namespace {

// Holds the system under test in ps, which the tests change directly after MakeSystem has set it.
class Particles : public testing::EngineTest {
protected:
    // Builds a system on a new object and points ps at it. A test may call it again for a fresh
    // system; the earlier object is left in the scene and ps no longer refers to it.
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        GameObject* o = Create("Particles");
        // Settings are read when the system wakes, so they are given before activation.
        o->SetActive(false);
        ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        // With no steady emission and no speed, particles come from bursts or Emit alone and stay
        // where they were born unless a test says otherwise.
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 0.0f;
        o->SetActive(true);
        return ps;
    }
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, BurstsGivenOutOfOrderFireInTimeOrderOnEveryReplay) {
    MakeSystem();
    ps->loop = false;
    ps->startLifetime = 10.0f;
    // Pairs of time and count, with the later burst first. Five particles must still appear at the
    // start and three more at half a second.
    ps->bursts = {{0.5f, 3}, {0.0f, 5}};
    for (int replay = 0; replay < 2; ++replay) {
        // Clearing as well as stopping matters here: five particles left from the first round
        // would be counted in the second.
        ps->Stop(true);
        ps->Play();
        Step();
        EXPECT_EQ(ps->particleCount(), 5) << "replay " << replay;
        // Carries the clock past 0.5 with some margin, so the count becomes 5 + 3; the lifetime of
        // 10 keeps the first five alive.
        StepSeconds(0.55f);
        EXPECT_EQ(ps->particleCount(), 8) << "replay " << replay;
    }
}

TEST_F(Particles, BurstsFireAtTheirTimeOncePerCycle) {
    MakeSystem();
    ps->duration = 1.0f;
    ps->loop = true;
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 5}, {0.5f, 3}};
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 5);
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 8);
    // The clock has now passed 1.0 but not 1.5: the burst at 0 has fired again, 8 + 5 = 13, and
    // the one at 0.5 has not.
    StepSeconds(0.55f);
    EXPECT_EQ(ps->particleCount(), 13) << "the next cycle fires its first burst again";
}

TEST_F(Particles, EmitWorksWhileStoppedAndRespectsTheLimit) {
    MakeSystem();
    ps->maxParticles = 10;
    EXPECT_FALSE(ps->isPlaying());
    // Asks for 25 with room for 10; the surplus is dropped and not held back for later.
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, RateOverTimeEmitsAboutThatManyPerSecond) {
    MakeSystem();
    ps->rateOverTime = 30;
    ps->startLifetime = 5.0f;
    ps->Play();
    StepSeconds(1.0f);
    // One either way is allowed, because the last particle may fall just before or after the end
    // of the second. None has died yet at a lifetime of 5.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    MakeSystem();
    // Two values give a range from which lifetimes are drawn. At 0.1 seconds nobody has reached
    // 0.2, and at 0.45 everybody is past 0.4.
    ps->startLifetime = {0.2f, 0.4f};
    ps->Emit(20);
    StepSeconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    StepSeconds(0.35f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, AOneShotSystemStopsAfterItsDurationAndDiesWithItsParticles) {
    MakeSystem();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.3f;
    ps->Play();
    StepSeconds(0.6f);
    // Emission ended at 0.5, but particles born after 0.3 are still living, so the system counts
    // as alive. The last of them is gone by about 0.8, before the next check at 1.0.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    StepSeconds(0.4f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopWithClearRemovesLivingParticlesAndPlayRestarts) {
    MakeSystem();
    ps->rateOverTime = 100;
    ps->Play();
    StepSeconds(0.2f);
    // Stop without an argument ends emission and keeps the living particles, which the count below
    // relies on.
    ps->Stop();
    const int count = ps->particleCount();
    EXPECT_GT(count, 0);
    Step();
    EXPECT_LE(ps->particleCount(), count) << "a stopped system emits nothing new";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    StepSeconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(Particles, GravityPullsDownInWorldSpaceWhateverTheEmitterFaces) {
    MakeSystem();
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = SimulationSpace::Local;
    // With local simulation and the emitter turned over, gravity applied along the emitter's own
    // axes would push the particle up.
    ps->transform().SetEulerAngles({0, 0, 180});  // upside down
    ps->shape = EmitShape::Point;
    ps->Emit(1);
    const float y0 = ps->WorldPosition(ps->particles()[0]).y;
    StepSeconds(0.5f);
    // Free fall over half a second: 0.5 * 9.81 * 0.25 is about 1.23 downwards. The tolerance
    // leaves room for integration in steps.
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y - y0, -0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(Particles, LocalParticlesFollowTheEmitterAndWorldParticlesStayBehind) {
    struct Case {
        SimulationSpace space;
        float expectedX;
    };
    for (const Case& c : {Case{SimulationSpace::Local, 10.0f}, Case{SimulationSpace::World, 0.0f}}) {
        MakeSystem();
        ps->simulationSpace = c.space;
        ps->shape = EmitShape::Point;
        ps->Emit(1);
        // Moved after the particle was born. A local particle is carried along to x = 10, while a
        // world particle stays at 0.
        ps->transform().SetPosition({10, 0, 0});
        Step();
        EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, c.expectedX, 1e-4f);
    }
}

TEST_F(Particles, ShapesPlaceParticlesInsideThemAndConesShootAlongLocalUp) {
    Random::Seed(7);
    MakeSystem();
    ps->startSpeed = 1.0f;
    ps->shapeRadius = 2.0f;
    ps->shapeBoxSize = {1, 2, 3};
    ps->shapeAngleDeg = 20.0f;
    for (EmitShape shape : {EmitShape::Cone, EmitShape::Sphere, EmitShape::Box}) {
        // Particles of the previous shape would fail the bounds of the next one, so they are
        // removed first.
        ps->Clear();
        ps->shape = shape;
        ps->Emit(200);
        for (const auto& p : ps->particles()) {
            if (shape == EmitShape::Cone) {
                // Cone particles start on a flat disc of radius 2 at y = 0. Their direction may
                // lean at most 20 degrees from local up, so its y part is at least cos 20, about
                // 0.94.
                EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
                EXPECT_LE(glm::length(Vec2(p.position.x, p.position.z)), 2.0f + 1e-4f);
                EXPECT_GE(glm::normalize(p.velocity).y, std::cos(20.0f * Mathf::DEG2RAD) - 1e-4f);
            } else if (shape == EmitShape::Sphere) {
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
            } else {
                // The bounds are half of the box size {1, 2, 3}, as the box is centred on the
                // emitter.
                EXPECT_LE(std::fabs(p.position.x), 0.5f);
                EXPECT_LE(std::fabs(p.position.y), 1.0f);
                EXPECT_LE(std::fabs(p.position.z), 1.5f);
            }
        }
    }
}

TEST_F(Particles, SizeAndColourChangeOverTheLifetime) {
    MakeSystem();
    ps->startSize = 2.0f;
    ps->startColor = Color(1, 0.5f, 1, 1);
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->colorOverLifetime = Gradient::TwoColors(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    ps->Emit(1);
    // Half of the one-second lifetime set by MakeSystem. The size is 2 * 0.5 = 1, and each colour
    // channel is the start colour times the gradient, so alpha is 1 * 0.5 and green 0.5 * 1.
    StepSeconds(0.5f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 0.05f);
    const Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.a, 0.5f, 0.05f);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
}

TEST_F(Particles, ASeededSystemLeavesTheSharedGeneratorAloneAndRepeatsItsSequence) {
    // Builds a new system with the given seed, emits five particles, and returns them together
    // with whether the shared generator kept its state.
    const auto bornAt = [&](uint32_t seed) {
        MakeSystem();
        ps->randomSeed = seed;
        ps->shape = EmitShape::Sphere;
        ps->startSpeed = RandomRange(1.0f, 3.0f);
        Random::Seed(7);
        // A copy of the whole generator state; comparing it afterwards reveals even a single draw.
        const std::mt19937 shared = Random::engine();
        ps->Emit(5);
        std::vector<Vec3> out;
        // Position and velocity are added into one vector, so a difference in either would
        // normally show in the comparison.
        for (const ParticleSystem::Particle& p : ps->particles()) out.push_back(p.position + p.velocity);
        return std::make_pair(out, Random::engine() == shared);
    };
    const auto [first, firstLeftShared] = bornAt(42);
    const auto [again, againLeftShared] = bornAt(42);
    const auto [other, otherLeftShared] = bornAt(43);
    EXPECT_TRUE(firstLeftShared && againLeftShared && otherLeftShared) << "the game's draws do not move";
    EXPECT_EQ(first, again) << "one seed, one sequence";
    EXPECT_NE(first, other);
    // Seed 0 means no private sequence, so the same five particles must now move the shared
    // generator on.
    const auto [unseeded, unseededLeftShared] = bornAt(0);
    EXPECT_FALSE(unseededLeftShared) << "seed 0 draws from the game's generator";
}

TEST_F(Particles, ReplayStartsABurstAgainWhileItIsStillPlayingAndEmitBurstsFiresItNow) {
    MakeSystem();
    ps->loop = false;
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 4}};
    ps->Play();
    Step();
    ASSERT_EQ(ps->particleCount(), 4);
    ps->Play();
    Step();
    EXPECT_EQ(ps->particleCount(), 4) << "Play does not restart a system under way";
    ps->Replay();
    Step();
    EXPECT_EQ(ps->particleCount(), 8) << "Replay does, and keeps the living particles";
    ps->Stop();
    // No Step follows: the burst's four particles have to be there as soon as the call returns, on
    // top of the eight that Stop left alive.
    ps->EmitBursts();
    EXPECT_EQ(ps->particleCount(), 12) << "at once, stopped or not";
}

TEST(GradientTest, BlendsBetweenKeysAndClampsOutside) {
    // Keys are given out of order; the results at -1 and 2 show that they are sorted by time
    // before use.
    const Gradient g({{0.5f, Color(0, 0, 1, 1)}, {0.0f, Color(1, 0, 0, 1)}});
    EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
    EXPECT_EQ(g.Evaluate(2), Color(0, 0, 1, 1));
    // Time 0.25 lies halfway between the keys at 0 and 0.5, so both colours count half.
    const Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

class Trails : public testing::EngineTest {};

TEST_F(Trails, PointsFollowTheObjectAndExpireAfterTheirTime) {
    GameObject* o = Create("Comet");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->timeSec = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        // Each move of 0.5 is longer than the minimum distance of 0.1, so each step adds a point.
        o->transform().SetPosition({i * 0.5f, 0, 0});
        Step();
    }
    EXPECT_EQ(trail->points().size(), 10u);
    EXPECT_NEAR(trail->Age01(9), 0.0f, 1e-4f);
    // Index 0 is the oldest point and the highest index the newest, so age falls along the list.
    EXPECT_GT(trail->Age01(0), trail->Age01(9));
    // Standing still adds nothing; old points leave.
    StepSeconds(0.6f);
    // While emitting, the trail may keep one point at the object's place; with emitting off, that
    // one has to expire too.
    EXPECT_LE(trail->points().size(), 1u);
    trail->emitting = false;
    StepSeconds(0.6f);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(Trails, StartAndEndWidthsAndColoursBlendAlongTheTrail) {
    auto* trail = Create("Comet")->AddComponent<TrailRenderer>();
    trail->widthMultiplier = 2.0f;
    trail->widthCurve = AnimationCurve::Constant(0, 1, 0.5f);
    // Width is curve times multiplier, 0.5 * 2 = 1 at the start. Changing one end must keep the
    // other, so the middle becomes (1 + 0) / 2 = 0.5.
    trail->SetEndWidth(0.0f);
    EXPECT_FLOAT_EQ(trail->startWidth(), 1.0f) << "the start keeps its width, multiplier included";
    EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 0.5f);
    trail->SetStartWidth(3.0f);
    EXPECT_FLOAT_EQ(trail->startWidth(), 3.0f);
    EXPECT_FLOAT_EQ(trail->endWidth(), 0.0f);
    trail->SetStartColor(Color(1, 0, 0, 1));
    trail->SetEndColor(Color(0, 0, 1, 0));
    const Color mid = trail->colorGradient.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    EXPECT_EQ(trail->startColor(), Color(1, 0, 0, 1));
}

TEST_F(Trails, SmallMovesBelowTheMinimumDistanceAddNoPoints) {
    GameObject* o = Create("Comet");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 1.0f;
    for (int i = 0; i < 10; ++i) {
        // The whole path is 9 * 0.05 = 0.45 long, below the minimum of 1, so the first point
        // remains the only one.
        o->transform().SetPosition({i * 0.05f, 0, 0});
        Step();
    }
    EXPECT_EQ(trail->points().size(), 1u);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}

}  // namespace
}  // namespace zk
