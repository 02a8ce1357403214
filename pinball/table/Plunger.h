#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace zk {

class LaneGate;
class PinballCamera;
class Rigidbody;

/// The plunger's two animations: "Plunger_Anim_Tension" sinks the head with the pull; "Plunger_Anim_Release"
/// drives it up past its rest and back. Normalised time runs 0 to 1.
struct PlungerAnimator {
    static constexpr const char* TENSION = "Plunger_Anim_Tension";
    static constexpr const char* RELEASE = "Plunger_Anim_Release";
    std::string state;
    float normalizedTime = 0.0f;
    float speed = 1.0f;

    void Play(const std::string& name, float time) {
        state = name;
        normalizedTime = time;
    }
    /// Height of the head above its rest for the current state and time.
    float HeadOffset(float pullDepth, float overshoot) const;
};

/// Holds the main ball at the bottom of the launch lane; a downward drag pulls, letting go launches.
class Plunger : public Component {
public:
    PinballCamera* pinballCamera = nullptr;
    Rigidbody* ball = nullptr;
    GameObject* entirePinballParent = nullptr;
    PlungerAnimator plungerAnimation;
    float animationTime = 0.0f;
    bool ready = false;
    LaneGate* closingWall = nullptr;
    float pullPower = 24.0f;
    float maxPull = 1.2f;
    /// Longest pull counted, in full pulls.
    float maxPercent = 2.0f;
    float pullDepth = 0.8f;
    float overshoot = 0.5f;
    /// Ball height (table space) at which the release lets go of it.
    float launchHeight = -2.45f;
    float releaseSeconds = 0.12f;
    /// Where the held ball sits, in the plunger's space.
    Vec3 ballRestOffset{0, 0.35f, 0};
    float startDrag = 0.0f;
    float distDrag = 0.0f;
    bool isPulling = false;
    static inline bool released = false;
    RoutineHandle pullingRoutine;
    /// The impulse of the last launch (for the screen's feedback and tests).
    float lastLaunchImpulse = 0.0f;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    /// Takes the main ball: it rests on the head until the next launch.
    void HoldBall();
    bool launching() const { return launching_; }

private:
    Routine Release();
    void ApplyAnimation();
    float BallHeight() const;
    Vec3 restLocalPosition_{0};
    bool launching_ = false;
    /// The finger of the pull in progress.
    int pullFinger_ = -1;
};

}  // namespace zk
