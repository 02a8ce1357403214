#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Base of the long-lived managers: one `instance`, kept across scene loads. A second copy
/// destroys itself at creation. The pointer is cleared when the instance dies.
template <typename T>
class Singleton : public Component {
public:
    static inline T* instance = nullptr;

    ~Singleton() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

protected:
    /// Call first in Awake. False means this copy is a duplicate, already being destroyed: return.
    bool RegisterInstance() {
        if (instance && instance != static_cast<T*>(this)) {
            GameObject::Destroy(&gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        if (!gameObject().parent()) gameObject().DontDestroyOnLoad();
        return true;
    }
};

/// Base of scene-bound components with an `instance`: set at creation, cleared when the scene dies.
template <typename T>
class SceneInstance : public Component {
public:
    static inline T* instance = nullptr;

    ~SceneInstance() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

protected:
    void RegisterInstance() { instance = static_cast<T*>(this); }
};

}  // namespace zk
