/*
 * Runs the hero of the loaded scene and checks how beats, dashes, deaths and revivals reach its
 * animator, materials and particles. The tests send beats through the static event of
 * RhythmManager, whose own clock is switched off, and PlayerAnimation answers by setting an index
 * and a wait flag on the animator. While that flag is set, further beats are ignored, so a test
 * has to play an idle animation out before the next beat can count. Index and flag change at once,
 * whereas state changes by transition need some frames.
 */
#include "customisation/CharacterRig.h"
#include "customisation/PlayerAnimation.h"
#include "platform/Systems.h"
#include "platform/animation/Animator.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "run/Player.h"
#include "run/RhythmManager.h"
#include "run/RunScenes.h"
#include "run/StartScreen.h"
#include "tests/run/RunSceneSupport.h"

namespace zk {
namespace {

/// The hero of the real scene "Main", wearing the current character's model and its authored animator.
class HeroAnimationTest : public testing::RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so it has to be
        // checked here before the scene's objects are used.
        if (HasFatalFailure()) return;
        player = Player::instance;
        ASSERT_NE(player, nullptr);
        animation = player->PlayerAnimation();
        ASSERT_NE(animation, nullptr);
        rig = player->CharacterRig();
        animator = rig->animator;
        ASSERT_NE(animator, nullptr);
        // The scene's own beat clock stays out of the way: the tests send the beats.
        RhythmManager::instance->SetEnabled(false);
    }
    // Invokes the listeners directly, so the effect of a beat can be checked without running a
    // frame.
    static void Beat(BeatType type) { RhythmManager::OnBeatTick.Invoke(BeatEventArgs{type, 0}); }
    /// Frames until the idle animation under way has been left.
    void PlayOutIdleAnimation() {
        // The limit of 600 frames turns an animation that does not end into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 600 && animator->GetBool(PlayerAnimation::PLAYER_ANIM_WAIT); ++i) Step();
        ASSERT_FALSE(animator->GetBool(PlayerAnimation::PLAYER_ANIM_WAIT));
    }
    // True when each renderer of the model wears the death material. One that differs is enough
    // for false, and so is a model without renderers.
    bool WearsDeathMaterial() const {
        for (Renderer* r : rig->meshRenderer)
            if (r->sharedMaterial() != rig->deathMat) return false;
        return !rig->meshRenderer.empty();
    }

    Player* player = nullptr;
    PlayerAnimation* animation = nullptr;
    CharacterRig* rig = nullptr;
    Animator* animator = nullptr;
};

TEST_F(HeroAnimationTest, ThreeIdleAnimationsRunInTurnOneStepPerAcceptedBeat) {
    ASSERT_EQ(animation->numIdleAnims, 3);
    // Starts on the last index, so that the first beat has to wrap round to 0.
    animation->SetIdleAnimIndex(2, false);
    for (const int expected : {0, 1, 2, 0}) {
        Beat(BeatType::Half);
        EXPECT_EQ(animator->GetInteger(PlayerAnimation::PLAYER_ANIM_INDEX), expected);
        // The index is set on the beat itself, but the animator needs a moment to move into the
        // matching state.
        StepSeconds(0.2f);
        EXPECT_EQ(animator->CurrentStateName(0), "Idle " + std::to_string(expected));
        // Until the wait flag is cleared, the next beat would be skipped and the sequence would
        // stall.
        PlayOutIdleAnimation();
    }
}

TEST_F(HeroAnimationTest, IndicesWrapAtBothEndsUnlessWrappingIsPrevented) {
    struct Case {
        int index;
        bool preventWrapping;
        int expected;
    };
    // With three animations, 3 wraps to 0 and -1 to 2. With wrapping prevented the value is kept
    // as given, which is how -1 can stand for no idle animation after a death.
    for (const Case c : {Case{3, false, 0}, Case{-1, false, 2}, Case{-1, true, -1}, Case{3, true, 3}, Case{1, false, 1}}) {
        animation->SetIdleAnimIndex(c.index, c.preventWrapping);
        EXPECT_EQ(animation->idleAnimIndex, c.expected) << c.index << " " << c.preventWrapping;
        EXPECT_EQ(animator->GetInteger(PlayerAnimation::PLAYER_ANIM_INDEX), c.expected);
    }
}

