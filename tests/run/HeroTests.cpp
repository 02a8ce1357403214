/*
 * Plays whole runs of the hero and checks steering, climbing, sinking, death, continues, restarts,
 * the shield and the music that goes with them. The fixture loads the scene and keeps the hero and
 * the camera rig; a test then starts a run, puts fingers down in lane units and steps the engine
 * frame by frame. Results are read straight from the public state of the hero and the manager
 * singletons. Some tests start the hero's coroutines themselves instead of waiting for a
 * collision, so that the moment of death or of a broken shield is exact. Obstacles are placed
 * relative to the hero's height at that moment, so this has to come after the run has started.
 */
#include "customisation/CharacterManager.h"
#include "economy/CurrencyManager.h"
#include "economy/UnlocksManager.h"
#include "platform/Systems.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "run/CameraMovement.h"
#include "run/GameOverScreen.h"
#include "run/ObstacleManager.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RhythmManager.h"
#include "run/RunScenes.h"
#include "run/StartScreen.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"
#include "tests/run/RunSceneSupport.h"

#include <cmath>
#include <functional>

namespace zk {
namespace {

/// The real scene "Main" on the headless platform, with the track moved far above the hero so only
/// the obstacles a test places are in the way.
class HeroTest : public testing::RunSceneTest {
protected:
    void SetUp() override {
        // A failed ASSERT in the base SetUp returns from that function alone, so the check after
        // it is needed to keep this one from reading singletons of a scene that did not load.
        RunSceneTest::SetUp();
        if (HasFatalFailure()) return;
        player = Player::instance;
        camera = CameraMovement::instance;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(camera, nullptr);
    }
    /// Starts a run from the menu and moves the track out of reach.
    void StartRun() {
        // The 0.2 s let the start take effect before it is checked. A failed ASSERT here leaves
        // this helper but not the calling test, and the track is then not cleared.
        StartScreen::instance->StartGame();
        StepSeconds(0.2f);
        ASSERT_TRUE(player->gameStarted);
        ClearTrack();
    }
    // At the base climb of 3 * 2.25 = 6.75 units a second, 100000 units are about four hours away,
    // so no track obstacle can come near during a test.
    void ClearTrack() { ObstacleManager::instance->Restart(100000.0f); }
    // Input takes screen positions while the hero's place is checked in lane units, so every
    // finger position goes through this conversion.
    float ScreenX(float laneX) const { return player->ScreenXOfLaneX(laneX); }
    void Down(int finger, float laneX) { Input::FingerDown(finger, Vec2(ScreenX(laneX), 300)); }
    float HeroX() const { return player->transform().position().x; }
    float HeroY() const { return player->transform().position().y; }

