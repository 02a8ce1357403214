#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace zk {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {
    if (current_) Log::Warning("A second PhysicsSystem was made; the newest one runs the physics.");
    current_ = this;
    if (Engine* engine = Engine::current())
        engine->scenes().OnSceneLoaded.Add([this](Scene& scene, LoadSceneMode) { ReserveFor(scene); }, this);
}

PhysicsSystem::~PhysicsSystem() {
    if (Engine* engine = Engine::current()) engine->scenes().OnSceneLoaded.RemoveOwner(this);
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
    if (reserveDue_) {
        // After the sync, so every collider the scene woke holds its blocks and the reserve comes on top.
        reserveDue_ = false;
        ReserveBulletMemory(reservedColliders_);
    }
    for (int i = 0; i < steps; ++i) {
        world_->Step(fixedSec);
        accumulatorSec_ -= fixedSec;
    }
    if (accumulatorSec_ < 0) accumulatorSec_ = 0;
    world_->WriteTransforms(static_cast<float>(accumulatorSec_), fixedSec);
}

void PhysicsSystem::ReserveFor(const Scene& scene) {
    // Every collider and body the scene holds, active or not: pooled ones are the ones that come later.
    size_t colliders = 0, bodies = 0;
    for (const auto& root : scene.roots()) {
        colliders += root->GetComponentsInChildren<Collider>(true).size();
        bodies += root->GetComponentsInChildren<Rigidbody>(true).size();
    }
    reservedColliders_ = std::max(reservedColliders_, world_->colliderCount() + colliders);
    world_->Reserve(reservedColliders_, bodies + world_->bodyCount());
    reserveDue_ = true;
}

void PhysicsSystem::OnShutdown() { world_->SetQuiet(true); }

}  // namespace zk