TEST_F(HeroAnimationTest, BeatsWhileAnIdleAnimationPlaysAndQuarterBeatsAreSkipped) {
    Beat(BeatType::Quarter);
    EXPECT_FALSE(animator->GetBool(PlayerAnimation::PLAYER_ANIM_WAIT));
    Beat(BeatType::Full);
    // The index chosen by the accepted beat; the skipped beats below must leave it untouched.
    const int started = animation->idleAnimIndex;
    EXPECT_TRUE(animator->GetBool(PlayerAnimation::PLAYER_ANIM_WAIT));
    Step(5);
    for (const BeatType type : {BeatType::Half, BeatType::Full, BeatType::Half}) {
        Beat(type);
        Step(3);
        EXPECT_EQ(animation->idleAnimIndex, started);
    }
    PlayOutIdleAnimation();
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    Beat(BeatType::Half);
    EXPECT_EQ(animation->idleAnimIndex, (started + 1) % 3);
}

TEST_F(HeroAnimationTest, AfterDeathTheIndexIsMinusOneAndBeatsWaitUntilTheHeroLivesAgain) {
    StartScreen::instance->StartGame();
    StepSeconds(0.2f);
    // Puts an idle animation under way, so that the death has a wait to end.
    Beat(BeatType::Half);
    Step(3);
    // The checks follow without a frame in between, so the pose, index and material must be set in
    // the first stretch of the coroutine.
    player->StartCoroutine(player->GameOver());
    EXPECT_EQ(animator->CurrentStateName(0), "Death");
    EXPECT_EQ(animator->GetInteger(PlayerAnimation::PLAYER_ANIM_INDEX), -1);
    EXPECT_TRUE(WearsDeathMaterial());
    EXPECT_FALSE(animator->GetBool(PlayerAnimation::PLAYER_ANIM_WAIT)) << "leaving the idle animation ends the wait";
    for (const BeatType type : {BeatType::Half, BeatType::Full}) {
        Beat(type);
        Step(30);
        EXPECT_EQ(animator->GetInteger(PlayerAnimation::PLAYER_ANIM_INDEX), -1);
        EXPECT_EQ(animator->CurrentStateName(0), "Death") << "the death pose holds";
    }
    // Does by hand what a revival does to the flag and the material. The next beat then counts on
    // from -1 and starts at 0.
    player->gameOver = false;
    rig->SetMatAsBase();
    Beat(BeatType::Half);
    EXPECT_EQ(animator->GetInteger(PlayerAnimation::PLAYER_ANIM_INDEX), 0);
    StepSeconds(0.5f);
    EXPECT_NE(animator->CurrentStateName(0), "Death");
}

