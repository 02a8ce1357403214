/*
 * Plays the guided run in its real scene and checks its stages, lesson, deaths, blocker and end.
 * Boot loads the scene and finds the tutorial and its player; a test then either holds and
 * releases a finger, or takes a short cut by setting the stage, the score and the hero's place and
 * calling Advance. Results are read from the stage, the fill of each text, the forced battery
 * level and the saved step. The timing checks rely on fixed frames of 1/60 s, so waits are written
 * as sums of the delays they must outlast. The last test gives the whole run to the bot and only
 * watches.
 */
#include "platform/core/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "run/AutoPlay.h"
#include "shell/LanguageText.h"
#include "shell/WipeAnimation.h"
#include "tests/tutorial/TutorialSupport.h"

#include <cmath>

namespace zk::testing {
namespace {

using Stage = Tutorial::Stage;

class TutorialRun : public TutorialTest {};

TEST_F(TutorialRun, TheRunStartsAtOnceWithTheFirstTextAndTheDragHandWaitingForATouch) {
    Boot();
    EXPECT_EQ(tutorial->stage, Stage::DragHand);
    EXPECT_FALSE(tutorial->startScreen->gameObject().activeSelf());
    // Boot has already stepped 0.4 s, which covers both the delay and the wipe of this text.
    EXPECT_FLOAT_EQ(Fill(0), 1.0f) << "text 0 is revealed after its short delay";
    for (size_t i = 1; i < tutorial->instructionText.size(); ++i) EXPECT_FLOAT_EQ(Fill(i), 0.0f);
    ASSERT_EQ(tutorial->batteryTutorialCoins.size(), 3u);
    EXPECT_FALSE(tutorial->batteryTutorialCoins[0]->gameObject().activeSelf());
    EXPECT_TRUE(tutorial->batteryTutorialCoins[1]->gameObject().activeSelf());
    EXPECT_TRUE(player->dragHand->isKinematic());

    Hold();
    Step();
    EXPECT_TRUE(player->startedMoving);
    EXPECT_FALSE(player->dragHand->isKinematic()) << "the first touch drops the hand";
    // The drop starts with a speed of its own: one frame of earth gravity would add only about
    // 9.81 / 60 = 0.16.
    EXPECT_LT(player->dragHand->velocity().y, -30.0f);
    // Later touches leave the falling hand alone.
    Release();
    StepSeconds(0.3f);
    const Vec3 velocity = player->dragHand->velocity();
    Hold();
    Step();
    // The tolerance of 2 leaves room for what one frame of falling adds, but not for a second push
    // like the one of the first touch.
    EXPECT_NEAR(player->dragHand->velocity().y, velocity.y, 2.0f);
}

TEST_F(TutorialRun, EachStageMovesOnAtItsScoreAndShowsItsText) {
    Boot();
    struct Case {
        Stage stage;
        int score;
        Stage next;
        int hidden;  // -1: none
        int shown;
    };
    // The stages are set directly, so each row stands alone. The step from HoldToMove to
    // BatteryLevel is not in the table because it starts the battery lesson, which has its own
    // test below.
    const Case cases[] = {
        {Stage::DragHand, 2, Stage::DragHand, -1, 0},  // not the score of the stage: nothing happens
        {Stage::DragHand, 1, Stage::HoldToMove, -1, 0},
        {Stage::BatteryLevel, 7, Stage::DodgeObstacles, 1, 2},
        {Stage::DodgeObstacles, 13, Stage::ReleaseToStop, 2, 3},
        {Stage::ReleaseToStop, 22, Stage::Portal, 3, 4},
        {Stage::Portal, 23, Stage::Portal, -1, -1},
        {Stage::Portal, 24, Stage::Complete, -1, -1},  // nothing else changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Tutorial::StageName(c.stage) + std::string(" at ") + std::to_string(c.score));
        tutorial->stage = c.stage;
        // Texts start full except the one that is to appear, which starts empty. So a hidden text
        // has to go from 1 to 0, a revealed one from 0 to 1, and a text touched by mistake shows
        // up as a changed fill.
        for (WipeAnimation* text : tutorial->instructionText) text->maskedImage->fillAmount = 1.0f;
        if (c.shown >= 0) tutorial->instructionText[static_cast<size_t>(c.shown)]->maskedImage->fillAmount = 0.0f;
        tutorial->Advance(c.score);
        StepSeconds(0.4f);
        EXPECT_EQ(tutorial->stage, c.next);
        for (size_t i = 0; i < 5; ++i) {
            const bool hidden = static_cast<int>(i) == c.hidden;
            // A text counts as revealed only if the stage moved on. In the first row text 0 is
            // named but the stage stays, so none of the three branches checks it.
            const bool revealed = static_cast<int>(i) == c.shown && c.next != c.stage;
            if (hidden) {
                EXPECT_FLOAT_EQ(Fill(i), 0.0f) << "text " << i;
            } else if (revealed) {
                EXPECT_FLOAT_EQ(Fill(i), 1.0f) << "text " << i;
            } else if (static_cast<int>(i) != c.shown) {
                EXPECT_FLOAT_EQ(Fill(i), 1.0f) << "text " << i << " untouched";
            }
        }
    }
}

TEST_F(TutorialRun, TheFirstRiseAfterThePortalEndsTheRunAndLoadsMainWithTheStepSaved) {
    Boot();
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Intro);
    tutorial->stage = Stage::Portal;
    // The display is raised before Advance, as the best score is taken from it: 25 shown gives 25
    // + 1 = 26 saved.
    PersistentUI::instance->ChangeScore(24);
    tutorial->Advance(24);
    EXPECT_EQ(tutorial->stage, Stage::Complete);
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Intro) << "the stage alone ends nothing";
    PersistentUI::instance->ChangeScore(25);
    // Reaching Complete at 24 saves nothing; it is the next Advance, made while the stage is
    // Complete, that freezes the hero, saves the step and starts the change of scene.
    tutorial->Advance(25);
    EXPECT_TRUE(player->stopMovement);
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Game);
    EXPECT_EQ(Save().player_highScore, 26) << "the shown score + 1 becomes the best";
    StepSeconds(3.0f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Main");
}