    // Both are borrowed from the singletons in SetUp and are not deleted by the fixture.
    Player* player = nullptr;
    CameraMovement* camera = nullptr;
};

TEST_F(HeroTest, FollowsTheFirstFingerUntilItLiftsThenAdoptsTheOther) {
    StartRun();
    Down(0, -1.5f);
    StepSeconds(0.3f);
    EXPECT_NEAR(HeroX(), -1.5f, 0.02f);
    // The first finger still rests at -1.5, so a hero that followed the newest touch would now
    // move to 1.5 and fail the next check.
    Down(1, 1.5f);
    StepSeconds(0.3f);
    EXPECT_NEAR(HeroX(), -1.5f, 0.02f) << "a second finger does not take over";
    // The finger lifts where it was, so the later move to 1.5 can come only from finger 1, which
    // has been resting there since before the lift.
    Input::FingerUp(0, Vec2(ScreenX(-1.5f), 300));
    StepSeconds(0.3f);
    EXPECT_NEAR(HeroX(), 1.5f, 0.02f) << "the remaining finger is followed";
    EXPECT_EQ(player->currentTouchID, 1);
}

TEST_F(HeroTest, ClimbsAtThreeTimesTheSpeedAndScoresAThirdOfTheHeight) {
    StartRun();
    Down(0, 0.0f);
    // One second is enough for the speed to build up to 2.25, so the climb measured below runs at
    // a constant rate.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(player->CurrentSpeed(), 2.25f);
    const float y0 = HeroY();
    StepSeconds(2.0f);
    // The height grows by 3 * 2.25 * 2 = 13.5 units in two seconds. One frame of climb is about
    // 0.11 units, so the tolerance allows for being a single frame off.
    EXPECT_NEAR(HeroY() - y0, 13.5f, 0.15f);
    // The cast cuts off the fraction: a height of 20 gives a score of 6, not 7.
    EXPECT_EQ(PersistentUI::instance->score, static_cast<int>(HeroY() / 3.0f));
}

TEST_F(HeroTest, ReleaseSlowsSinksAndTheCameraFollowsOnlyThreeUnitsDown) {
    StartRun();
    Down(0, 0.0f);
    StepSeconds(1.5f);
    // Taken before the release, as the reference for how far the rig may come down afterwards.
    const float rigTop = camera->transform().position().y;
    Input::FingerUp(0, Vec2(ScreenX(0), 300));
    // One frame lets the hero take in the release, so the six frames that follow are all slowed at
    // the full rate.
    Step(1);
    const float before = player->CurrentSpeed();
    Step(6);
    // Speed falls by 16 a second, so six frames of 1/60 s take off 1.6. That still ends above the
    // sinking limit, which would otherwise cut the fall short.
    EXPECT_NEAR(player->CurrentSpeed(), before - 6 * 16.0f / 60.0f, 1e-3f);
    StepSeconds(1.0f);
    // Sinking is limited to the base speed divided by 2.5, here -0.9. The speed drops in steps of
    // 16/60, about 0.27, and may pass the limit by up to one such step, so values down to about
    // -1.17 are accepted.
    const float floor = -2.25f / 2.5f;
    EXPECT_LE(player->CurrentSpeed(), floor);
    EXPECT_GT(player->CurrentSpeed(), floor - 16.0f / 60.0f - 1e-4f);
    const float y0 = HeroY();
    Step(30);
    // Thirty frames are half a second, and sinking uses the same factor of three as climbing. At a
    // speed of -1 the hero would drop 1.5 units.
    EXPECT_NEAR(y0 - HeroY(), 3.0f * -player->CurrentSpeed() * 0.5f, 0.01f);
    float lowestRig = camera->transform().position().y;
    // Runs for four seconds at most and stops at the death. The lowest rig position is kept frame
    // by frame, because the final position alone would not show a rig that had dipped further and
    // come back.
    for (int i = 0; i < 240 && !player->gameOver; ++i) {
        Step();
        lowestRig = std::min(lowestRig, camera->transform().position().y);
    }
    EXPECT_TRUE(player->gameOver) << "sinking out of the view ends the life";
    EXPECT_GE(lowestRig, rigTop - camera->cameraMovementRange - 0.3f);
    // The hero has to end more than four units below the lowest point the rig reached, which shows
    // that the rig stayed behind and did not follow it down.
    EXPECT_LT(HeroY(), lowestRig - 4.0f);
}

TEST_F(HeroTest, ScoreAchievementsReportOnlyTheHighestReachedThroughTheFinish) {
    // The pairs 49/50 and 399/400 sit on either side of a threshold. Each list has one entry at
    // most: a score of 400 asks for BatteryLegend alone and not for the lower ranks it has also
    // passed.
    const std::pair<int, std::vector<Achievements>> cases[] = {
        {49, {}},
        {50, {Achievements::BatteryBaby}},
        {199, {Achievements::Zapkin}},
        {399, {Achievements::BatteryMan}},
        {400, {Achievements::BatteryLegend}},
    };
    StartRun();
    for (const auto& [score, expected] : cases) {
        // The list belongs to a singleton and would otherwise still hold the requests of the
        // previous case.
        SocialManager::instance->requestedAchievements.clear();
        PersistentUI::instance->ChangeScore(score);
        // The death is started directly, so the score set just above is the one it sees, without
        // any climb to an obstacle. Two seconds let it run through to the end.
        player->StartCoroutine(player->GameOver());
        StepSeconds(2.0f);
        EXPECT_EQ(SocialManager::instance->requestedAchievements, expected) << "score " << score;
        EXPECT_EQ(player->continueCount, 0) << "no rewarded ad is ready, so the first death offers nothing";
        // The final panel's restart button starts the next run in place.
        player->RestartGame();
        // The restart needs some time, and the next case relies on a running game with a score of
        // 0.
        StepSeconds(0.6f);
        EXPECT_FALSE(player->gameOver);
        EXPECT_TRUE(player->gameStarted);
        EXPECT_EQ(PersistentUI::instance->score, 0);
    }
}

TEST_F(HeroTest, ContinuesLowerTheSpeedStepAndARestartTakesOneOff) {
    StartRun();
    player->speedIndex = 9;
    // The first continue sets the reduction to 6 and the second to 5; the restart further down
    // then brings it to 4.
    const int expectedReduction[] = {6, 5};
    for (int k = 0; k < 2; ++k) {
        // What the game-over screen does after a watched or paid continue.
        player->gameOver = true;
        player->ContinueRun();
        // The revival is not immediate, so the state is read after 2.2 s.
        StepSeconds(2.2f);
        EXPECT_FALSE(player->gameOver);
        EXPECT_EQ(player->continueCount, k + 1);
        EXPECT_EQ(player->speedReduction, expectedReduction[k]);
        EXPECT_FALSE(player->startedMoving) << "the revived hero waits for a touch";
        ClearTrack();
    }
    // Each speed step is worth 0.15 and the reduction is taken off the index: 2.25 + (9 - 5) *
    // 0.15 = 2.85.
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 2.25f + (9 - 5) * 0.15f);
    player->RestartGame();
    Step();
    EXPECT_EQ(player->speedReduction, 4);
    EXPECT_EQ(player->continueCount, 0);
    // The restart also puts the speed index back to 0 while the reduction of 4 stays, so the new
    // run aims at 2.25 - 0.6 = 1.65, below the base speed.
    EXPECT_FLOAT_EQ(player->TargetSpeed(), 2.25f - 4 * 0.15f);
}

TEST_F(HeroTest, ASidewaysJumpAcrossAnObstacleStopsAtItsSurface) {
    StartRun();
    Down(0, -2.0f);
    StepSeconds(0.5f);
    ASSERT_NEAR(HeroX(), -2.0f, 0.02f);
    GameObject* wall = engine().scenes().activeScene()->CreateGameObject("Thin Wall");
    wall->SetTag("Obstacle");
    // The wall is 0.1 units thick, from -0.05 to 0.05. It is 40 units tall and centred 10 above
    // the hero, so it reaches from 10 below to 30 above and the climbing hero stays beside it.
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f, 40.0f, 2.0f));
    wall->transform().SetPosition(Vec3(0.0f, HeroY() + 10.0f, 0.0f));
    Step();
    // The finger jumps four units, from -2 to 2, in one go. The wall is so thin that looking for
    // overlaps at the old and the new position alone would miss it; the path between them has to
    // be checked too.
    Input::FingerMove(0, Vec2(ScreenX(2.0f), 300));
    // Two long frames of 0.03 s make the sideways step per frame larger than at the usual 1/60 s.
    Step(2, 0.03f);
    EXPECT_LT(HeroX(), 0.0f) << "the hero must not pass through the wall";
    StepSeconds(0.3f);
    EXPECT_TRUE(player->gameOver);
}

