#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace zk {

void AnimationSystem::Install(Engine& engine) {
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::AfterUpdate() {
    const float dtSec = Time::deltaTime();
    // A behaviour may enable or disable animators; those joining mid-pass wait for the next frame.
    const auto& animators = Animator::all();
    const size_t count = animators.size();
    for (size_t i = 0; i < count && i < animators.size(); ++i) animators[i]->Evaluate(dtSec);
}

}  // namespace zk