TEST_F(TutorialRun, ATutorialPlayedAgainFromTheMenuCountsFromZeroAndKeepsTheStepThatIsFurther) {
    // The display outlives the menu's scene with the last run's score on it.
    Create("PersistentUI")->AddComponent<PersistentUI>()->ChangeScore(150);
    Boot();
    EXPECT_EQ(PersistentUI::instance->score, 0);
    Hold();
    // The first rise comes from real climbing here. If the old 150 were still on the display, a
    // climb to 1 would not be a new score and the stage would stay at DragHand.
    StepSeconds(0.6f);
    EXPECT_EQ(tutorial->stage, Stage::HoldToMove) << "the first rise counts";
    // Stands for a player who has been further than the tutorial. Ending the run again would store
    // Game, so the end must compare steps and not simply write its own.
    SaveManager::instance->saveData->tutorialStep = TutorialStep::CharacterSelectEnd;
    tutorial->stage = Stage::Complete;
    tutorial->Advance(26);
    EXPECT_EQ(Save().tutorialStep, TutorialStep::CharacterSelectEnd);
}

TEST_F(TutorialRun, LeavingTheSceneAnotherWayKeepsTheStepAtIntro) {
    Boot();
    // Leaves by loading the next scene directly, without Advance, so that a step saved by the mere
    // unloading of the scene would be noticed.
    engine().scenes().LoadScene("Main");
    StepSeconds(0.5f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Main");
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Intro);
}

/// The forced charge over the lesson, sampled at the ends of its tweens.
class BatteryLesson : public TutorialTest, public ::testing::WithParamInterface<float> {};