TEST_F(HeroAnimationTest, TheTutorialRevivalDashesBackInTheBaseMaterial) {
    animation->DeathAnimation();
    // Called right after the death, this goes to the dash at once and restores the material but
    // keeps the index at -1, so the idle turn begins afresh with the next beat.
    animation->IdleAnimation();
    EXPECT_EQ(animator->CurrentStateName(0), "Dash");
    EXPECT_FALSE(WearsDeathMaterial());
    EXPECT_EQ(animation->idleAnimIndex, -1);
    StepSeconds(1.0f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

TEST_F(HeroAnimationTest, TheModelTurnsFiveDegreesWhenFirstEnabled) {
    // The angle may be read as 355, which wrapping turns into -5.
    EXPECT_NEAR(Mathf::WrapAngle(rig->transform().localEulerAngles().y), -5.0f, 1e-3f);
}

TEST_F(HeroAnimationTest, ADashFiresOnlyTheEffectsTaggedOnDashEachWithItsStrength) {
    // Puts a tag list into the shared, read-only form that CharacterParticle holds.
    auto tags = [](std::vector<ParticleAnimation> list) {
        return std::make_shared<const std::vector<ParticleAnimation>>(std::move(list));
    };
    // Makes a silent effect under the rig: it neither starts by itself nor emits over time, so any
    // particle counted later comes from the dash.
    auto effect = [&](const char* name) {
        auto* system = rig->particlesParent->AddChild(name)->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->rateOverTime = 0;
        system->Stop(true);
        return system;
    };
    ParticleSystem* burst = effect("burst");
    ParticleSystem* stream = effect("stream");
    ParticleSystem* onBeat = effect("onBeat");
    // Three cases: a tagged effect with a strength, a tagged one with strength 0, and one tagged
    // for another occasion. The first has its dash tag in second place, so the whole list has to
    // be searched.
    rig->particles = {CharacterParticle{burst, "", tags({ParticleAnimation::Half, ParticleAnimation::OnDash}), 20},
                      CharacterParticle{stream, "", tags({ParticleAnimation::OnDash}), 0},
                      CharacterParticle{onBeat, "", tags({ParticleAnimation::Full}), 5}};
    animation->ParticleOnDash();
    // A strength above 0 emits that many particles at once without starting the system; a strength
    // of 0 starts it playing instead.
    EXPECT_EQ(burst->particleCount(), 20);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_EQ(onBeat->particleCount(), 0);
    EXPECT_FALSE(onBeat->isPlaying());
}

TEST_F(HeroAnimationTest, TakingOffFromRestBurstsTheSkinsDashParticlesOnce) {
    ASSERT_FALSE(rig->particles.empty()) << "every skin has a dash effect";
    const CharacterParticle& dash = rig->particles.front();
    ASSERT_GT(dash.emitStrength, 0);
    StartScreen::instance->StartGame();
    StepSeconds(0.6f);
    // Taken after the start of the game, because the counter covers all systems and earlier
    // effects must not be included.
    const uint64_t before = ParticleSystem::emittedCount();
    // The finger is not lifted again, so the hero goes on climbing through both checks.
    Input::FingerDown(0, Vec2(player->ScreenXOfLaneX(0.0f), 300));
    Step(2);
    EXPECT_EQ(ParticleSystem::emittedCount() - before, static_cast<uint64_t>(dash.emitStrength));
    EXPECT_EQ(dash.system->particleCount(), dash.emitStrength);
    StepSeconds(0.3f);
    EXPECT_EQ(ParticleSystem::emittedCount() - before, static_cast<uint64_t>(dash.emitStrength))
        << "a climbing hero does not dash again";
}

TEST_F(HeroAnimationTest, ARevivalBurstsTheHerosReviveParticles) {
    auto* revive = player->reviveParticles ? player->reviveParticles->GetComponent<ParticleSystem>() : nullptr;
    ASSERT_NE(revive, nullptr);
    StartScreen::instance->StartGame();
    StepSeconds(0.5f);
    EXPECT_EQ(revive->particleCount(), 0) << "nothing before a revival";
    // The revival needs a death to come back from, so the game is ended first and given a few
    // frames.
    player->StartCoroutine(player->GameOver());
    Step(3);
    player->ContinueRun();
    Step(3);
    EXPECT_GT(revive->particleCount(), 0);
    EXPECT_LE(revive->particleCount(), revive->maxParticles);
}

TEST_F(HeroAnimationTest, HittingAnObstacleBurstsTheSkinsLoseParticlesWhereTheHeroIsFromOneKeptEffect) {
    StartScreen::instance->StartGame();
    StepSeconds(0.5f);
    GameObject* obstacle = Create("Wall");
    obstacle->SetTag("Obstacle");
    // The collision is handed to the player directly, with just the object that was hit filled in.
    Collision hit;
    hit.gameObject = obstacle;
    // Searches the scene's roots afresh on each call and leaves out objects already marked for
    // destruction, so an effect replaced by a new one would not pass for two.
    auto loseEffects = [&] {
        std::vector<GameObject*> found;
        for (const auto& root : engine().scenes().activeScene()->roots())
            if (root->name() == "Lose Particles" && !root->destroyRequested()) found.push_back(root.get());
        return found;
    };
    for (int death = 0; death < 2; ++death) {
        // Noted before the hit, as the effect must appear where the hero was at that moment.
        const Vec3 heroAt = player->transform().position();
        player->OnCollisionEnter(hit);
        ASSERT_EQ(loseEffects().size(), 1u) << "death " << death;
        EXPECT_NEAR(glm::distance(loseEffects().front()->transform().position(), heroAt), 0.0f, 1e-4f);
        Step(2);
        EXPECT_GT(loseEffects().front()->GetComponent<ParticleSystem>()->particleCount(), 0);
        // Brings the hero back so that the second round counts as a new death. There must still be
        // one effect, now moved to the new place.
        player->gameOver = false;
        StepSeconds(1.5f);
    }
}

TEST_F(HeroAnimationTest, AModelListensToTheBeatOnceAndStopsWhenItGoes) {
    // The scene has already set this model up, so the count includes its listener. Setting it up
    // twice more must not add another.
    const size_t listening = RhythmManager::OnBeatTick.listenerCount();
    animation->SetupAnimation(*rig);
    animation->SetupAnimation(*rig);
    EXPECT_EQ(RhythmManager::OnBeatTick.listenerCount(), listening);
    GameObject::Destroy(&rig->gameObject());
    // The destruction takes effect in this frame, and the listener has to go with the model.
    Step();
    EXPECT_EQ(RhythmManager::OnBeatTick.listenerCount(), listening - 1);
}

TEST_F(HeroAnimationTest, DeathWithoutARigWarnsAndTouchesNoModel) {
    // A component that was given no rig: it must warn and return, leaving the scene's hero in its
    // own material and idle state.
    auto* bare = Create("Bare")->AddComponent<PlayerAnimation>();
    LogCapture log;
    bare->DeathAnimation();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play Death animation! SetupAnimation must be called first."));
    EXPECT_FALSE(WearsDeathMaterial());
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

}  // namespace
}  // namespace zk
