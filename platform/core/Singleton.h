#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace zk {

/// Base of the long-lived managers: one `instance`, kept across scene loads. A second copy
/// destroys itself at creation. The pointer is cleared when the instance dies.
template <typename T>
class Singleton : public Component {
public:
    static inline T* instance = nullptr;

    ~Singleton() override {
        if (owner == this) {
            instance = nullptr;
            owner = nullptr;
        }
    }

protected:
    /// Call first in Awake. False means this copy is a duplicate, already being destroyed: return.
    bool RegisterInstance() {
        if (instance && instance != static_cast<T*>(this)) {
            GameObject::Destroy(&gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        owner = this;
        if (!gameObject().parent()) gameObject().DontDestroyOnLoad();
        return true;
    }

private:
    // The base pointer, so the destructor can compare without touching the destroyed derived part.
    static inline const Singleton* owner = nullptr;
};

/// Base of scene-bound components with an `instance`: set at creation, cleared when the scene dies.
template <typename T>
class SceneInstance : public Component {
public:
    static inline T* instance = nullptr;

    ~SceneInstance() override {
        if (owner == this) {
            instance = nullptr;
            owner = nullptr;
        }
    }

protected:
    void RegisterInstance() {
        instance = static_cast<T*>(this);
        owner = this;
    }

private:
    static inline const SceneInstance* owner = nullptr;
};

/// Creates the manager on its own root object unless one already lives, so a scene started on its own
/// (a test, `--scene`) finds the managers the boot would have made.
template <typename T>
void EnsureSingleton(Scene& scene, const char* name) {
    if (!T::instance) scene.CreateGameObject(name)->template AddComponent<T>();
}

}  // namespace zk