TEST_P(BatteryLesson, DrainsFillsAndReturnsToTheRealChargeOnTime) {
    const float charge = GetParam();
    Boot(charge);
    ASSERT_FLOAT_EQ(tutorial->actualStartingBattery, charge);
    // The height 18.2 lies just over 6 * 3 = 18, the place of score 6, while the display is set to
    // 5. The test then raises it to 6 itself, which starts the lesson at a known frame.
    PutHeroAt(18.2f, 5);
    tutorial->stage = Stage::HoldToMove;
    Hold();
    Step();
    PersistentUI::instance->ChangeScore(6);
    tutorial->Advance(6);
    ASSERT_EQ(tutorial->stage, Stage::BatteryLevel);
    const Vec3 frozenAt = player->transform().position();

    // Frame by frame: when the drain starts, when the charge is empty, full, and back at the real charge.
    const float frame = 1.0f / 60.0f;
    // Each of the four times is -1 until its event is seen, and each event is looked for only
    // after the one before it. This order matters because a charge of 0.4 is passed on the way up
    // as well as on the way back.
    float t = 0, drainStart = -1, empty = -1, full = -1, back = -1;
    float last = PersistentUI::instance->forcedBatteryLevel;
    while (t < 8.0f && back < 0) {
        Step();
        t += frame;
        const float level = PersistentUI::instance->forcedBatteryLevel;
        // Values outside 0 to 1 are not a charge and are skipped. The first lower level is seen at
        // the end of a frame, so the drain began one frame earlier.
        if (drainStart < 0 && level >= 0.0f && level <= 1.0f && (level < charge || charge == 0.0f)) drainStart = t - frame;
        if (empty < 0 && drainStart >= 0 && level == 0.0f) empty = t;
        if (full < 0 && empty >= 0 && level == 1.0f) full = t;
        // A return counts only when the level arrives at the charge, that is when the frame before
        // was still off it. With a full charge there is no way back, so the frame that is full is
        // also the frame that is back.
        if (full >= 0 && std::fabs(level - charge) < 1e-4f && (charge == 1.0f || std::fabs(last - charge) >= 1e-4f)) back = t;
        last = level;
        if (t < 2.0f) {
            EXPECT_EQ(player->transform().position(), frozenAt) << "a held finger moves nothing during the lesson";
        }
    }
    // Three frames are 0.05 s; each tween or wait may end up to a frame late, and these delays add
    // up.
    const float slack = 3 * frame;
    EXPECT_NEAR(drainStart, 1.15f, slack + frame) << "after the gauge and the coins have come out";
    EXPECT_NEAR(empty - drainStart, 1.5f * charge, slack);
    // At a charge of 0.4 the drain takes 1.5 * 0.4 = 0.6 s, the gauge then rests empty for 0.9 s
    // and fills for 1.5 s, 2.4 s in all. At 1.0 there is no rest and it is 1.5 s. The way back
    // from full to 0.4 takes 1.5 * 0.6 = 0.9 s.
    EXPECT_NEAR(full - empty, 1.5f + (1.5f - 1.5f * charge), slack) << "the fill starts 1.5 s after the drain did";
    if (charge < 1.0f) {
        EXPECT_NEAR(back - full, 1.5f * (1.0f - charge), slack);
    } else {
        EXPECT_EQ(back, full) << "a full battery skips the way back";
    }
    EXPECT_TRUE(player->stopMovement) << "still frozen while the gauge shrinks back";
    EXPECT_EQ(player->transform().position(), frozenAt);
    EXPECT_EQ(PersistentUI::instance->score, 6) << "no score during the lesson";
    // Outlasts the end of the lesson, 0.85 s in all, after which the finger that was held
    // throughout moves the hero again.
    StepSeconds(0.15f + 0.5f + 0.2f);
    EXPECT_FALSE(player->stopMovement);
    EXPECT_NEAR(PersistentUI::instance->forcedBatteryLevel, charge, 1e-4f) << "the real charge stays forced after the lesson";
    EXPECT_FLOAT_EQ(Fill(1), 0.0f) << "the battery text is hidden at the end";
    EXPECT_FALSE(tutorial->batteryTutorialCoins[0]->gameObject().activeSelf());
    EXPECT_TRUE(tutorial->batteryTutorialCoins[1]->gameObject().activeSelf());
    EXPECT_EQ(tutorial->stage, Stage::BatteryLevel);
    StepSeconds(0.6f);
    EXPECT_GT(player->transform().position().y, frozenAt.y) << "climbing again";
}

