/*
 * Keeps the registered scene builders and carries out scene changes. Load and unload requests only
 * join queues; ProcessLoads works through them at one point in the frame, so the code that asks is
 * not destroyed under its own call. DoLoad and DoUnload do the actual work and keep the active
 * scene valid as the list changes. The registry is shared by all managers, while queues and loaded
 * scenes belong to one.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace zk {
namespace {

// Created on first use, so scenes can be registered from static initialisers whatever order they
// run in.
std::map<std::string, SceneDefinition>& Registry() {
    static std::map<std::string, SceneDefinition> registry;
    return registry;
}

}  // namespace

// Held apart from scenes_, so a Single load leaves it standing and a lookup by name does not find
// it. It has handle 0; the others count from 1.
SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {}

SceneManager::~SceneManager() { UnloadEverything(); }

// Registering a name again replaces the earlier definition.
void SceneManager::RegisterScene(const std::string& name, SceneDefinition definition) { Registry()[name] = std::move(definition); }

void SceneManager::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    RegisterScene(name, SceneDefinition{{}, std::move(build)});
}

bool SceneManager::HasScene(const std::string& name) { return Registry().contains(name); }

std::vector<std::string> SceneManager::registeredScenes() {
    std::vector<std::string> names;
    for (const auto& [name, def] : Registry()) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered.", name);
        return;
    }
    pending_.push_back({name, mode});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it is not registered.", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    async_.push_back(op);
    return op;
}

// The name is looked up when the queue is processed; one that is not loaded by then is passed over
// silently.
void SceneManager::UnloadScene(const std::string& name) { pendingUnloads_.push_back(name); }

const std::string& SceneManager::activeSceneName() const {
    static const std::string none;
    return active_ ? active_->name() : none;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

// When a name is loaded twice, the earliest loaded copy is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::targetScene() {
    // The scene under construction comes first, so a builder's objects land in it even when an
    // additive load leaves another scene active.
    if (building_) return *building_;
    if (active_) return *active_;
    // Objects made before any scene exists (tests, tools) land in an untitled scene.
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
    active_ = scenes_.back().get();
    return *active_;
}

// Unloads go first, then plain loads, then background ones, each of which runs at most one
// preparation step per call. The unload queue is emptied before the work, so requests made
// meanwhile wait for the next call.
void SceneManager::ProcessLoads() {
    for (const std::string& name : std::exchange(pendingUnloads_, {}))
        if (Scene* s = GetSceneByName(name)) DoUnload(s);

    // Loads asked for during a load wait for the next frame.
    std::vector<PendingLoad> due;
    due.swap(pending_);
    for (const auto& load : due) DoLoad(load.name, load.mode);

    for (size_t i = 0; i < async_.size();) {
        auto op = async_[i];
        const SceneDefinition& def = Registry()[op->sceneName];
        if (op->nextStep < def.preloadSteps.size()) {
            def.preloadSteps[op->nextStep++]();
            // The extra 1 keeps 0.9 for the pass after the last step: three steps report 0.225,
            // 0.45 and 0.675.
            op->progress_ = 0.9f * static_cast<float>(op->nextStep) / static_cast<float>(def.preloadSteps.size() + 1);
            ++i;
            continue;
        }
        op->progress_ = 0.9f;
        // A held load stays in the list and is looked at again on each call until activation is
        // allowed.
        if (!op->allowSceneActivation) {
            ++i;
            continue;
        }
        // Removed before loading, as callbacks may add to the list. The next entry slides into
        // place i, so i is not advanced; the local op keeps the operation alive.
        async_.erase(async_.begin() + static_cast<long>(i));
        DoLoad(op->sceneName, op->mode);
        op->progress_ = 1.0f;
        // Marked done before the callback, which may ask for the state.
        op->done_ = true;
        if (op->completed) op->completed();
    }
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) DoUnload(scenes_.back().get());
    }
    scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    Scene* scene = scenes_.back().get();
    // An additive load takes over as active only when there is no active scene.
    if (mode == LoadSceneMode::Single || !active_) active_ = scene;
    {
        DeferredActivation defer;
        // The previous value is restored afterwards, so a build nested in another hands control
        // back to the outer scene.
        Scene* outer = std::exchange(building_, scene);
        const auto& build = Registry()[name].build;
        if (build) build(*scene);
        building_ = outer;
        for (const auto& root : scene->roots()) DeferredActivation::Add(root.get());
    }
    Log::Info("Scene '{}' loaded{}.", name, mode == LoadSceneMode::Additive ? " (additive)" : "");
    OnSceneLoaded.Invoke(*scene, mode);
}

void SceneManager::DoUnload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // The engine is told while the scene's objects still exist.
    if (Engine* engine = Engine::current()) engine->NotifySceneUnloading(*scene);
    // Copied because the scene is already freed when the listeners get its name.
    const std::string name = scene->name();
    scene->DestroyAll();
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    // Falls back to the most recently loaded scene that remains, so active_ does not point at the
    // freed one.
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
    owned.reset();
    OnSceneUnloaded.Invoke(name);
}

void SceneManager::UnloadEverything() {
    while (!scenes_.empty()) DoUnload(scenes_.back().get());
    // Emptied last, so destroy hooks in ordinary scenes can still reach persistent objects. The
    // scene itself stays allocated, which keeps references to it valid.
    if (persistent_) {
        if (Engine* engine = Engine::current()) engine->NotifySceneUnloading(*persistent_);
        persistent_->DestroyAll();
    }
    // Cleared after the teardown, which also drops loads that destroy hooks asked for.
    pending_.clear();
    async_.clear();
}

}  // namespace zk
