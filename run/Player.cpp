/*
 * Runs the player's character through a whole run: steering, climbing, scoring, the shield, death,
 * continuing and restarting. Update drives HoldUpdate, which turns the finger into movement, and
 * LateUpdate then smooths the finger position for the next frame. Collisions and leaving the
 * screen both lead to the GameOver coroutine, which either offers a continue or goes on to
 * FinishGame. `gameStarted`, `gameOver` and `startedMoving` decide together whether the character
 * may move or die, so the restart and continue paths set them in a deliberate order. The score
 * itself lives in PersistentUI and is read and written through two small helpers.
 */
#include "run/Player.h"

#include "customisation/CharacterLooks.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "customisation/CurrentCharacterModel.h"
#include "customisation/PlayerAnimation.h"
#include "economy/BatteryState.h"
#include "economy/LevelManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/core/WallClock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "run/BatteryLevel.h"
#include "run/CameraMovement.h"
#include "run/GameOverScreen.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/PersistentUI.h"
#include "run/RhythmManager.h"
#include "run/RunReplay.h"
#include "run/RunStats.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/Sharing.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace zk {

namespace {

void PlaySfx(SFXType type, float volume) {
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(type, volume);
}

// Without the display the score reads as 0 and SetHudScore does nothing, so the player also works
// in a scene without it.
int HudScore() { return PersistentUI::instance ? PersistentUI::instance->score : 0; }

void SetHudScore(int score) {
    if (PersistentUI::instance) PersistentUI::instance->ChangeScore(score);
}

void SetFog(bool on) {
    ColorManager* colors = ColorManager::instance;
    if (!colors) return;
    // The game's fog settings go in before the fog is switched on; switching off leaves them as
    // they are.
    if (on) colors->SetFog(colors->gameFog);
    colors->SetFogOn(on);
}

// The current character's own track; the theme stands in while no character is known.
const TrackRewardObject& CharacterTrack() {
    const CharacterManager* characters = CharacterManager::instance;
    return characters && characters->currentCharacter.track ? *characters->currentCharacter.track : RhythmManager::DefaultTrack();
}

// The revival and the restart go back to the character's track.
void PlayCharacterTrack() {
    if (RhythmManager::instance) RhythmManager::instance->ChangeSong(CharacterTrack(), false, true);
}

// The shield swaps between the two versions of whatever is playing.
void PlayShieldVersion(bool shield) {
    RhythmManager* rhythm = RhythmManager::instance;
    if (!rhythm) return;
    // `currentTrack` is null after a death, because GameOver clears it, and then the character's
    // own track is used.
    rhythm->ChangeSong(rhythm->currentTrack ? *rhythm->currentTrack : CharacterTrack(), shield, true);
}

// Uses the device's local time zone, with hours from 0 to 23, for the morning achievement in
// FinishGame.
int LocalHour() {
    const std::time_t now = std::chrono::system_clock::to_time_t(WallClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour;
}

// Reused by the anti-tunnelling ray so a warm run casts without touching the heap.
std::vector<RaycastHit> rayHits;

}  // namespace

void Player::Awake() {
    RegisterInstance();
    rigidBody = GetComponent<Rigidbody>();
    gameObject().SetTag("Player");
    rayHits.reserve(16);
}

// Can run many times, so the flag keeps the subscription to one. The current character is handled
// at once because its selection may have been announced before this object was listening.
void Player::OnEnable() {
    if (!listensForCharacters_) {
        listensForCharacters_ = true;
        if (CharacterManager::instance && CharacterManager::instance->currentCharacterObject)
            OnCharacterSelected(*CharacterManager::instance->currentCharacterObject);
        CharacterManager::OnCharacterSelected.Add([this](const CharacterRewardObject& c) { OnCharacterSelected(c); }, this);
    }
    speedIndex = 0;
    SetFog(false);
}

void Player::OnDestroy() { CharacterManager::OnCharacterSelected.RemoveOwner(this); }

void Player::OnCharacterSelected(const CharacterRewardObject& selected) {
    // A locked character can be selected for viewing, but it does not change the music.
    if (!UnlocksManager::instance || !UnlocksManager::instance->CheckUnlocked(selected, false)) return;
    const TrackRewardObject* track = CharacterManager::instance ? CharacterManager::instance->currentCharacter.track : nullptr;
    if (track && RhythmManager::instance) RhythmManager::instance->ChangeSong(*track, false, true);
}

CharacterRig* Player::CharacterRig() const {
    const auto* model = playerCharacter ? playerCharacter->GetComponent<CurrentCharacterModel>() : nullptr;
    return model ? model->rig() : nullptr;
}

PlayerAnimation* Player::PlayerAnimation() const {
    // Inside this class the plain names CharacterRig and PlayerAnimation mean the methods, so the
    // types need the `zk::` prefix.
    const zk::CharacterRig* rig = CharacterRig();
    return rig ? rig->playerAnimation : nullptr;
}

// Maps the screen's centre to lane 0 and scales with the aspect ratio. At 1080 x 1920 the factor
// (w / h) * 16 / 9 is 1, so the right edge is exactly `xBound`; at 3:4 it is about 1.33 times
// `xBound`. The character thus moves as far as the finger on wider screens too.
float Player::LaneXOfScreenX(float screenX) const {
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    return 2.0f * xBound * (screenX / w - 0.5f) * (w / h) * 16.0f / 9.0f;
}

// The exact inverse of LaneXOfScreenX; a change to one formula has to be made in the other.
float Player::ScreenXOfLaneX(float laneX) const {
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    return (laneX / (2.0f * xBound * (w / h) * 16.0f / 9.0f) + 0.5f) * w;
}

// Resets the counters of a run and opens it for input. The character still waits, since HoldUpdate
// moves nothing until a touch sets `startedMoving`.
void Player::StartGame() {
    if (ObstacleManager::instance) ObstacleManager::instance->sheetsSpawned = 0;
    gameStarted = true;
    SetFog(true);
    // Starting the smoothed finger at mid-screen matches lane 0, so the first touch eases out from
    // the centre.
    inputPosition = Vec3(static_cast<float>(Application::screenWidth()) / 2.0f, 0, 0);
    SetHudScore(0);
    speedIndex = 0;
    if (speedReduction > 0) --speedReduction;
    if (sharing) sharing->SetSharingCameraEnabled(false);
    SetBankAxis();
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->GameStart(continueCount, BatteryStateName(BatteryLevel::GetBatteryState()));
}

void Player::SetBankAxis() {
    const CharacterManager* characters = CharacterManager::instance;
    // A character without a skin keeps the axis that was set before.
    if (characters && characters->currentCharacter.skin) bankAxis = characters->currentCharacter.skin->bankAxis;
}

void Player::Update() {
    // A boost ending puts the hero object back on layer 0; a shield still up keeps the solid parked.
    if (!solidActive_ && gameObject().layer() == 0) gameObject().SetLayer(SHIELDED_LAYER);
    if (!gameStarted || gameOver) return;
    HoldUpdate();
    // Three units of height make one point, rounded down: a height of 100 gives 33. The score only
    // rises, so sliding back costs nothing.
    const int heightScore = static_cast<int>(transform().position().y / 3.0f);
    if (HudScore() < heightScore) SetHudScore(heightScore);
}

void Player::LateUpdate() {
    // The finger's 0.025 s linear follow, stepped where tweens step (after Update), without a tween's
    // callback allocation every frame.
    if (!inputEasing_) return;
    inputElapsed_ += Time::deltaTime();
    // HoldUpdate restarts this follow on every frame with a touch. At 60 frames per second one
    // step covers 0.0167 / 0.025, about two thirds of the remaining gap, so the position closes in
    // quickly without jumping.
    const float t = std::min(1.0f, inputElapsed_ / INPUT_FOLLOW_SECONDS);
    inputPosition = inputFrom_ + (inputTo_ - inputFrom_) * t;
    if (t >= 1.0f) inputEasing_ = false;
}

// Chooses the steering finger, updates the speed, moves and tilts the character, then checks the
// path for a skipped obstacle. It uses the finger position smoothed in the previous frame's
// LateUpdate.
void Player::HoldUpdate() {
    if (gameOver || !gameObject().activeInHierarchy() || !gameStarted) return;
    Vec3 target = transform().position();
    const Vec3 old = target;

    bool holding = false;
    const Touch* touch = nullptr;
    // Fingers the interface took (a panel, a button) never steer.
    int count = 0;
    for (const Touch& t : Input::touches())
        if (!Input::IsFingerClaimed(t.fingerId) && count++ == 0) touch = &t;
    if (count == 0) {
        currentTouchID = -1;
    } else {
        // A lone finger is adopted at once. With several down, the one already steering keeps
        // control, so resting a second finger on the screen does not make the character jump
        // across.
        if (currentTouchID == -1 || count == 1) {
            currentTouchID = touch->fingerId;
        } else if (touch->fingerId != currentTouchID) {
            for (const Touch& t : Input::touches())
                if (t.fingerId == currentTouchID && !Input::IsFingerClaimed(t.fingerId)) {
                    touch = &t;
                    break;
                }
        }
    }
    if (touch && !isBoosting) {
        // Taking control ends any tween still running on the character, which would otherwise pull
        // against the steering.
        Tween::Cancel(gameObject());
        inputFrom_ = inputPosition;
        inputTo_ = Vec3(touch->position.x, touch->position.y, 0);
        inputElapsed_ = 0;
        inputEasing_ = true;
        startedMoving = true;
        holding = true;
    }
    if (stopMovement || !startedMoving || !gameStarted) return;

    const float targetSpeed = TargetSpeed();
    const float dt = Time::deltaTime();
    if (holding) {
        // At or below zero the character is standing or sliding back, so the dash effect goes with
        // the change to climbing. From a speed of -4 this lasts about 4 / 32 = 0.125 s, so the
        // call can come on several frames.
        if (speed <= 0)
            if (zk::PlayerAnimation* animation = PlayerAnimation()) animation->ParticleOnDash();
        if (speed < targetSpeed)
            speed += dt * 32.0f;
        else if (speed > targetSpeed)
            speed = targetSpeed;
        target.x = LaneXOfScreenX(inputPosition.x);
    } else if (speed > targetSpeed / -2.5f) {
        speed += dt * -16.0f;
    }
    // The factor 3 matches the three units per point in Update, so a speed of 10 climbs 30 units,
    // or 10 points, per second.
    const Vec3 next = target + Vec3(0, 1, 0) * (dt * 3.0f * speed);
    transform().SetPosition(next);
    // The tilt grows evenly with the distance from the centre: half of `xBound` gives half of
    // `maxBank`. Outside `xBound`, which wide screens allow, it exceeds `maxBank`.
    transform().SetLocalEulerAngles(bankAxis * maxBank * (next.x / xBound));
    if (CameraMovement::instance) CameraMovement::instance->MoveWithCharacter();

    // The position is set directly, so a quick swipe could carry the character past a thin
    // obstacle between two frames. Only sideways steps above 0.5 are checked, which also keeps
    // `distance` above zero for the division below.
    if (std::fabs(next.x - old.x) > 0.5f) {
        const Vec3 origin(old.x, next.y, next.z);
        const Vec3 travel = next - old;
        const float distance = glm::length(travel);
        Physics::RaycastAll(origin, travel / distance, distance, rayHits);
        for (const RaycastHit& hit : rayHits) {
            // The ray can meet the player's own colliders, which are skipped. The first foreign
            // hit decides: an obstacle puts the character at the hit point, where the two can
            // touch, and other hits change nothing.
            if (!hit.collider || hit.collider->GetComponentInParent<Player>() == this) continue;
            if (hit.collider->CompareTag("Obstacle")) transform().SetPosition(hit.point);
            break;
        }
    }
}

void Player::ClearMagnet() {
    if (!isMagnetized) return;
    isMagnetized = false;
    if (magnetParticles) magnetParticles->SetActive(false);
}

void Player::SpecialPassed() {
    ClearMagnet();
    ++speedIndex;
    Vibration::Vibrate(10);
    if (ObstacleManager* manager = ObstacleManager::instance) {
        // The index alternates between 0 and 1 with each special passed.
        if (++manager->specialIndex > 1) manager->specialIndex = 0;
    }
}

void Player::OnCollisionEnter(const Collision& collision) {
    // Once `gameOver` is set, further contacts of the tumbling body are ignored, so one death is
    // counted once.
    if (gameOver || !collision.gameObject || !collision.gameObject->CompareTag("Obstacle")) return;
    if (AnalyticsManager::instance) {
        const ObstacleSheet* sheet = ObstacleSheet::OwnerOf(*collision.gameObject);
        AnalyticsManager::instance->DiedToObstacle(sheet ? sheet->gameObject().name() : std::string("none"));
    }
    Vibration::Vibrate(100);
    StartCoroutine(GameOver());
    if (rigidBody) {
        // The impact's velocity and spin are multiplied by ten to throw the character off.
        // ContinueRunRoutine and RestartGame must clear both again.
        rigidBody->SetVelocity(rigidBody->velocity() * 10.0f);
        rigidBody->SetAngularVelocity(rigidBody->angularVelocity() * 10.0f);
    }
    PlaySfx(SFXType::pb_paddle, 1.0f);
    SpawnLoseParticles();
}

// Keeps one burst object and rebuilds it only when it is gone or the skin's effect has a different
// name, so repeated deaths with the same skin reuse it.
void Player::SpawnLoseParticles() {
    const zk::CharacterRig* rig = CharacterRig();
    const SkinRewardObject* skin = rig ? rig->EquippedSkin() : nullptr;
    if (!skin) return;
    CharacterLooks& looks = CharacterLooks::Shared();
    const std::string& effect = looks.SkinLoseParticles(*skin);
    if (effect.empty()) return;
    if (!loseParticles_ || loseParticlesName_ != effect) {
        if (GameObject* old = loseParticles_.get()) GameObject::Destroy(old);
        GameObject* made = Instantiate([&](GameObject& root) { looks.BuildParticles(effect, root); }, "Lose Particles");
        // The burst should fire only through the Play call below, at the position set there.
        made->GetComponent<ParticleSystem>()->playOnAwake = false;
        loseParticles_ = made;
        loseParticlesName_ = effect;
    }
    loseParticles_->transform().SetPosition(transform().position());
    loseParticles_->transform().SetRotation(Quat(1, 0, 0, 0));
    if (auto* system = loseParticles_->GetComponent<ParticleSystem>()) {
        // A burst still fading from the last death would otherwise swallow this one.
        system->Stop();
        system->Play();
    }
}

// A shield does not help here: sliding out of view ends the run in any case. Before the first
// touch the event is ignored, so a waiting character cannot die.
void Player::OnBecameInvisible() {
    if (gameOver || !startedMoving || !gameStarted || !gameObject().activeInHierarchy()) return;
    if (AnalyticsManager::instance) AnalyticsManager::instance->DiedToScreen();
    ++screenDeaths;
    StartCoroutine(GameOver());
}

void Player::TriggerEntered(Collider& other) {
    if (!stopMovement && other.CompareTag("Portal")) {
        if (CameraMovement::instance) CameraMovement::instance->SwitchGameCamera();
        ++portalsPassed;
        SpecialPassed();
    }
    // While shielded the solid meets nothing, so obstacles are noticed through this trigger. The
    // timer rests at 1000 when no break is running; setting it to 1.15 makes the test fail for the
    // next obstacles, so only one SuperArmorRoutine starts.
    if (!gameOver && other.CompareTag("Obstacle") && !other.isTrigger() && isShielded && shieldDecayTimer > 10.0f) {
        shieldDecayTimer = 1.15f;
        Vibration::Vibrate(100);
        shieldDecayRoutine = StartCoroutine(SuperArmorRoutine());
    }
}

void Player::OnApplicationPause(bool paused) {
    // Coming back to the app makes the character wait for a new touch, so it does not slide out of
    // view before the player is ready.
    if (!paused && gameStarted && !gameOver && startedMoving) startedMoving = false;
}

// Also handles a pickup while the old shield is breaking. The break is stopped, the blinking
// character is made visible and the timer goes back to its resting value. The music changes only
// if the shield had already been counted as lost.
void Player::GetShield() {
    if (!isShielded) {
        isShielded = true;
        PlayShieldVersion(true);
    }
    if (shieldDecayRoutine) {
        StopCoroutine(shieldDecayRoutine);
        if (playerCharacter) playerCharacter->SetActive(true);
        shieldDecayTimer = 1000.0f;
        if (shieldParticles) Tween::Cancel(*shieldParticles);
        shieldDecayRoutine = {};
    }
    if (shieldParticles) {
        shieldParticles->SetActive(true);
        shieldParticles->transform().SetLocalScale(Vec3(1.5f));
        Tween::Scale(*shieldParticles, Vec3(1.0f), 0.25f);
    }
    SetSolidActive(false);
}

void Player::SetSolidActive(bool active) {
    // A body whose only solid is switched off stops carrying its triggers, so the solid is parked on a
    // layer that meets nothing instead.
    solidActive_ = active;
    gameObject().SetLayer(active ? 0 : SHIELDED_LAYER);
}

// Plays out a broken shield: half a second of bursting bubble, then blinking until the timer runs
// out. The solid stays parked the whole time, so the character cannot be hit for at least 0.5 +
// 1.17 s.
Routine Player::SuperArmorRoutine() {
    if (auto* pop = shieldPopParticles ? shieldPopParticles->GetComponent<ParticleSystem>() : nullptr) {
        // A pop still fading from the last break would otherwise swallow this one.
        pop->Stop();
        pop->Play();
    }
    if (shieldParticles) {
        // The callback captures the bubble itself, not the player, so it does not read a member
        // that may have changed by then.
        GameObject* bubble = shieldParticles;
        Tween::Cancel(*bubble);
        bubble->transform().SetLocalScale(Vec3(1.0f));
        Tween::Scale(*bubble, Vec3(2.0f), 0.5f).SetEase(Ease::InOutBounce).SetOnComplete([bubble] {
            bubble->transform().SetLocalScale(Vec3(1.0f));
            bubble->SetActive(false);
        });
    }
    PlaySfx(SFXType::charge_blast, 0.25f);
    co_await WaitForSeconds(0.5f);
    PlayShieldVersion(false);
    isShielded = false;
    // From 1.15 in steps of 0.13 this takes nine passes, about 1.17 s. Nine switches leave a
    // visible character hidden, which is why it is switched on again after the loop.
    while (shieldDecayTimer > 0.0f) {
        co_await WaitForSeconds(0.13f);
        if (playerCharacter) {
            const bool visible = playerCharacter->activeSelf();
            playerCharacter->SetActive(!visible);
            if (visible)
                Vibration::Vibrate(3);
            else
                PlaySfx(SFXType::pb_wall, 0.3f);
        }
        shieldDecayTimer -= 0.13f;
    }
    if (playerCharacter) playerCharacter->SetActive(true);
    shieldDecayTimer = 1000.0f;
    // The solid returns only when the blinking is over; `isShielded` went false earlier, so that
    // flag alone does not tell whether the character can be hit.
    SetSolidActive(true);
    shieldDecayRoutine = {};
}

// No continue is offered at the limit or during the tutorial. The first one also needs a rewarded
// advert ready; later ones in the same run are offered without that.
bool Player::CanOfferContinue() const {
    if (continueCount >= continueNumberLimit) return false;
    if (SaveManager::instance && SaveManager::instance->saveData &&
        SaveManager::instance->saveData->tutorialStep != TutorialStep::Complete)
        return false;
    const bool adReady = AdsManager::instance && AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG);
    return adReady || continueCount != 0;
}

