#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Tweener.h"
#include "platform/core/WallClock.h"

#include <algorithm>

namespace zk {

Engine::Engine(EngineConfig config) : config_(config) {
    if (current_) {
        Log::Error("A second engine was created while one is running; the game has only one.");
        std::abort();
    }
    current_ = this;
    Time::Reset();
    Time::SetFixedDeltaTime(config_.fixedFrameDtSec);
    Random::Seed(config_.seed);
    components_.reserve(1024);
    routines_.reserve(1024);
    Routine::ReserveFrames(16);
    scenes_ = std::make_unique<SceneManager>();
    // Tweens run first among the systems, right after the frame's routines.
    AddSystem(std::make_unique<Tweener>());
}

Engine::~Engine() {
    Shutdown();
    current_ = nullptr;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    ForEachComponent([](Component& c) {
        if (c.awoken_) c.OnApplicationQuit();
    });
    for (auto& system : systems_) system->OnShutdown();
    scenes_->UnloadEverything();
    FlushDestroyed();
    routines_.clear();
    // Systems go in reverse order: later ones may use earlier ones.
    while (!systems_.empty()) systems_.pop_back();
}

template <typename Fn>
void Engine::ForEachComponent(Fn&& fn) {
    // Index loop: hooks may add components, which land at the end and are seen this pass.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) fn(*c);
}

void Engine::SetPaused(bool paused) {
    ForEachComponent([paused](Component& c) {
        if (c.awoken_ && !c.destroyed_) c.OnApplicationPause(paused);
    });
}

void Engine::Step(float realDtSec) {
    Time::BeginFrame(realDtSec);
    WallClock::Advance(realDtSec);
    Input::BeginFrame();
    for (auto& system : systems_) system->BeforeUpdate();
    inUpdates_ = true;

    RunStarts();
    CallFrameHook<false>();
    PollRoutines(Routine::Stage::Update);
    for (auto& system : systems_) system->AfterUpdate();
    for (auto& system : systems_) system->Simulate();
    CallFrameHook<true>();
    for (auto& system : systems_) system->Render();
    PollRoutines(Routine::Stage::EndOfFrame);

    FlushDestroyed();
    scenes_->ProcessLoads();
    FlushDestroyed();
    CompactRoutines();
    CompactComponents();
    for (auto& system : systems_) system->EndFrame();
    Prefs::SaveIfDirty();
    inUpdates_ = false;
}

void Engine::RebuildUpdateLists() {
    updateListsStale_ = false;
    updating_.clear();
    lateUpdating_.clear();
    for (Component* c : components_) {
        if (!c || !c->started_ || !c->enableNotified_ || c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
        if (!c->noUpdate_) updating_.push_back(c);
        if (!c->noLateUpdate_) lateUpdating_.push_back(c);
    }
}

template <bool Late>
void Engine::CallFrameHook() {
    // Hooks may enable, disable or destroy components; the list is then rebuilt and the pass goes on
    // after the component it last called, so the order is that of the components as they stand.
    if (updateListsStale_) RebuildUpdateLists();
    const std::vector<Component*>& list = Late ? lateUpdating_ : updating_;
    size_t lastSlot = 0;
    bool any = false;
    bool pruneUpdateLists = false;
    for (size_t i = 0;; ++i) {
        if (updateListsStale_) {
            RebuildUpdateLists();
            i = any ? static_cast<size_t>(std::upper_bound(list.begin(), list.end(), lastSlot,
                                                           [](size_t slot, const Component* c) { return slot < c->engineSlot_; }) -
                                          list.begin())
                    : 0;
        }
        if (i >= list.size()) break;
        Component* c = list[i];
        if (!c->started_ || !c->enableNotified_ || c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
        lastSlot = c->engineSlot_;
        any = true;
        if constexpr (Late)
            c->LateUpdate();
        else
            c->Update();
        // A component without the hook leaves the list at the next rebuild (unless the hook removed
        // components, when `c` itself may be gone and the lists are rebuilt anyway).
        if (!updateListsStale_ && (Late ? c->noLateUpdate_ : c->noUpdate_)) pruneUpdateLists = true;
    }
    if (pruneUpdateLists) updateListsStale_ = true;
}

void Engine::RunStarts() {
    // Components enabled by a Start wait in the queue and start in this same pass.
    for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
        startQueueSwap_.clear();
        startQueueSwap_.swap(startQueue_);
        // By index: a Start that makes components may grow both queues (RegisterComponent), which moves their storage.
        for (size_t i = 0; i < startQueueSwap_.size(); ++i) {
            Component* c = startQueueSwap_[i].get();
            if (!c || c->started_ || !c->enableNotified_ || c->destroyRequested_ || c->gameObject_->destroyRequested_) continue;
            c->started_ = true;
            updateListsStale_ = true;
            c->Start();
        }
    }
}

void Engine::RegisterComponent(Component* component) {
    component->engineSlot_ = components_.size();
    components_.push_back(component);
    // Any number of pooled components may wake in one frame: their first Start must not grow the queue.
    if (startQueue_.capacity() < components_.capacity()) {
        startQueue_.reserve(components_.capacity());
        startQueueSwap_.reserve(components_.capacity());
    }
    ++liveComponents_;
}

void Engine::UnregisterComponent(Component* component) {
    if (component->engineSlot_ == SIZE_MAX) return;
    updateListsStale_ = true;
    if (component->engineSlot_ < components_.size() && components_[component->engineSlot_] == component) {
        components_[component->engineSlot_] = nullptr;
        componentsHaveHoles_ = true;
        --liveComponents_;
    }
    component->engineSlot_ = SIZE_MAX;
}

void Engine::CompactComponents() {
    if (!componentsHaveHoles_) return;
    componentsHaveHoles_ = false;
    updateListsStale_ = true;
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[i]->engineSlot_ = out;
        components_[out++] = components_[i];
    }
    components_.resize(out);
}

void Engine::QueueStart(Component* component) { startQueue_.emplace_back(component); }

void Engine::StartNow(GameObject& root) {
    for (Component* c : root.GetComponentsInChildren<Component>(true)) {
        if (c->started_ || !c->awoken_ || c->destroyRequested_) continue;
        c->started_ = true;
        updateListsStale_ = true;
        c->Start();
    }
}

void Engine::QueueDestroy(GameObject* object) { destroyObjects_.emplace_back(object); }
void Engine::QueueDestroy(Component* component) { destroyComponents_.emplace_back(component); }

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep flushing until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            GameObject& owner = *c->gameObject_;
            owner.NotifyDisable(*c);
            StopRoutinesOf(c);
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            UnregisterComponent(c);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;
            o->RunDestroyHooks();
            std::unique_ptr<GameObject> owned = o->Detach();
            owned.reset();
        }
    }
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    const uint64_t id = nextRoutineId_++;
    ++routineDepth_;
    routine.Begin();
    --routineDepth_;
    if (!routine.done()) routines_.push_back({std::move(routine), owner, id, false});
    return RoutineHandle{id};
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines_)
        if (e.id == handle.id) {
            e.stopped = true;
            routinesHaveStopped_ = true;
        }
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            routinesHaveStopped_ = true;
        }
}

void Engine::PollRoutines(Routine::Stage stage) {
    ++routineDepth_;
    // Routines started during this pass already ran to their first wait.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        const bool finished = routines_[i].routine.Poll(stage);
        if (finished) {
            routines_[i].stopped = true;
            routinesHaveStopped_ = true;
        }
    }
    --routineDepth_;
}

void Engine::CompactRoutines() {
    if (routineDepth_ > 0 || !routinesHaveStopped_) return;
    routinesHaveStopped_ = false;
    // Destroying a routine's frame runs destructors of its locals, which must not start routines.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped; });
}

void Engine::NotifySceneUnloading(Scene& scene) {
    for (auto& system : systems_) system->OnSceneUnloading(scene);
}

}  // namespace zk
