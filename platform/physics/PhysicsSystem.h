#pragma once
#include "platform/core/EngineSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zk {

class PhysicsWorld;
class Scene;

/// The physics world as an engine system: each frame it runs as many fixed steps of
/// `Time::fixedDeltaTime` as game time allows, syncs transforms both ways and dispatches contacts.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The system of the running engine, or null when physics is not installed.
    static PhysicsSystem* current() { return current_; }
    /// The running world, or null when physics is not installed.
    static PhysicsWorld* currentWorld() { return current_ ? current_->world_.get() : nullptr; }

    PhysicsWorld& world() { return *world_; }
    /// Fixed steps run since the start.
    uint64_t stepCount() const;
    /// At most this many fixed steps run in one frame; the rest of a long frame is dropped.
    int maxStepsPerFrame = 8;

    void Simulate() override;
    void OnShutdown() override;

private:
    static inline PhysicsSystem* current_ = nullptr;
    std::unique_ptr<PhysicsWorld> world_;
    double accumulatorSec_ = 0;
    /// Room made after a scene load for every collider and body it holds, pooled ones included.
    void ReserveFor(const Scene& scene);
    size_t reservedColliders_ = 0;
    /// A scene was loaded: Bullet's free lists are filled at the next step for the colliders it brought.
    bool reserveDue_ = false;
};

}  // namespace zk