TEST_F(HeroTest, AnObstacleBeyondTheJumpIsNotTouched) {
    StartRun();
    Down(0, -2.0f);
    StepSeconds(0.5f);
    GameObject* wall = engine().scenes().activeScene()->CreateGameObject("Far Wall");
    wall->SetTag("Obstacle");
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(0.1f, 40.0f, 2.0f));
    // The near face is at 2.40 and the finger goes to 1.0, so the path ends well short of the
    // wall. A check that looked past the end of the move would stop the hero or kill it here.
    wall->transform().SetPosition(Vec3(2.45f, HeroY() + 10.0f, 0.0f));
    Step();
    Input::FingerMove(0, Vec2(ScreenX(1.0f), 300));
    Step(2, 0.03f);
    EXPECT_NEAR(HeroX(), 1.0f, 0.05f);
    StepSeconds(0.2f);
    EXPECT_FALSE(player->gameOver);
}

TEST_F(HeroTest, AShieldTakesOneHitThenBlinksBackToNormal) {
    StartRun();
    Down(0, 0.0f);
    StepSeconds(0.5f);
    player->GetShield();
    EXPECT_TRUE(player->isShielded);
    EXPECT_FALSE(player->SolidActive());
    GameObject* block = engine().scenes().activeScene()->CreateGameObject("Block");
    block->SetTag("Obstacle");
    block->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 0.5f, 2.0f));
    // The lower face is 1.25 units above the hero's position, so the climb reaches it well within
    // the second that follows.
    block->transform().SetPosition(Vec3(0.0f, HeroY() + 1.5f, 0.0f));
    StepSeconds(1.0f);
    EXPECT_FALSE(player->gameOver);
    EXPECT_FALSE(player->isShielded) << "the first obstacle breaks the shield";
    // The handle is set while the hero blinks and empty again afterwards, which makes it the sign
    // of whether the broken shield is still being played out.
    EXPECT_TRUE(static_cast<bool>(player->shieldDecayRoutine));
    // Removed during the blinking, so that nothing is left in the way when the protection runs
    // out.
    GameObject::Destroy(block);
    StepSeconds(1.5f);
    EXPECT_FALSE(static_cast<bool>(player->shieldDecayRoutine));
    EXPECT_TRUE(player->SolidActive());
    EXPECT_EQ(player->gameObject().layer(), 0);
    // This is the timer's value at rest. It has to be back, as do layer 0 and the visible body, or
    // the next shield would start from a half-finished state.
    EXPECT_FLOAT_EQ(player->shieldDecayTimer, 1000.0f);
    EXPECT_TRUE(player->playerCharacter->activeSelf());
}

