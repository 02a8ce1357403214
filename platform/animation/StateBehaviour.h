#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class Animator;

/// Game code attached to an animator state by name in the controller's data; each animator gets its own.
class StateBehaviour {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    virtual ~StateBehaviour() = default;
    /// The layer has begun entering the state (the first frame of a blend into it).
    virtual void OnStateEnter(Animator& animator, int layer) {}
    /// The layer has left the state (the last frame of a blend out of it, or a state played over it).
    virtual void OnStateExit(Animator& animator, int layer) {}

    /// Makes the name usable in controller data; a second registration replaces the first.
    static void Register(std::string name, Factory factory);
    /// A new behaviour of that name, or null when none is registered.
    static std::unique_ptr<StateBehaviour> Create(std::string_view name);
};

}  // namespace zk
