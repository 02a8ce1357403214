#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct AnimationClip;

enum class AnimatorParameterType : uint8_t { Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int32_t defaultValue = 0;
};

enum class AnimatorConditionMode : uint8_t { If, IfNot, Equals, NotEqual, Greater, Less };

/// One test of a parameter; a trigger that lets a transition through is used up by it.
struct AnimatorCondition {
    size_t parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int32_t threshold = 0;
};

struct AnimatorTransition {
    /// Index of the state left, or ANY_STATE for a transition from wherever the layer is.
    int from = 0;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the state left (1 = its clip's end) before which the transition waits.
    std::optional<float> exitTime;
    /// Seconds over which the two states' poses are blended.
    float blendSec = 0.1f;
};
inline constexpr int ANY_STATE = -1;

struct AnimatorState {
    std::string name;
    /// Null plays the rest pose.
    const AnimationClip* clip = nullptr;
    float speed = 1.0f;
    /// Names of the state behaviours that hear it being entered and left.
    std::vector<std::string> behaviours;
};

/// Layers are summed: each adds its states' offsets, scaled by its weight, to the parts' rest poses.
struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view stateName) const;
};

/// An animation state machine: named parameters and layers of states joined by transitions.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    std::optional<size_t> FindParameter(std::string_view parameterName) const;
};

}  // namespace zk