TEST_F(HeroTest, TheBubbleShowsOnlyWhileShieldedAndPopsOnceWhenAnObstacleBreaksIt) {
    ASSERT_NE(player->shieldParticles, nullptr);
    ASSERT_NE(player->shieldPopParticles, nullptr);
    auto* pop = player->shieldPopParticles->GetComponent<ParticleSystem>();
    ASSERT_NE(pop, nullptr);
    ASSERT_FALSE(pop->bursts.empty());
    // The expected number comes from the effect itself, so a changed look does not break the
    // check.
    const int popCount = pop->bursts.front().count;
    StartRun();
    Down(0, 0.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(player->shieldParticles->activeInHierarchy()) << "no bubble before a shield";
    player->GetShield();
    Step();
    EXPECT_TRUE(player->shieldParticles->activeInHierarchy());
    EXPECT_EQ(pop->particleCount(), 0) << "taking a shield does not pop";
    GameObject* block = engine().scenes().activeScene()->CreateGameObject("Block");
    block->SetTag("Obstacle");
    block->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 0.5f, 2.0f));
    block->transform().SetPosition(Vec3(0.0f, HeroY() + 1.5f, 0.0f));
    // Popped particles counted frame by frame: the hero keeps touching the block while it blinks.
    int popped = 0, last = 0;
    // Only rises are added up, because particles that die lower the count. With counts of 0, 12,
    // 12, 9 the total is 12; a second pop during these 150 frames would raise it above a single
    // burst.
    for (int i = 0; i < 150; ++i) {
        Step();
        const int now = pop->particleCount();
        if (now > last) popped += now - last;
        last = now;
    }
    EXPECT_FALSE(player->isShielded);
    EXPECT_EQ(popped, popCount) << "one pop per break";
    GameObject::Destroy(block);
    StepSeconds(1.0f);
    EXPECT_FALSE(player->shieldParticles->activeInHierarchy()) << "the bubble is gone with the shield";
    EXPECT_EQ(pop->particleCount(), 0);
}

TEST_F(HeroTest, ChoosingAnOwnedCharacterPlaysItsTrackAndALockedOneDoesNot) {
    CharacterManager* characters = CharacterManager::instance;
    UnlocksManager* unlocks = UnlocksManager::instance;
    RhythmManager* rhythm = RhythmManager::instance;
    ASSERT_TRUE(characters && unlocks && rhythm);
    ASSERT_GE(unlocks->characters.size(), 3u);
    ASSERT_GE(unlocks->tracks.size(), 3u);
    const CharacterRewardObject& owned = *unlocks->characters[1];
    const CharacterRewardObject& locked = *unlocks->characters[2];
    const TrackRewardObject& ownTrack = *unlocks->tracks[1];
    const TrackRewardObject& otherTrack = *unlocks->tracks[2];
    // With equal types the check on the locked character would pass even if its track had started.
    ASSERT_NE(ownTrack.bgmType, otherTrack.bgmType);
    unlocks->Unlock(owned);
    ASSERT_FALSE(unlocks->CheckUnlocked(locked));
    characters->EquipRewardToCharacter(owned.unlockId, ownTrack);
    // The locked character has a track of its own as well, so the music staying the same is due to
    // the lock and not to a missing track.
    characters->EquipRewardToCharacter(locked.unlockId, otherTrack);

    characters->SetCurrentCharacter(owned.unlockId, false);
    EXPECT_EQ(static_cast<int32_t>(rhythm->currentBGMType), ownTrack.bgmType);
    characters->SetCurrentCharacter(locked.unlockId, false);
    EXPECT_EQ(static_cast<int32_t>(rhythm->currentBGMType), ownTrack.bgmType) << "a character tried on keeps the music";
}

