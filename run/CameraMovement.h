#pragma once
#include "platform/core/Easing.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <optional>
#include <vector>

namespace zk {

/// A fixed camera pose of the scene: where a template camera stands and how wide it sees.
struct CameraPose {
    Vec3 position{0};
    Vec3 eulerAngles{0};
    float fieldOfView = 60.0f;
};

/// Flies the main camera between the scene's poses, offset by the hero's height, and moves the camera
/// rig (this object) after the hero, never far downward. The main camera is not a child of the rig:
/// after a flight to a running pose it rides at the rig's place, at the pose's depth. The background
/// camera is a child of the main camera and shares its field of view.
class CameraMovement : public SceneInstance<CameraMovement> {
public:
    static constexpr Ease CAMERA_EASE = Ease::OutCirc;

    void Awake() override;
    void OnEnable() override;

    void StartGame();
    void MoveWithCharacter();
    const CameraPose& CurrentGameCamera() const;
    void RestartCurrentCamera();
    void SwitchGameCamera();
    void CameraTo(const CameraPose& _targetCam, float _time, bool _baseOnPlayer);
    /// Flies any camera object to a pose (the select screens' cameras).
    static void CameraTween(GameObject& camToMove, const CameraPose& targetCam, float time);

    /// Field of view of a camera object; the renderer's camera component when there is one.
    static float FieldOfView(GameObject& camera);
    static void SetFieldOfView(GameObject& camera, float fieldOfView);
    /// Bursts `confettiEffect` over the view; a burst under way starts again from the beginning.
    void PlayConfetti();
    /// Bursts `portalEffect` where the hero stands.
    void PlayPortalEffect();

    GameObject* mainCamera = nullptr;
    GameObject* backgroundCamera = nullptr;
    CameraPose startCamera;
    std::vector<CameraPose> boostCameras;
    std::vector<CameraPose> gameCameras;
    GameObject* portalEffect = nullptr;
    GameObject* boostParticles = nullptr;
    GameObject* confettiEffect = nullptr;
    /// Holds the equipped skin's screen-wide particles; it rides with the rig, so they fill the view all climb.
    GameObject* persistentParticleParent = nullptr;
    int currentCamIndex = 0;
    float cameraMovementRange = 3.0f;
    float highestPoint = -1000.0f;

private:
    void FollowRig();
    Routine StartRoutine();
    Routine SwitchRoutine();
    Routine PortalSounds();
    bool InMain() const;
    std::optional<float> followPoseZ_;
    float HeroY() const;
};

}  // namespace zk
