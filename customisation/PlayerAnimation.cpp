/*
 * Connects a character's animator to the beat. A half or full beat raises the wait flag and
 * advances the idle index; further beats are ignored until `IdleAnimationState` lowers the flag as
 * its state is left. Death and revival jump straight to a named state and park the index at -1.
 * `SetupAnimation` has to run first, since the animator is reached through the rig.
 */
#include "customisation/PlayerAnimation.h"

#include "customisation/CharacterRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace zk {

namespace {

constexpr float FIRST_TURN_DEG = -5.0f;

}  // namespace

void PlayerAnimation::Start() { transform().SetLocalEulerAngles(transform().localEulerAngles() + Vec3(0, FIRST_TURN_DEG, 0)); }

void PlayerAnimation::OnDestroy() {
    // The subscribed callback holds `this`, so it must not outlive the component.
    if (subscribedTo_) subscribedTo_->RemoveOwner(this);
    subscribedTo_ = nullptr;
}

void PlayerAnimation::SetupAnimation(CharacterRig& _targetCharRig) {
    targetCharRig = &_targetCharRig;
    // Dropping the old subscription first keeps a repeated setup from advancing the idle twice per
    // beat. `beatTick` is read only here, so a clock set later needs another setup.
    if (subscribedTo_) subscribedTo_->RemoveOwner(this);
    subscribedTo_ = beatTick;
    if (subscribedTo_) subscribedTo_->Add([this](const BeatEventArgs& e) { AnimationsOnBeat(e); }, this);
}

Animator* PlayerAnimation::animator() const { return targetCharRig ? targetCharRig->animator : nullptr; }

void PlayerAnimation::AnimationsOnBeat(const BeatEventArgs& e) {
    if (!isActiveAndEnabled() || (heroIsDead && heroIsDead())) return;
    AnimateOnBeat(e);
}

void PlayerAnimation::AnimateOnBeat(const BeatEventArgs& e) {
    if (e.beatType != BeatType::Half && e.beatType != BeatType::Full) return;
    Animator* a = animator();
    // The current idle has not been left yet, so this beat is dropped, not queued.
    if (!a || a->GetBool(PLAYER_ANIM_WAIT)) return;
    a->SetBool(PLAYER_ANIM_WAIT, true);
    SetIdleAnimIndex(idleAnimIndex + 1, false);
}

void PlayerAnimation::SetIdleAnimIndex(int index, bool preventWrapping) {
    if (!preventWrapping) {
        // Only the values one step outside the range wrap: with three idles, 3 becomes 0 and -1
        // becomes 2.
        if (index == numIdleAnims)
            index = 0;
        else if (index == -1)
            index = numIdleAnims - 1;
    }
    idleAnimIndex = index;
    if (Animator* a = animator()) a->SetInteger(PLAYER_ANIM_INDEX, index);
}

void PlayerAnimation::DeathAnimation() {
    if (!targetCharRig) {
        Log::Warning("Cannot play Death animation! SetupAnimation must be called first.");
        return;
    }
    targetCharRig->SetMatAsDead();
    Animator* a = animator();
    // An animator without this state keeps its idle index, and death shows in the material alone.
    if (a && a->HasState(0, "Death")) {
        a->Play("Death", 0);
        // Wrapping is off so that -1 survives; the next beat that advances the index then lands on
        // 0, the first idle.
        SetIdleAnimIndex(-1, true);
    }
}

void PlayerAnimation::IdleAnimation() {
    if (!targetCharRig) return;
    if (Animator* a = animator()) a->Play("Dash", 0);
    targetCharRig->SetMatAsBase();
    SetIdleAnimIndex(-1, true);
}

void PlayerAnimation::ParticleOnDash() {
    if (!targetCharRig) return;
    for (const CharacterParticle& particle : targetCharRig->particles) {
        // An effect without a tag list is skipped like one that lacks the tag.
        if (!particle.animation ||
            std::find(particle.animation->begin(), particle.animation->end(), ParticleAnimation::OnDash) == particle.animation->end())
            continue;
        ParticleSystem* system = particle.system.get();
        if (!system) continue;
        // A positive strength is passed on as the amount to emit; zero or less plays the system
        // instead.
        if (particle.emitStrength <= 0)
            system->Play();
        else
            system->Emit(particle.emitStrength);
    }
}

void IdleAnimationState::OnStateExit(Animator& animator, int) { animator.SetBool(PlayerAnimation::PLAYER_ANIM_WAIT, false); }

void IdleAnimationState::Register() {
    StateBehaviour::Register("IdleAnimationState", [] { return std::make_unique<IdleAnimationState>(); });
}

}  // namespace zk
