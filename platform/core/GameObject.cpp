/*
 * Drives the life of object trees and their components: attaching, waking, moving and tearing
 * down. Changes of active state reach components through NotifyEnable and NotifyDisable, whose
 * per-component flags keep a hook from running twice for one change. While a DeferredActivation
 * exists NotifyEnable does nothing, and the end of the outermost one wakes the queued roots with
 * RunActivation. Destroy only marks and queues; the hooks run in RunDestroyHooks, at the latest
 * from the destructor. Objects are owned by their parent's child list or by their scene, and
 * Detach hands that ownership over.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace zk {
namespace {

// A depth, not a flag, so a prefab that instantiates another wakes nothing until the outermost
// scope ends. The globals have no lock, so trees must be built on one thread.
int deferDepth = 0;
std::vector<Ref<GameObject>> deferredRoots;

Engine& RequireEngine() {
    Engine* engine = Engine::current();
    if (!engine) {
        Log::Error("No engine is running; create a zk::Engine before building objects.");
        std::abort();
    }
    return *engine;
}

}  // namespace

DeferredActivation::DeferredActivation() { ++deferDepth; }

DeferredActivation::~DeferredActivation() {
    if (--deferDepth > 0) return;
    // Waking may build more trees (a component that instantiates in Awake); those run right away.
    std::vector<Ref<GameObject>> roots;
    // The list is emptied before the loop because waking can add roots to it, which would
    // invalidate a loop over the original.
    roots.swap(deferredRoots);
    for (auto& ref : roots)
        if (GameObject* root = ref.get()) root->RunActivation();
}

void DeferredActivation::Add(GameObject* root) { deferredRoots.emplace_back(root); }
bool DeferredActivation::active() { return deferDepth > 0; }

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
    // The hooks run while the components and children still exist, so OnDestroy can reach them.
    RunDestroyHooks();
    components_.clear();
    children_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer {} of '{}' is outside 0..31; keeping layer {}.", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hide it, so it counts as having an active one.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::NotifyEnable(Component& c) {
    // Nothing is lost by returning during deferral: awoken_ stays false, and RunActivation calls
    // again.
    if (DeferredActivation::active() || destroyRequested_ || c.destroyRequested_) return;
    // Awake does not depend on enabled_: a disabled component on an active object is awoken here,
    // but gets no OnEnable and is not queued to start.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component or destroyed the object.
    if (c.enabled_ && !c.enableNotified_ && activeInHierarchy_ && !destroyRequested_ && !c.destroyRequested_) {
        // Set before the hook, so a component disabled from inside its own OnEnable still gets the
        // matching OnDisable.
        c.enableNotified_ = true;
        RequireEngine().MarkUpdateListsStale();
        c.OnEnable();
        if (!c.started_) RequireEngine().QueueStart(&c);
    }
}

void GameObject::NotifyDisable(Component& c) {
    // Only a component that was told of its enabling is told of its disabling. The flag is cleared
    // first so a nested call does nothing, and a missing engine is accepted because objects may
    // outlive it.
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        if (Engine* engine = Engine::current()) engine->MarkUpdateListsStale();
        c.OnDisable();
    }
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_;
    // Children depend on this value alone, so an unchanged one ends the walk: activating a parent
    // does not visit the tree below a child whose own activeSelf_ is false.
    if (nowActive == activeInHierarchy_) return;
    // Written before the hooks run, because NotifyEnable reads it.
    activeInHierarchy_ = nowActive;
    // Indexed because a hook may attach components, and growth of the vector would invalidate
    // iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            NotifyEnable(c);
        } else {
            NotifyDisable(c);
            if (Engine* engine = Engine::current()) engine->StopRoutinesOf(&c);
        }
        // A hook may have toggled this object again; the inner call has done the rest.
        if (activeInHierarchy_ != nowActive) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Delivers the notifications held back during deferral; activeInHierarchy_ was already kept up to
// date while the tree was built. Components that were already notified are passed over by their
// flags.
void GameObject::RunActivation() {
    if (!activeInHierarchy_ || destroyRequested_) return;
    for (size_t i = 0; i < components_.size(); ++i) NotifyEnable(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunActivation();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer and ownership are in place before NotifyEnable, so Awake can use its
    // object. On an inactive object Awake waits for activation.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    RequireEngine().RegisterComponent(c);
    if (activeInHierarchy_) NotifyEnable(*c);
}

GameObject* GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name), scene_);
    GameObject* raw = child.get();
    raw->parent_ = this;
    // Copied directly: a new child has no components, so there are no hooks to call.
    raw->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return raw;
}

// The caller must keep the result, since dropping it destroys the object. Null means that no owner
// was found. scene_ is left as it was.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        if (it == siblings.end()) return nullptr;
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        ++hierarchyVersion_;
        return self;
    }
    return scene_ ? scene_->ReleaseRoot(this) : nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk begins at the new parent itself, so parenting an object to itself is caught too. A
    // null parent skips it.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent '{}' under itself or one of its children.", name_);
            return;
        }
    }
    // Read before detaching, since world values depend on the old chain of parents.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    ++hierarchyVersion_;
    std::unique_ptr<GameObject> self = Detach();
    if (!self) {
        Log::Error("'{}' is not owned by a scene or parent and cannot be moved.", name_);
        return;
    }
    if (newParent) {
        parent_ = newParent;
        if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Under a parent scale of
        // almost zero the world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        transform_.SetLocalScale(
            {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
    }
    // Comes last, so hooks that fire because of the new parent see the final place.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Each part of the path names a direct child, and the first match wins: "arm/hand" takes child
// "arm", then its child "hand". An empty path gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name_ == head) {
                next = child.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Depth first: the whole tree under the first child is searched before the second child, so a deep
// match can win over a shallower one.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (GameObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    const int from = siblingIndex();
    if (from < 0) return;
    // The index is the final position, as the object is taken out before it is put back: in a, b,
    // c, moving a to 2 gives b, c, a, and 99 is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

// The whole tree is marked at once, so NotifyEnable wakes nothing more in it and a later Destroy
// of a child returns early.
void GameObject::MarkDestroyRequested() {
    destroyRequested_ = true;
    for (auto& child : children_) child->MarkDestroyRequested();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    object->MarkDestroyRequested();
    RequireEngine().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    RequireEngine().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad() {
    Engine& engine = RequireEngine();
    if (parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent.", name_);
        return;
    }
    Scene& persistent = engine.scenes().persistentScene();
    if (scene_ == &persistent) return;
    std::unique_ptr<GameObject> self = Detach();
    if (!self) return;
    SetSceneRecursive(&persistent);
    persistent.AdoptRoot(std::move(self));
}

void GameObject::RunDestroyHooks() {
    // Lets the destructor call this again after an earlier run without repeating hooks.
    if (destroyHooksRun_) return;
    destroyHooksRun_ = true;
    Engine* engine = Engine::current();
    for (size_t i = 0; i < components_.size(); ++i) {
        NotifyDisable(*components_[i]);
        if (engine) engine->StopRoutinesOf(components_[i].get());
    }
    // Children finish between this object's OnDisable and OnDestroy calls, so a child's OnDestroy
    // runs before its parent's.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyHooks();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        // A component that was never awoken gets no OnDestroy, but is still unregistered.
        if (c.awoken_) c.OnDestroy();
        if (engine) engine->UnregisterComponent(&c);
    }
}

GameObject* Instantiate(const Prefab& prefab, std::string name, GameObject* parent, bool worldPositionStays) {
    Engine& engine = RequireEngine();
    Scene& scene = parent ? *parent->scene() : engine.scenes().targetScene();
    GameObject* root = nullptr;
    {
        // Holds back Awake until the prefab has filled the object and the parent is set. If this
        // is the outermost scope, waking happens at the closing brace; inside another one, the
        // object is returned before it is awake.
        DeferredActivation defer;
        root = scene.CreateGameObject(std::move(name));
        if (prefab) prefab(*root);
        if (parent) root->SetParent(parent, worldPositionStays);
        DeferredActivation::Add(root);
    }
    return root;
}

}  // namespace zk
