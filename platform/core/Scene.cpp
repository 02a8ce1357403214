/*
 * Holds a scene's root objects and controls how they leave it. Roots enter through
 * `CreateGameObject` or `AdoptRoot`, and leave alive through `ReleaseRoot` or for good through
 * `DestroyAll`, which the destructor also runs.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace zk {

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateGameObject(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(std::move(name), this));
    return roots_.back().get();
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below one goes on to the next: "A/B" is found under a
        // second "A" if the first has no "B".
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise free the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::DestroyAll() {
    // Destroy hooks may create objects in this scene; keep going until it is empty.
    while (!roots_.empty()) {
        std::vector<std::unique_ptr<GameObject>> doomed;
        // Hooks may append to `roots_`, so the loop walks a separate list. No root of this batch
        // is freed until all its hooks have run.
        doomed.swap(roots_);
        for (auto& root : doomed) root->RunDestroyHooks();
        doomed.clear();
    }
}

}  // namespace zk
