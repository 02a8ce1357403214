#pragma once
#include "customisation/BeatEvents.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <functional>

namespace zk {

class Animator;
class CharacterRig;

/// Drives a character model's animator: steps through its idle animations on the music's half and full
/// beats, plays its death and dash, and fires the skin's dash particles. Sits on every character model.
class PlayerAnimation : public Component {
public:
    static constexpr const char* PLAYER_ANIM_WAIT = "IsWaiting";
    static constexpr const char* PLAYER_ANIM_INDEX = "IdleIndex";

    /// The beat clock's event and whether the run's hero is dead; the run sets both, as it sits above
    /// the models. Without a beat clock the models only breathe in their idle state.
    static inline Event<const BeatEventArgs&>* beatTick = nullptr;
    static inline std::function<bool()> heroIsDead;

    /// Called once before the first frame: the model turns a little away from the camera.
    void Start() override;
    void OnDestroy() override;

    /// Called by the rig at its creation; keeps the one beat subscription.
    void SetupAnimation(CharacterRig& _targetCharRig);
    /// Wraps `numIdleAnims` to 0 and -1 to the last unless `preventWrapping`, and hands it to the animator.
    void SetIdleAnimIndex(int index, bool preventWrapping);
    /// The hero's death: the dead material, and the "Death" state when the animator has one.
    void DeathAnimation();
    /// The hero back to life in the tutorial: "Dash" and the base material.
    void IdleAnimation();
    void AnimationsOnBeat(const BeatEventArgs& e);
    void AnimateOnBeat(const BeatEventArgs& e);
    /// Fires every particle effect of the skin tagged OnDash.
    void ParticleOnDash();
    void ParticleOnBeat(const BeatEventArgs&) {}

    CharacterRig* targetCharRig = nullptr;
    int32_t numIdleAnims = 0;
    int32_t idleAnimIndex = 0;

private:
    Animator* animator() const;

    Event<const BeatEventArgs&>* subscribedTo_ = nullptr;
};

/// Sits on the idle animation states: leaving one lets the next half or full beat start the next.
class IdleAnimationState : public StateBehaviour {
public:
    void OnStateExit(Animator& animator, int layer) override;

    /// Makes "IdleAnimationState" usable in animator data.
    static void Register();
};

}  // namespace zk
