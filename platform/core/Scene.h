#pragma once
#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

/// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }

    GameObject* CreateGameObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Finds an object by path; the first name is a root.
    GameObject* Find(std::string_view path) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

private:
    friend class GameObject;
    friend class SceneManager;
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
    /// Runs every destroy hook and frees all objects.
    void DestroyAll();

    std::string name_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace zk