TEST_F(HeroTest, CheatButtonsAddCoinsAndUnlockEverythingOnlyAboveTheirThreshold) {
    UnlocksManager* unlocks = UnlocksManager::instance;
    CurrencyManager* wallet = CurrencyManager::instance;
    ASSERT_TRUE(unlocks && wallet);
    // A copy, not a reference: it is written back at the start of each case, because the first
    // button leaves everything unlocked and the second one needs locked items again.
    const UnlockDictionary owned = *unlocks->unlocksDictionary;
    const size_t locked = unlocks->GetAllLocked().size();
    ASSERT_GT(locked, 0u);
    const std::pair<std::function<void()>, int> cases[] = {
        {[] { StartScreen::instance->CheatButton(); }, 1000},
        {[] { PersistentUI::instance->CheatButton(); }, 600},
    };
    for (const auto& [press, threshold] : cases) {
        SCOPED_TRACE(threshold);
        *unlocks->unlocksDictionary = owned;
        wallet->Currency = Currency(0, 0, 0, threshold);
        press();
        // The amount held before the press decides. With 1000 universal coins the press ends at
        // 1100 and still unlocks nothing; with 1001 it unlocks everything. Both presses add 100 of
        // each colour.
        EXPECT_EQ(wallet->Currency, Currency(100, 100, 100, threshold + 100));
        EXPECT_EQ(unlocks->GetAllLocked().size(), locked) << "at the threshold nothing unlocks";
        wallet->Currency = Currency(0, 0, 0, threshold + 1);
        press();
        EXPECT_TRUE(unlocks->GetAllLocked().empty());
        EXPECT_EQ(wallet->Currency, Currency(100, 100, 100, threshold + 101));
    }
}

TEST_F(HeroTest, TheCharactersOwnTrackSurvivesTheShieldAContinueAndARestart) {
    CharacterManager* characters = CharacterManager::instance;
    UnlocksManager* unlocks = UnlocksManager::instance;
    RhythmManager* rhythm = RhythmManager::instance;
    ASSERT_TRUE(characters && unlocks && rhythm);
    const CharacterRewardObject& hero = *unlocks->characters[1];
    const TrackRewardObject& own = *unlocks->tracks[1];
    // If the character's track were also the default one, a fall back to the default after a
    // shield, a continue or a restart would go unnoticed.
    ASSERT_NE(own.bgmType, RhythmManager::DefaultTrack().bgmType);
    unlocks->Unlock(hero);
    unlocks->Unlock(own);
    characters->EquipRewardToCharacter(hero.unlockId, own);
    characters->SetCurrentCharacter(hero.unlockId, false);
    auto playing = [&] { return static_cast<int32_t>(rhythm->currentBGMType); };
    StartRun();
    Down(0, 0.0f);
    StepSeconds(0.3f);

    player->GetShield();
    EXPECT_EQ(playing(), own.shieldBgmType) << "shield up";
    // What the first obstacle met while shielded does.
    player->shieldDecayTimer = 1.15f;
    player->shieldDecayRoutine = player->StartCoroutine(player->SuperArmorRoutine());
    StepSeconds(0.6f);
    // The normal track is back while the hero may still be blinking. The further 1.5 s let the
    // routine end before the death below.
    EXPECT_EQ(playing(), own.bgmType) << "shield broken";
    StepSeconds(1.5f);

    player->StartCoroutine(player->GameOver());
    StepSeconds(1.0f);
    EXPECT_EQ(rhythm->currentTrack, nullptr) << "death stops the music";
    player->ContinueRun();
    StepSeconds(2.2f);
    EXPECT_EQ(playing(), own.bgmType) << "revived";
    // Compares the object and not just its type, as death had cleared the pointer and the revival
    // has to set it again.
    EXPECT_EQ(rhythm->currentTrack, &own);

    player->StartCoroutine(player->GameOver());
    StepSeconds(1.0f);
    player->RestartGame();
    Step();
    EXPECT_EQ(playing(), own.bgmType) << "restarted";
}