// Everything before the first wait belongs to the moment of death: movement and music stop, the
// event is raised and the screenshot is taken. After a frame the run either ends or offers a
// continue, and both ways award experience first.
Routine Player::GameOver() {
    Tween::Cancel(gameObject());
    inputEasing_ = false;
    gameOver = true;
    ++deaths;
    SetFog(false);
    OnGameOver.Invoke();
    // The score is copied before the waits, so the rest of the routine works with the value at
    // death.
    const int score = HudScore();
    if (zk::PlayerAnimation* animation = PlayerAnimation()) animation->DeathAnimation();
    PlaySfx(SFXType::Lose, 0.5f);
    if (AudioManager::instance && AudioManager::instance->BGMAudioSource) AudioManager::instance->BGMAudioSource->Stop();
    if (RhythmManager::instance) RhythmManager::instance->currentTrack = nullptr;
    ClearMagnet();
    if (sharing) sharing->CaptureScreenshot();
    if (AnalyticsManager::instance) {
        const CharacterRewardObject* played = CharacterManager::instance ? CharacterManager::instance->currentCharacterObject
                                                                         : nullptr;
        AnalyticsManager::instance->GameEnd(continueCount, score, played ? played->GetEnglishRewardName() : std::string("Zapkin"));
    }
    co_await NextFrame();
    if (!CanOfferContinue()) {
        continueCount = 0;
        continueExtraScore = score - preContinueScore;
        if (LevelManager::instance) co_await LevelManager::instance->GiveExpRoutine(score - preContinueScore);
        StartCoroutine(FinishGame());
    } else {
        // Only the points since the last continue earn experience. A death at 40 awards 40 and
        // stores 40 as `preContinueScore`; a second death at 55 awards 55 - 40 = 15.
        if (LevelManager::instance) co_await LevelManager::instance->GiveExpRoutine(score - preContinueScore);
        if (GameOverScreen::instance) GameOverScreen::instance->AttemptShowContinue();
        preContinueScore = score;
    }
}

