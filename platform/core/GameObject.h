#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Component;
class Scene;

/// One object of the scene graph: a name, tag, layer, active state, a transform, components and
/// children. It owns its components and children; its scene (or parent) owns it.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index in [0, 31]; physics and cameras filter by it.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs the creation and enable hooks of components not yet woken; deactivation disables
    /// them and ends their timed routines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// A new empty child at the parent's origin.
    GameObject* AddChild(std::string name);
    /// Moves the object (and ownership of it) under `newParent`, or to its scene's roots when null.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    /// Grows whenever any object anywhere changes parent, so what is derived from a chain of ancestors can be kept.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    /// Finds a descendant by a path of names separated by '/', e.g. "Panel/Title".
    GameObject* Find(std::string_view path) const;
    /// Finds a descendant (any depth, depth-first) by name.
    GameObject* FindDeep(std::string_view name) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Destruction is deferred to the end of the frame; the object keeps working until then.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    bool destroyRequested() const { return destroyRequested_; }
    /// Keeps this root object (and its tree) alive across scene loads.
    void DontDestroyOnLoad();

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class DeferredActivation;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    /// Runs Awake and OnEnable where they are due in this active tree.
    void RunActivation();
    void NotifyEnable(Component& c);
    void NotifyDisable(Component& c);
    void MarkDestroyRequested();
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> Detach();
    /// Runs the disable and destroy hooks of this tree; the caller frees it.
    void RunDestroyHooks();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool destroyHooksRun_ = false;
    Transform transform_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t hierarchyVersion_ = 0;
};

/// A template (prefab): a function that builds an object tree into the root it is handed.
using Prefab = std::function<void(GameObject& root)>;

/// Builds a new object from a template under `parent` (or into the active scene's roots). The
/// template's root pose is local to the parent unless `worldPositionStays`, which keeps it as world pose.
GameObject* Instantiate(const Prefab& prefab, std::string name, GameObject* parent = nullptr, bool worldPositionStays = false);

/// While one of these lives, new components get no hooks; when the last one ends, every tree built
/// meanwhile is woken at once, so a template's components all exist before any Awake runs.
class DeferredActivation {
public:
    DeferredActivation();
    ~DeferredActivation();
    DeferredActivation(const DeferredActivation&) = delete;
    DeferredActivation& operator=(const DeferredActivation&) = delete;
    /// Marks a tree to wake when the deferral ends.
    static void Add(GameObject* root);
    static bool active();
};

}  // namespace zk