TEST_F(HeroTest, ABrokenShieldBlinksNineTimesFeelingEachHideAndSoundingEachShow) {
    // Vibration is switched on for the count and set back to 0 at the end. The checks in this test
    // are EXPECTs, which do not return, so the reset is reached even when one fails.
    Prefs::SetInt(Vibration::PREF_KEY, 1);
    StartRun();
    Down(0, 0.0f);
    StepSeconds(0.3f);
    player->GetShield();
    player->shieldDecayTimer = 1.15f;
    player->shieldDecayRoutine = player->StartCoroutine(player->SuperArmorRoutine());
    AudioSource* sfx = AudioManager::instance->SFXAudioSource;
    StepSeconds(0.55f);
    int hides = 0, shows = 0, feltOnHide = 0, feltOnShow = 0, soundOnHide = 0, soundOnShow = 0;
    // The effect source is silenced before each frame, so it plays only if that frame's toggle sounded.
    bool visible = player->playerCharacter->activeSelf();
    // Each frame is compared with the one before, and only frames in which the body's visibility
    // changed are counted. The loop ends with the routine, or after two seconds if it does not
    // stop.
    for (int i = 0; i < 120 && player->shieldDecayRoutine; ++i) {
        // The counter keeps running over the whole process, so a vibration is recognised by its
        // rise during this one frame.
        const int felt = Vibration::feltCount();
        sfx->Stop();
        Step();
        const bool now = player->playerCharacter->activeSelf();
        if (now == visible) continue;
        visible = now;
        const bool feltNow = Vibration::feltCount() > felt;
        const bool soundNow = sfx->isPlaying();
        (now ? shows : hides) += 1;
        (now ? feltOnShow : feltOnHide) += feltNow;
        (now ? soundOnShow : soundOnHide) += soundNow;
    }
    // Nine toggles from 1.15 s; the ninth hide and the final show fall in one frame, so four of each are seen.
    EXPECT_EQ(hides, 4);
    EXPECT_EQ(shows, 4);
    EXPECT_EQ(feltOnHide, 4);
    EXPECT_EQ(feltOnShow, 0);
    EXPECT_EQ(soundOnHide, 0);
    EXPECT_EQ(soundOnShow, 4);
    Prefs::SetInt(Vibration::PREF_KEY, 0);
}

TEST_F(HeroTest, TheHeroBanksAboutTheAxisOfTheSkinItWears) {
    CharacterManager* characters = CharacterManager::instance;
    UnlocksManager* unlocks = UnlocksManager::instance;
    const CharacterRewardObject* rocket = nullptr;
    for (const CharacterRewardObject* c : unlocks->characters)
        if (c->rewardLabel == "rocket") rocket = c;
    ASSERT_NE(rocket, nullptr);
    const Vec3 axis = rocket->defaultSkin->bankAxis;
    // The axis has to differ from the default one, or a hero that ignored its skin would pass as
    // well.
    ASSERT_NE(axis, SkinRewardObject().bankAxis) << "the rocket rolls its own way";
    unlocks->Unlock(*rocket);
    characters->SetCurrentCharacter(rocket->unlockId, false);
    StartRun();
    EXPECT_EQ(player->bankAxis, axis);
    Down(0, 1.25f);
    StepSeconds(0.3f);
    // The lean grows in proportion to the distance from the middle and reaches maxBank at xBound.
    // The hero's actual position is used, as it may not be exactly at 1.25 yet.
    const Quat expected = QuatFromEuler(axis * player->maxBank * (HeroX() / player->xBound));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(player->transform().localRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(HeroTest, ResumingFromAPauseWaitsForANewTouch) {
    StartRun();
    Down(0, 0.0f);
    StepSeconds(0.3f);
    ASSERT_TRUE(player->startedMoving);
    // No frame is stepped between the pause and the resume, so the reset has to happen in the call
    // itself. Finger 0 is still down, and even so it must not carry the hero on.
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_FALSE(player->startedMoving);
}

}  // namespace
}  // namespace zk
