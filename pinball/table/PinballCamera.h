#pragma once
#include "pinball/table/PinballTableConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Easing.h"

namespace zk {

class Camera;

/// Moves the main camera between the whole-table pose and a pose that follows the ball.
class PinballCamera : public Component {
public:
    PoseConfig fullPinballCamera;
    PoseConfig startingPinballCamera;
    /// Its height is added to the followed ball's height on the table.
    PoseConfig followingPinballCamera;
    GameObject* pinballFollowTarget = nullptr;
    /// The table, whose space the follow target's height is read in.
    GameObject* table = nullptr;
    Camera* mainCamera = nullptr;
    float minPinballY = -4.0f;
    float maxPinballY = 15.8f;
    float smoothTime = 0.025f;
    Ease cameraEase = Ease::InSine;
    bool activeLerp = true;

    void LateUpdate() override;
    /// The blend weight of the whole-table pose (1 = whole table).
    float Blend() const;
    /// Puts the camera on its target at once.
    void Snap();

private:
    /// Draws the table inside the safe area, so a notch's counters do not lie over its top bumpers.
    void FitToSafeArea() const;
    void Target(Vec3& position, float& fieldOfView) const;
};

}  // namespace zk
