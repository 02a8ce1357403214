#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace zk {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
    if (current_) Log::Warning("A second PhysicsSystem was made; the newest one runs the physics.");
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    world_.reset();
    if (current_ == this) current_ = nullptr;
}

uint64_t PhysicsSystem::stepCount() const { return world_->stepCount(); }

void PhysicsSystem::Simulate() {
    float fixedSec = Time::fixedDeltaTime();
    if (!(fixedSec > 0)) {
        Log::Warning("Time::fixedDeltaTime is {}; physics steps at 1/60 s instead.", fixedSec);
        fixedSec = 1.0f / 60.0f;
        Time::SetFixedDeltaTime(fixedSec);
    }
    accumulatorSec_ += Time::deltaTime();
    // The small tolerance keeps a frame of exactly one fixed step from rounding down to none.
    int steps = static_cast<int>(std::floor(accumulatorSec_ / fixedSec + 1e-4));
    if (steps > maxStepsPerFrame) {
        steps = maxStepsPerFrame;
        accumulatorSec_ = steps * double(fixedSec);
    }
    world_->BeginFrame(steps, fixedSec);
    world_->Sync();
    for (int i = 0; i < steps; ++i) {
        world_->Step(fixedSec);
        accumulatorSec_ -= fixedSec;
    }
    if (accumulatorSec_ < 0) accumulatorSec_ = 0;
    world_->WriteTransforms(static_cast<float>(accumulatorSec_), fixedSec);
}

void PhysicsSystem::OnShutdown() { world_->SetQuiet(true); }

}  // namespace zk