Routine Player::FinishGame() {
    const int score = HudScore();
    RunStats::RunFinished(score);
    co_await WaitForEndOfFrame();
    if (sharing) sharing->GeneratePostcard();
    Tween::Cancel(gameObject());
    if (GameOverScreen::instance) GameOverScreen::instance->ShowGameOverScreen();
    if (SocialManager* social = SocialManager::instance) {
        // Tested from the highest limit down, so one achievement is reported: a score of 250 gives
        // BatteryMan and not the lower ones.
        if (score >= 400)
            social->ReportAchievement(Achievements::BatteryLegend, 100);
        else if (score >= 200)
            social->ReportAchievement(Achievements::BatteryMan, 100);
        else if (score >= 100)
            social->ReportAchievement(Achievements::Zapkin, 100);
        else if (score >= 50)
            social->ReportAchievement(Achievements::BatteryBaby, 100);
        const int hour = LocalHour();
        // Hour 11 is included, so the window lasts from 6:00 to 11:59.
        if (hour >= 6 && hour <= 11 && PersistentUI::instance && PersistentUI::instance->GetBatteryState() == BatteryState::Red)
            social->ReportAchievement(Achievements::ForgotToCharge, 100);
        if (continueCount >= 1 && continueExtraScore <= 1) social->ReportAchievement(Achievements::Whoops, 100);
    }
}