INSTANTIATE_TEST_SUITE_P(FullAndFortyPercent, BatteryLesson, ::testing::Values(1.0f, 0.4f));

TEST_F(TutorialRun, ADeathPutsTheHeroBackAtTheLastSafeSpotAndExplainsWhy) {
    Boot();
    // Replaces the loaded spots with known ones. At score 10 the last spot not above it is 6, and
    // 6 * 3 gives the height of 18 expected below, although the hero died at 31.
    player->tutorialSafeSpots = {0, 6, 13};
    tutorial->stage = Stage::DodgeObstacles;
    PutHeroAt(31.0f, 10);
    // Runs the death directly, without an obstacle. At 0.5 s it is still going on; at 0.5 + 0.7 =
    // 1.2 s the hero must be back and waiting for a touch.
    player->StartCoroutine(player->GameOver());
    StepSeconds(0.5f);
    EXPECT_TRUE(player->gameOver);
    StepSeconds(0.7f);
    EXPECT_FALSE(player->gameOver);
    EXPECT_FALSE(player->startedMoving);
    EXPECT_FLOAT_EQ(player->transform().position().y, 18.0f);
    EXPECT_EQ(PersistentUI::instance->score, 10) << "the score is kept";
    EXPECT_EQ(tutorial->stage, Stage::DodgeObstacles);
    StepSeconds(0.3f);
    WipeAnimation* deathText = tutorial->instructionText[Tutorial::DEATH_TEXT];
    EXPECT_EQ(deathText->textComponent->textLabel, "tutorialObstaclesFailed");
    EXPECT_FLOAT_EQ(Fill(Tutorial::DEATH_TEXT), 1.0f);

    Hold();
    Step();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Fill(Tutorial::DEATH_TEXT), 0.0f) << "the next touch hides the death text";
    EXPECT_FLOAT_EQ(Fill(2), 0.0f) << "the obstacles text is not the hero's to hide";
}

TEST_F(TutorialRun, FallingOffTheScreenSaysSoAndRevivesBelowTheFirstSafeSpotAtZero) {
    Boot();
    // Leaves out the usual spot 0, so at score 1 no spot qualifies and the hero has to fall back
    // to height 0.
    player->tutorialSafeSpots = {2, 6};
    PutHeroAt(3.0f, 1);
    player->OnBecameInvisible();
    // This flag separates a fall off the screen from a crash and decides which death text is
    // shown; it must be cleared by the revival, or the next crash would be explained wrongly.
    EXPECT_TRUE(player->deathByCamera);
    StepSeconds(1.3f);
    EXPECT_FALSE(player->deathByCamera);
    EXPECT_FLOAT_EQ(player->transform().position().y, 0.0f) << "no safe spot is below the score";
    StepSeconds(0.3f);
    EXPECT_EQ(tutorial->instructionText[Tutorial::DEATH_TEXT]->textComponent->textLabel, "tutorialOffscreenFailed");
}

TEST_F(TutorialRun, LettingGoSinksAtAQuarterOfTheClimbingSpeedAtMost) {
    Boot();
    Hold();
    StepSeconds(0.5f);
    // The hero must really be climbing before the finger lifts, so that the speed has to pass
    // through zero to reach the sinking speed.
    ASSERT_GT(player->speed, 2.0f);
    Release();
    StepSeconds(1.0f);
    const float target = player->TargetSpeed();
    EXPECT_NEAR(player->speed, -0.25f * target, 0.3f);
    // For a target speed of 4 the sinking speed is -1, and it may be overshot by no more than 16 /
    // 60, about 0.27.
    EXPECT_GE(player->speed, -0.25f * target - 16.0f / 60.0f);
}

