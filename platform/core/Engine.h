#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Component;
class GameObject;

struct EngineConfig {
    /// No window, no GPU, no sound card: null renderer and a loopback audio device.
    bool headless = false;
    /// Frame time used by headless runs; window runs measure real time.
    float fixedFrameDtSec = 1.0f / 60.0f;
    uint64_t seed = 0;
};

/// Runs the frame loop: input, Update, routines, tweens, physics, LateUpdate, render, end-of-frame
/// routines, deferred destruction, scene loads. One engine exists while the game runs.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null before it is made and after it is gone.
    static Engine* current() { return current_; }

    const EngineConfig& config() const { return config_; }
    SceneManager& scenes() { return *scenes_; }

    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Runs one frame of `realDtSec` seconds.
    void Step(float realDtSec);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// True from the first Update of a frame to its end: input fed then is seen by the next frame's Updates.
    bool inUpdates() const { return inUpdates_; }
    /// Tells every component that the app went to the background or came back.
    void SetPaused(bool paused);
    /// Calls OnApplicationQuit on every component, then tears everything down.
    void Shutdown();

    size_t componentCount() const { return liveComponents_; }
    size_t routineCount() const { return routines_.size(); }

    // Bookkeeping used by GameObject and Component.
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void QueueStart(Component* component);
    /// Starts the awake components of `root`'s tree now, active or put away, so a pooled object updates from the
    /// frame it is next woken, as one that ran before does.
    void StartNow(GameObject& root);
    /// A component started, was enabled or disabled, or was found to lack a per-frame hook: the lists of
    /// components to call each frame are rebuilt before they are next read.
    void MarkUpdateListsStale() { updateListsStale_ = true; }
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    void NotifySceneUnloading(Scene& scene);

private:
    struct RoutineEntry {
        Routine routine;
        const Component* owner;
        uint64_t id;
        bool stopped;
    };
    void RunStarts();
    void PollRoutines(Routine::Stage stage);
    void CompactRoutines();
    void FlushDestroyed();
    void CompactComponents();
    void RebuildUpdateLists();
    template <bool Late>
    void CallFrameHook();
    template <typename Fn>
    void ForEachComponent(Fn&& fn);

    static inline Engine* current_ = nullptr;

    EngineConfig config_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> components_;
    size_t liveComponents_ = 0;
    bool componentsHaveHoles_ = false;
    /// Started, enabled components with an Update (or a LateUpdate), in component order.
    std::vector<Component*> updating_;
    std::vector<Component*> lateUpdating_;
    bool updateListsStale_ = true;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startQueueSwap_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    int routineDepth_ = 0;
    bool routinesHaveStopped_ = false;
    bool quitRequested_ = false;
    bool inUpdates_ = false;
    bool shutDown_ = false;
};

}  // namespace zk
