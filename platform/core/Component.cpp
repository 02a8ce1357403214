/*
 * Connects a component to the running engine and its object. Each engine call first checks that an
 * engine exists, so components may outlive it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zk {

Component::~Component() {
    if (Engine* engine = Engine::current()) {
        engine->StopRoutinesOf(this);
        engine->UnregisterComponent(this);
    }
}

// Reaching this base hook marks the component as having none, and the engine drops it from its
// update list; an override must not call it.
void Component::Update() { noUpdate_ = true; }

void Component::LateUpdate() { noLateUpdate_ = true; }

void Component::SetEnabled(bool enable) {
    if (enabled_ == enable) return;
    enabled_ = enable;
    // The flag is kept, but the hooks are skipped while the object is missing or inactive.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enable)
        gameObject_->NotifyEnable(*this);
    else
        gameObject_->NotifyDisable(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine* engine = Engine::current();
    if (!engine) return {};
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("Cannot start a routine on '{}': the object is inactive.", gameObject_->name());
        return {};
    }
    return engine->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* engine = Engine::current()) engine->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::current()) engine->StopRoutinesOf(this);
}

}  // namespace zk
