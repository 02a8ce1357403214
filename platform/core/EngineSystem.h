#pragma once

namespace zk {

class Scene;

/// A part of the engine that runs at fixed points of the frame (physics, rendering, audio, tweens,
/// the window). Systems are owned by the engine and called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After the frame's input is read, before any Update.
    virtual void BeforeUpdate() {}
    /// After Update and the frame's routines (tweens run here).
    virtual void AfterUpdate() {}
    /// After AfterUpdate, before LateUpdate (physics steps here).
    virtual void Simulate() {}
    /// After LateUpdate.
    virtual void Render() {}
    /// Last in the frame, after destruction and scene loads (audio mixing, flushing stores).
    virtual void EndFrame() {}
    /// A scene is about to be destroyed.
    virtual void OnSceneUnloading(Scene& scene) {}
    /// The engine is shutting down; every scene is still there.
    virtual void OnShutdown() {}
};

}  // namespace zk
