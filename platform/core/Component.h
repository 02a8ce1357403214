#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zk {

class Collider;
struct Collision;

/// Behaviour attached to a GameObject. The engine calls the hooks below; each says what is
/// guaranteed when it runs. Override only what the component needs.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name(); }
    const std::string& tag() const { return gameObject_->tag(); }
    bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

    bool enabled() const { return enabled_; }
    /// Enabling or disabling runs OnEnable / OnDisable while the object is active; routines keep running.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

    template <typename T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }

    /// Starts a routine owned by this component: it runs at once up to its first wait and ends when
    /// the component is destroyed or its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Called once when the component is created on an active object (or when its object is first
    /// activated); other components added in the same template may not exist yet.
    virtual void Awake() {}
    /// Called each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Called each time the component stops being enabled on an active object, and before OnDestroy.
    virtual void OnDisable() {}
    /// Called once before the component's first Update; every component of its scene exists now.
    virtual void Start() {}
    /// Called every frame while active and enabled.
    virtual void Update();
    /// Called every frame after physics, before rendering, while active and enabled.
    virtual void LateUpdate();
    /// Called once when the component or its object is destroyed (only if Awake ran).
    virtual void OnDestroy() {}

    /// Solid contacts of a collider on this object (or a child without a body of its own).
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    /// Overlaps where either collider is a trigger.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    /// Called when the object's renderer has left the view of every camera.
    virtual void OnBecameInvisible() {}
    virtual void OnBecameVisible() {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    /// Set by the empty base hooks: the engine stops calling a hook the component does not have.
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    size_t engineSlot_ = SIZE_MAX;
};

/// The component of exactly type `T` on `object`; `T` must be `final`. A type compare instead of a cast
/// for each component, for lookups made on every object every frame.
template <typename T>
T* GetComponentExact(const GameObject& object) {
    static_assert(std::is_final_v<T>, "an exact lookup would miss subclasses");
    for (const auto& c : object.components()) {
        const Component& component = *c;
        if (&typeid(component) == &typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace zk
