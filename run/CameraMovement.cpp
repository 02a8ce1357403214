/*
 * Flies the main camera between fixed poses and carries a rig object after the hero. CameraTo
 * starts each flight and, for a pose based on the hero, stores the pose's depth. Once that flight
 * is over, FollowRig copies the rig's x and y to the main camera and keeps the stored depth.
 * StartRoutine and SwitchRoutine choose a running pose, time their waits to the flights and then
 * let the hero move. currentCamIndex ties these together, since the rig takes its offset from the
 * pose it selects.
 */
#include "run/CameraMovement.h"

#include "customisation/ColorManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "run/BlockLook.h"
#include "run/ObstacleManager.h"
#include "run/Player.h"
#include "run/RunReplay.h"
#include "shell/AudioManager.h"

namespace zk {

namespace {

// Field of view of camera objects without a camera component (bare test rigs); keyed by object.
struct FovEntry {
    const GameObject* camera;
    float fieldOfView;
};
std::vector<FovEntry> fovs;

}  // namespace

float CameraMovement::FieldOfView(GameObject& camera) {
    if (const Camera* c = camera.GetComponent<Camera>()) return c->fieldOfView;
    for (const FovEntry& e : fovs)
        if (e.camera == &camera) return e.fieldOfView;
    // A bare camera object that was never given a value reads as 60 degrees, the same default as a
    // CameraPose.
    return 60.0f;
}

void CameraMovement::SetFieldOfView(GameObject& camera, float fieldOfView) {
    if (Camera* c = camera.GetComponent<Camera>()) {
        c->fieldOfView = fieldOfView;
        return;
    }
    for (FovEntry& e : fovs)
        if (e.camera == &camera) {
            e.fieldOfView = fieldOfView;
            return;
        }
    fovs.push_back({&camera, fieldOfView});
}

bool CameraMovement::InMain() const {
    const Scene* scene = gameObject().scene();
    return scene && scene->name() == "Main";
}

float CameraMovement::HeroY() const { return Player::instance ? Player::instance->transform().position().y : 0.0f; }

void CameraMovement::Awake() {
    RegisterInstance();
    if (ColorManager::instance && backgroundCamera)
        ColorManager::instance->SetBackgroundCamera(backgroundCamera->GetComponent<Camera>());
    if (InMain() && mainCamera && !gameCameras.empty()) {
        // The drawn number indexes the list directly, so this relies on Random::Range leaving out
        // its upper bound. currentCamIndex stays untouched: the random pose is only a place to
        // start from, and the flight in OnEnable leaves it for startCamera.
        const CameraPose& pose = gameCameras[static_cast<size_t>(Random::Range(0, static_cast<int>(gameCameras.size())))];
        mainCamera->transform().SetPosition(pose.position);
        mainCamera->transform().SetEulerAngles(pose.eulerAngles);
        SetFieldOfView(*mainCamera, pose.fieldOfView);
    }
}

void CameraMovement::OnEnable() {
    if (InMain()) CameraTo(startCamera, 0.125f, false);
}

// The goal is worked out once, at the call: a pose at y 2 with the hero at y 10 gives y 12,
// however far the hero climbs during the flight. FollowRig makes up the difference afterwards.
void CameraMovement::CameraTo(const CameraPose& _targetCam, float _time, bool _baseOnPlayer) {
    if (mainCamera) Tween::Cancel(*mainCamera);
    if (backgroundCamera) Tween::Cancel(*backgroundCamera);
    // The rig may still be gliding from RestartCurrentCamera, whose updates call FollowRig; that
    // glide ends here too.
    Tween::Cancel(gameObject());
    // Left empty for a pose that ignores the hero, which makes FollowRig return early and leaves
    // the camera standing at that pose.
    followPoseZ_ = _baseOnPlayer ? _targetCam.position.z : std::optional<float>();
    const Vec3 goal = _targetCam.position + (_baseOnPlayer ? Vec3(0, HeroY(), 0) : Vec3(0));
    if (!mainCamera) return;
    if (_time > 0) {
        Tween::Move(*mainCamera, goal, _time).SetEase(CAMERA_EASE);
        Tween::Rotate(*mainCamera, _targetCam.eulerAngles, _time).SetEase(CAMERA_EASE);
        GameObject* main = mainCamera;
        GameObject* background = backgroundCamera;
        // One value tween drives both fields of view, so the background never shows a different
        // zoom from the main camera in mid-flight.
        Tween::Value(main, FieldOfView(*main), _targetCam.fieldOfView, _time, [main, background](float fov) {
            SetFieldOfView(*main, fov);
            if (background) SetFieldOfView(*background, fov);
        }).SetEase(CAMERA_EASE);
        return;
    }
    mainCamera->transform().SetPosition(goal);
    mainCamera->transform().SetEulerAngles(_targetCam.eulerAngles);
    SetFieldOfView(*mainCamera, _targetCam.fieldOfView);
    if (backgroundCamera) SetFieldOfView(*backgroundCamera, _targetCam.fieldOfView);
}

void CameraMovement::CameraTween(GameObject& camToMove, const CameraPose& targetCam, float time) {
    Tween::Cancel(camToMove);
    Tween::Move(camToMove, targetCam.position, time).SetEase(CAMERA_EASE);
    Tween::Rotate(camToMove, targetCam.eulerAngles, time).SetEase(CAMERA_EASE);
    GameObject* cam = &camToMove;
    Tween::Value(cam, FieldOfView(camToMove), targetCam.fieldOfView, time, [cam](float fov) {
        SetFieldOfView(*cam, fov);
    }).SetEase(CAMERA_EASE);
}

void CameraMovement::StartGame() {
    if (RunReplay* replay = RunReplay::current(); replay && InMain()) replay->RunStarting(false);
    StartCoroutine(StartRoutine());
}

Routine CameraMovement::StartRoutine() {
    currentCamIndex = 0;
    CameraTo(CurrentGameCamera(), 0.125f, true);
    // The same length as the flight above, so the hero starts when the camera is due at the
    // running pose. Change both numbers together.
    co_await WaitForSeconds(0.125f);
    if (Player::instance) Player::instance->StartGame();
}

// An index outside the list, or an empty list, yields a shared default pose at the origin, so
// callers can use the result without checking.
const CameraPose& CameraMovement::CurrentGameCamera() const {
    static const CameraPose none;
    if (currentCamIndex < 0 || currentCamIndex >= static_cast<int>(gameCameras.size())) return none;
    return gameCameras[static_cast<size_t>(currentCamIndex)];
}

// The rig rises freely but sinks only a limited way. With highestPoint 20 and a range of 3, it
// follows the hero down while its own y is above 17, then holds until the goal is above it again.
// The test reads the rig's y before the move, so the last step down may end below 17.
void CameraMovement::MoveWithCharacter() {
    const CameraPose& pose = CurrentGameCamera();
    Transform& rig = transform();
    const Vec3 goal(pose.position.x, pose.position.y + HeroY(), rig.position().z);
    const float rigY = rig.position().y;
    // The second half also catches a new climb that starts below the old peak. highestPoint then
    // drops to that goal, and the range is measured from there.
    if (highestPoint < goal.y || goal.y > rigY) {
        highestPoint = goal.y;
        rig.SetPosition(goal);
    } else if (highestPoint - cameraMovementRange < rigY) {
        rig.SetPosition(goal);
    }
    FollowRig();
}

void CameraMovement::PlayConfetti() {
    if (!confettiEffect) return;
    confettiEffect->SetActive(true);
    if (auto* system = confettiEffect->GetComponent<ParticleSystem>()) system->Replay();
}

void CameraMovement::PlayPortalEffect() {
    if (!portalEffect) return;
    if (Player::instance) portalEffect->transform().SetPosition(Player::instance->transform().position());
    ReplayEffect(*portalEffect);
}

void CameraMovement::FollowRig() {
    // The main camera rides on the rig once its flight to a running pose is over.
    if (!mainCamera || !followPoseZ_ || Tween::IsTweening(*mainCamera)) return;
    const Vec3 rig = transform().position();
    mainCamera->transform().SetPosition(Vec3(rig.x, rig.y, *followPoseZ_));
}

void CameraMovement::RestartCurrentCamera() {
    const CameraPose& pose = CurrentGameCamera();
    const Vec3 goal(pose.position.x, pose.position.y + HeroY(), transform().position().z);
    CameraMovement* self = this;
    // The camera is not a child of the rig, so each step of the glide has to pass the rig's
    // position on through FollowRig.
    Tween::Move(gameObject(), goal, 0.15f).SetEase(Ease::InOutSine).SetOnUpdate([self](float) { self->FollowRig(); });
}

void CameraMovement::SwitchGameCamera() {
    Player* player = Player::instance;
    if (!player || !player->startedMoving || player->gameOver) return;
    StartCoroutine(SwitchRoutine());
}

Routine CameraMovement::SwitchRoutine() {
    const int count = static_cast<int>(gameCameras.size());
    int c = Random::Range(0, count);
    // Drawing the current pose again moves on to the next one, wrapping at the end: with 4 poses,
    // a draw of 3 while 3 is current gives 0. A single pose stays as it is.
    if (count > 0 && c == currentCamIndex) c = (c + 1) % count;
    PlayPortalEffect();
    StartCoroutine(PortalSounds());
    // The hero is held through the waits below and released in the last line. Any new early exit
    // from this routine must release the hero too.
    if (Player::instance) Player::instance->stopMovement = true;
    co_await WaitForSeconds(0.175f);
    if (InMain()) {
        if (ObstacleManager::instance) ObstacleManager::instance->Restart(transform().position().y + 4.5f);
        if (ColorManager::instance) ColorManager::instance->ChangeThemedColors();
        if (c >= 0 && c < count) CameraTo(gameCameras[static_cast<size_t>(c)], 0.175f, true);
        currentCamIndex = c;
        co_await WaitForSeconds(0.175f);
    }
    co_await WaitForEndOfFrame();
    if (Player::instance) Player::instance->stopMovement = false;
}

// Four hits of rising volume, 0.05 s apart. The loudest falls at about 0.15 s, shortly before the
// first wait in SwitchRoutine ends.
Routine CameraMovement::PortalSounds() {
    for (float volume : {0.25f, 0.5f, 0.75f, 1.0f}) {
        if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Collision, volume);
        co_await WaitForSeconds(0.05f);
    }
}

}  // namespace zk