TEST_F(TutorialRun, TheBlockerOpensOnceWhenTheHeroStopsInItsZoneNotWhileHeld) {
    Boot();
    TutorialBlocker* blocker = Blocker();
    ASSERT_NE(blocker, nullptr);
    const float barY = blocker->transform().position().y;
    PutHeroAt(barY - 3.6f, 13);
    // A speed is given at once so that the hero is moving in the zone: in 0.12 s at 2.25 it rises
    // about 0.27. The blocker must react to the stop and not to the hero's presence alone.
    player->speed = 2.25f;
    Hold();
    StepSeconds(0.12f);
    EXPECT_FALSE(blocker->isComplete) << "a held finger never opens it";
    Release();
    StepSeconds(0.3f);
    EXPECT_TRUE(blocker->isComplete);
    const float slide = blocker->moveDuration;
    // One full slide counted from a moment when it has already begun. If every stopped frame in
    // the zone started it again, the bar would not have arrived by now.
    StepSeconds(slide);
    EXPECT_NEAR(blocker->transform().localPosition().x, blocker->completionPosX, 1e-3f) << "one slide, never restarted";
    EXPECT_FALSE(player->gameOver);
}

TEST_F(TutorialRun, ACrashIntoTheBlockerKeepsItShutUntilTheHeroComesBackIntoTheZone) {
    Boot();
    TutorialBlocker* blocker = Blocker();
    ASSERT_NE(blocker, nullptr);
    const float barY = blocker->transform().position().y;
    // Much closer to the bar than in the test before, so the hero hits it while the finger is
    // still down.
    PutHeroAt(barY - 1.2f, 13);
    player->speed = 2.25f;
    Hold();
    StepSeconds(0.3f);
    ASSERT_TRUE(player->gameOver) << "the bar kills";
    EXPECT_TRUE(blocker->isResetting);
    Release();
    // The revival puts the hero below the zone, and the blocker waits there in its resetting
    // state. Without that state it would open for a hero who is merely standing still after the
    // crash.
    StepSeconds(1.2f);
    EXPECT_FALSE(player->gameOver);
    EXPECT_TRUE(blocker->isResetting) << "revived below the zone";
    EXPECT_FALSE(blocker->isComplete);
    // The finger is up, so this entry both ends the resetting state and fulfils the condition for
    // opening.
    PutHeroAt(barY - 2.5f, 13);
    StepSeconds(0.2f);
    EXPECT_FALSE(blocker->isResetting);
    EXPECT_TRUE(blocker->isComplete) << "back in the zone and stopped";

    // A new set-up bars the way again.
    blocker->Setup(*blocker);
    EXPECT_FALSE(blocker->isComplete);
    EXPECT_FLOAT_EQ(blocker->transform().localPosition().x, blocker->blockingPosX);
}

}  // namespace
}  // namespace zk::testing

namespace zk::testing {
namespace {

TEST_F(TutorialRun, TheBotPlaysTheGuidedRunToTheEndLettingGoAtTheBlocker) {
    // Switched on only while the scene is set up and off again right after, so that the setting
    // does not leak into other tests; the run keeps its bot.
    AutoPlay::enabled = true;
    Boot();
    AutoPlay::enabled = false;
    TutorialBlocker* blocker = Blocker();
    ASSERT_NE(blocker, nullptr);
    bool opened = false;
    // At most 3600 frames, one minute of play; the loop ends early when the run has moved on to
    // another scene.
    for (int frame = 0; frame < 60 * 60 && engine().scenes().activeSceneName() == "Tutorial"; ++frame) {
        Step();
        // The scene may have gone during this very Step, so the instance is checked before
        // Blocker() uses the scene's objects. The result is kept in a flag because the blocker can
        // vanish after it has opened.
        if (Tutorial::instance && Blocker()) opened = opened || Blocker()->isComplete;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Main");
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Game);
}

}  // namespace
}  // namespace zk::testing