void Player::ContinueRun() { StartCoroutine(ContinueRunRoutine()); }

// Brings the character back at the height of its score and keeps `gameOver` set until the end.
// Update therefore ignores touches during the 1.1 + 0.65 + 0.15 = 1.9 s of the revival effect.
Routine Player::ContinueRunRoutine() {
    if (PersistentUI::instance) PersistentUI::instance->ShowGameScore();
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->GameStart(continueCount + 1, BatteryStateName(BatteryLevel::GetBatteryState()));
    SetFog(true);
    continueExtraScore = 0;
    if (playerCharacter) playerCharacter->SetActive(false);
    if (sharing) sharing->SetSharingCameraEnabled(false);
    startedMoving = false;
    co_await WaitForEndOfFrame();

    // Reverses the division in Update: a score of 50 puts the character at height 150, which
    // counts as 50 again. The obstacles are rebuilt for the same height.
    const float height = static_cast<float>(HudScore() * 3);
    if (ObstacleManager::instance) ObstacleManager::instance->Restart(height);
    Tween::Cancel(gameObject());
    if (CameraMovement::instance) CameraMovement::instance->RestartCurrentCamera();
    if (GameOverScreen::instance) GameOverScreen::instance->HideCanvas();
    if (rigidBody) {
        // The body is kinematic while it is moved, and the velocities from the crash are cleared,
        // so the character does not go on tumbling after the jump.
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(Vec3(0));
        rigidBody->SetAngularVelocity(Vec3(0));
    }
    transform().SetPosition(Vec3(0, height, 0));
    transform().SetRotation(Quat(1, 0, 0, 0));
    if (rigidBody) rigidBody->SetIsKinematic(false);
    if (CameraMovement::instance) CameraMovement::instance->RestartCurrentCamera();
    PlayCharacterTrack();
    if (RhythmManager::instance) RhythmManager::instance->ChangeTempoByIndex(speedIndex);
    if (auto* revive = reviveParticles ? reviveParticles->GetComponent<ParticleSystem>() : nullptr) {
        revive->Stop();
        revive->Play();
    }
    Vibration::Vibrate(1100, 4);
    co_await WaitForSeconds(1.1f);
    if (playerCharacter) playerCharacter->SetActive(true);
    Vibration::Vibrate(650, 12);
    co_await WaitForSeconds(0.65f);
    PlaySfx(SFXType::pb_goodPrize, 0.85f);
    co_await WaitForSeconds(0.15f);
    ++continueCount;
    // Each continue lowers the cap by one, and a run still at low speed is limited by
    // `speedIndex`. At index 8 the first continue gives min(8, 7 - 1) = 6.
    speedReduction = std::min(speedIndex, 7 - continueCount);
    gameOver = false;
}

