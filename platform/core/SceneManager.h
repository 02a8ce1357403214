#pragma once
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk {

enum class LoadSceneMode { Single, Additive };

/// How a registered scene is made: optional preparation steps (one per frame while loading in the
/// background, for progress) and the builder that creates its objects.
struct SceneDefinition {
    std::vector<std::function<void()>> preloadSteps;
    std::function<void(Scene&)> build;
};

/// A background load in progress.
class AsyncOperation {
public:
    /// 0 to 0.9 while preparing; 1 once the scene is loaded.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// While false the load stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    std::function<void()> completed;

private:
    friend class SceneManager;
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    size_t nextStep = 0;
    float progress_ = 0;
    bool done_ = false;
};

/// Registered scenes, the loaded ones and the persistent one, and scene changes.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    static void RegisterScene(const std::string& name, SceneDefinition definition);
    static void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> registeredScenes();

    /// Loads at the end of this frame; unknown names are logged and ignored.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Prepares the scene over the next frames, then loads it; null for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);
    /// A load is asked for or under way (a background one preparing over frames).
    bool loading() const { return !pending_.empty() || !async_.empty(); }

    Scene* activeScene() const { return active_; }
    const std::string& activeSceneName() const;
    void SetActiveScene(Scene* scene) { active_ = scene; }
    /// Loaded scenes in load order, not counting the persistent one.
    std::vector<Scene*> loadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
    /// The scene that keeps objects across loads.
    Scene& persistentScene() { return *persistent_; }
    /// Where new objects without a parent go: the scene being built, else the active scene.
    Scene& targetScene();

    Event<Scene&, LoadSceneMode> OnSceneLoaded;
    Event<const std::string&> OnSceneUnloaded;

    /// Runs the loads that are due; called by the engine at the end of each frame.
    void ProcessLoads();
    /// Destroys every scene (the persistent one last); used at shutdown.
    void UnloadEverything();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    void DoLoad(const std::string& name, LoadSceneMode mode);
    void DoUnload(Scene* scene);

    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<PendingLoad> pending_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    std::vector<std::string> pendingUnloads_;
    int nextHandle_ = 1;
};

}  // namespace zk
