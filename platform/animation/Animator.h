#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct AnimationClip;
struct AnimatorController;
class Material;
class Renderer;
class StateBehaviour;

/// Plays a controller's state machine on the parts of its object's tree. The animation system
/// evaluates every enabled animator once a frame, after Update and the routines (headless runs too).
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    /// Binds the controller: finds each part its clips name below this object, keeps the parts' rest
    /// poses, makes the states' behaviours, sets the parameters to their defaults and enters each
    /// layer's default state. Null leaves the animator idle.
    void SetController(const AnimatorController* controller);
    const AnimatorController* controller() const { return controller_; }

    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// Leaves the layer's state (and any blend) at once and starts the named state from its beginning.
    /// An unknown name is logged and changes nothing.
    void Play(std::string_view stateName, int layer = 0);
    bool HasState(int layer, std::string_view stateName) const;
    /// The state the layer is in (the one being left while a blend runs); empty without a controller.
    std::string_view CurrentStateName(int layer) const;
    bool IsInTransition(int layer) const;
    /// The material a clip's material key names; keys naming none are ignored.
    void SetMaterial(std::string_view name, std::shared_ptr<Material> material);

    /// Advances the layers by `dtSec` and poses the parts.
    void Evaluate(float dtSec);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Every enabled animator on an active object.
    static const std::vector<Animator*>& all() { return all_; }
    /// States entered by every animator since the program started.
    static uint64_t stateChanges() { return stateChanges_; }

    /// Multiplies the speed of every state.
    float speed = 1.0f;

private:
    struct Part;
    struct Layer;
    struct BoundState;

    void Bind();
    void EnterState(int layer, int state);
    void ExitState(int layer, int state);
    void StartTransition(int layer, size_t transition);
    bool TransitionAllowed(const Layer& runtime, size_t layer, size_t transition) const;
    void AddPose(size_t layer, int state, float stateTimeSec, float weight);
    void ApplyDiscreteKeys(size_t layer, int state, float stateTimeSec);
    int32_t* Parameter(std::string_view name, const char* action);
    const int32_t* Parameter(std::string_view name) const;

    const AnimatorController* controller_ = nullptr;
    std::vector<int32_t> parameters_;
    std::vector<Part> parts_;
    std::vector<Layer> layers_;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials_;
    size_t slot_ = SIZE_MAX;

    static inline std::vector<Animator*> all_;
    static inline uint64_t stateChanges_ = 0;
};

}  // namespace zk