void Player::BurstCoinParticles(Vec3 worldPos, Color color) {
    auto* system = coinParticles ? coinParticles->GetComponent<ParticleSystem>() : nullptr;
    if (!system) return;
    // The look's burst is the count; the system never plays, so its own burst never fires twice.
    const int count = system->bursts.empty() ? 0 : system->bursts.front().count;
    // The single emitter is moved to each coin, and both start colours are set so that neither
    // keeps the colour of the previous one.
    coinParticles->transform().SetPosition(worldPos);
    system->startColor = color;
    system->startColor2 = color;
    system->Emit(count);
}

// Puts the whole run back to height 0: score, obstacles, character, body, camera and music, in
// that order of dependence. StartGame comes last because it opens the run, and DelayGameStart then
// holds it back for a moment.
void Player::RestartGame() {
    // Before the sheets are drawn again: the run's replay starts from here.
    if (RunReplay* replay = RunReplay::current(); replay && gameObject().scene() && gameObject().scene()->name() == "Main")
        replay->RunStarting(true);
    SetHudScore(0);
    if (PersistentUI::instance) PersistentUI::instance->ShowGameScore();
    if (sharing) sharing->SetSharingCameraEnabled(false);
    startedMoving = false;
    gameStarted = false;
    Tween::Cancel(gameObject());
    if (ObstacleManager::instance) {
        ObstacleManager::instance->sheetsSpawned = 0;
        ObstacleManager::instance->Restart(0);
    }
    transform().SetPosition(Vec3(0));
    transform().SetRotation(Quat(1, 0, 0, 0));
    if (CameraMovement::instance) CameraMovement::instance->RestartCurrentCamera();
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(Vec3(0));
        rigidBody->SetAngularVelocity(Vec3(0));
    }
    if (GameOverScreen::instance) GameOverScreen::instance->HideCanvas();
    if (playerCharacter) playerCharacter->SetActive(true);
    // Unlike in ContinueRunRoutine, this can be cleared at once, because `gameStarted` is already
    // false and blocks movement by itself.
    gameOver = false;
    continueCount = 0;
    // A finished run's last continue must not lower the next run's experience.
    preContinueScore = 0;
    if (rigidBody) rigidBody->SetIsKinematic(false);
    PlayCharacterTrack();
    if (RhythmManager::instance) RhythmManager::instance->ChangeTempoByIndex(speedIndex);
    StartGame();
    StartCoroutine(DelayGameStart());
}

Routine Player::DelayGameStart() {
    // Takes back the flag StartGame has just set. For half a second touches cannot start the
    // climb, and a finger still down after that starts it.
    gameStarted = false;
    co_await WaitForSeconds(0.5f);
    gameStarted = true;
}

}  // namespace zk
