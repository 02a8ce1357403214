/*
 * Runs a controller's layered state machine and turns it into transforms, renderer visibility and
 * materials on named parts below the object. Bind builds the runtime arrays index for index with
 * the controller's parameters, layers and states, so an index from the controller can be used
 * directly here. Each Evaluate clears the parts' sums, advances each layer, lets it start at most
 * one transition, adds weighted clip offsets from all layers, and finally writes rest pose plus
 * sum to each part. State behaviours are called in the middle of this and may call back into the
 * animator, so the state fields are set with that in mind.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace zk {

// One animated object, shared by all tracks of all layers that target its name, which is what lets
// their offsets add up.
struct Animator::Part {
    Ref<GameObject> object;
    // The local pose read at bind time. Clip offsets are applied on top of it, and Bind puts it
    // back before binding anew.
    Vec3 restPosition{0.0f};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1.0f};
    /// This frame's summed offsets; scale is summed as the change from 1.
    Vec3 position{0.0f};
    // Summed as Euler angles and turned into a quaternion only once, when the pose is written.
    Vec3 rotation{0.0f};
    Vec3 scale{0.0f};
    // Collected when the part is bound; a renderer added to the object later is not switched until
    // the next Bind.
    std::vector<Renderer*> renderers;
    // Last visibility applied (0 or 1); -1 means none yet, so the first key always reaches the
    // renderers.
    int visible = -1;
    // Index into materials_ of the last material applied; -1 forces the next valid key to assign
    // it again.
    int material = -1;
};

// Runtime side of one controller state, found at the same index as in the controller's layer.
struct Animator::BoundState {
    /// Per track of the state's clip, the part it moves (-1: not found).
    std::vector<int> trackParts;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
};

// Playback position of one layer. While a blend runs, both state and next advance, each with its
// own clock.
struct Animator::Layer {
    std::vector<BoundState> states;
    // Stays -1 for a layer without states, and Evaluate then skips that layer.
    int state = -1;
    float timeSec = 0;
    // Target of the running blend; -1 means no blend, and the three fields after nextTimeSec's
    // start matter only while it is set.
    int next = -1;
    float nextTimeSec = 0;
    float blendSec = 0;
    float blendElapsedSec = 0;
};

namespace {

// A state without a clip, or with an empty one, counts as one second long. That keeps the exit
// time division valid and makes exitTime plain seconds for such a state.
float StateLength(const AnimatorState& state) { return state.clip && state.clip->lengthSec > 0 ? state.clip->lengthSec : 1.0f; }

bool Holds(const AnimatorCondition& c, int32_t value) {
    switch (c.mode) {
        case AnimatorConditionMode::If: return value != 0;
        case AnimatorConditionMode::IfNot: return value == 0;
        case AnimatorConditionMode::Equals: return value == c.threshold;
        case AnimatorConditionMode::NotEqual: return value != c.threshold;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
    }
    // Reached only by a mode outside the listed ones; such a condition never holds, so its
    // transition stays closed.
    return false;
}

}  // namespace

// Defined here because the vectors of Part and Layer need the complete types, which the header
// only declares.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(const AnimatorController* controller) {
    controller_ = controller;
    Bind();
}

void Animator::Bind() {
    // The old parts go back to rest before anything is read again; otherwise a half-played pose
    // would be stored as the new rest pose.
    for (Part& part : parts_)
        if (GameObject* object = part.object.get()) {
            object->transform().SetLocalPosition(part.restPosition);
            object->transform().SetLocalRotation(part.restRotation);
            object->transform().SetLocalScale(part.restScale);
        }
    parts_.clear();
    layers_.clear();
    parameters_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) parameters_.push_back(p.defaultValue);

    auto partIndex = [&](const std::string& target, const AnimationClip& clip) -> int {
        // Reuses a part that is already bound, so two clips moving the same name share one rest
        // pose and one sum.
        for (size_t i = 0; i < parts_.size(); ++i)
            if (GameObject* object = parts_[i].object.get(); object && object->name() == target) return static_cast<int>(i);
        GameObject* object = target.empty() ? nullptr : gameObject().FindDeep(target);
        if (!object) {
            Log::Warning("Animator on '{}' finds no part '{}' for the clip '{}'; that track is left out.", gameObject().name(), target,
                         clip.name);
            return -1;
        }
        Part part;
        part.object = object;
        part.restPosition = object->transform().localPosition();
        part.restRotation = object->transform().localRotation();
        part.restScale = object->transform().localScale();
        for (const auto& component : object->components())
            if (auto* renderer = dynamic_cast<Renderer*>(component.get())) part.renderers.push_back(renderer);
        parts_.push_back(std::move(part));
        return static_cast<int>(parts_.size() - 1);
    };

    layers_.resize(controller_->layers.size());
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const AnimatorLayer& data = controller_->layers[l];
        Layer& layer = layers_[l];
        layer.states.resize(data.states.size());
        for (size_t s = 0; s < data.states.size(); ++s) {
            const AnimatorState& state = data.states[s];
            BoundState& bound = layer.states[s];
            // One entry per track, -1 included, because AddPose and ApplyDiscreteKeys index
            // trackParts by track number.
            if (state.clip)
                for (const PartTrack& track : state.clip->tracks) bound.trackParts.push_back(partIndex(track.target, *state.clip));
            for (const std::string& name : state.behaviours) {
                if (auto behaviour = StateBehaviour::Create(name))
                    bound.behaviours.push_back(std::move(behaviour));
                else
                    Log::Warning("No state behaviour '{}' for the state '{}' of '{}'; it is left out.", name, state.name,
                                 controller_->name);
            }
        }
    }
    // States are entered only after all layers are built, since OnStateEnter receives this
    // animator and may query any layer. The default index is clamped: with three states, 7 becomes
    // 2 and -1 becomes 0.
    for (size_t l = 0; l < layers_.size(); ++l)
        if (!controller_->layers[l].states.empty())
            EnterState(static_cast<int>(l),
                       std::clamp(controller_->layers[l].defaultState, 0, static_cast<int>(controller_->layers[l].states.size()) - 1));
}

// Lookup for the setters, which logs an unknown name. The pointer leads into parameters_ and must
// not be kept across a Bind.
int32_t* Animator::Parameter(std::string_view name, const char* action) {
    const std::optional<size_t> index = controller_ ? controller_->FindParameter(name) : std::nullopt;
    if (!index) {
        Log::Warning("Animator on '{}' has no parameter '{}'; {} is ignored.", gameObject().name(), name, action);
        return nullptr;
    }
    return &parameters_[*index];
}

// Silent lookup for the getters, which answer 0 or false for an unknown name.
const int32_t* Animator::Parameter(std::string_view name) const {
    const std::optional<size_t> index = controller_ ? controller_->FindParameter(name) : std::nullopt;
    return index ? &parameters_[*index] : nullptr;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    if (int32_t* p = Parameter(name, "SetInteger")) *p = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const int32_t* p = Parameter(name);
    return p ? *p : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int32_t* p = Parameter(name, "SetBool")) *p = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int32_t* p = Parameter(name);
    return p && *p != 0;
}

// The trigger stays set until a transition that tests it starts, or until ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
    if (int32_t* p = Parameter(name, "SetTrigger")) *p = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int32_t* p = Parameter(name, "ResetTrigger")) *p = 0;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && layer >= 0 && static_cast<size_t>(layer) < controller_->layers.size() &&
           controller_->layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

// The view points at the controller's own string, so it is valid only as long as that controller.
std::string_view Animator::CurrentStateName(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const int state = layers_[static_cast<size_t>(layer)].state;
    return state >= 0 ? std::string_view(controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name)
                      : std::string_view();
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// Playing the current state again restarts it, with its exit and enter calls.
void Animator::Play(std::string_view stateName, int layer) {
    // HasState checks the controller and the layer's range first, so the indexing after it is
    // valid.
    const int state = HasState(layer, stateName) ? controller_->layers[static_cast<size_t>(layer)].FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator on '{}' has no state '{}' on layer {}; nothing is played.", gameObject().name(), stateName, layer);
        return;
    }
    Layer& runtime = layers_[static_cast<size_t>(layer)];
    // Both old indices are saved before the fields change, so the exit calls below already see the
    // new state and no blend. A blend target was entered when its blend began, so it gets an exit
    // as well.
    const int leaving = runtime.state;
    const int blendingInto = runtime.next;
    runtime.state = state;
    runtime.timeSec = 0;
    runtime.next = -1;
    if (blendingInto >= 0) ExitState(layer, blendingInto);
    if (leaving >= 0) ExitState(layer, leaving);
    EnterState(layer, state);
}

// Materials are kept by name and survive a new controller. Entries are never removed, so the
// indices stored in the parts stay valid.
void Animator::SetMaterial(std::string_view name, std::shared_ptr<Material> material) {
    for (auto& [key, value] : materials_)
        if (key == name) {
            value = std::move(material);
            // The index stays the same when a material is replaced, so the parts must forget it or
            // the next key would look already applied.
            for (Part& part : parts_) part.material = -1;
            return;
        }
    materials_.emplace_back(std::string(name), std::move(material));
}

void Animator::EnterState(int layer, int state) {
    ++stateChanges_;
    Layer& runtime = layers_[static_cast<size_t>(layer)];
    // Takes effect only for the first state after a bind. When a transition enters its target,
    // state must remain the one being left.
    if (runtime.state < 0) runtime.state = state;
    for (auto& behaviour : runtime.states[static_cast<size_t>(state)].behaviours) behaviour->OnStateEnter(*this, layer);
}

void Animator::ExitState(int layer, int state) {
    for (auto& behaviour : layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].behaviours)
        behaviour->OnStateExit(*this, layer);
}

// Tells whether a transition may start now: source state, exit time, then all conditions. One
// without exit time or conditions is open as soon as its source state is current.
bool Animator::TransitionAllowed(const Layer& runtime, size_t layer, size_t transition) const {
    const AnimatorLayer& data = controller_->layers[layer];
    const AnimatorTransition& t = data.transitions[transition];
    // A transition from any state is refused when its target is already current, or it would
    // restart that state for as long as its conditions hold.
    if (t.from == ANY_STATE ? t.to == runtime.state : t.from != runtime.state) return false;
    // The clock is not wrapped, so exitTime counts clip lengths: 1.5 s into a 2 s clip gives 0.75,
    // and an exitTime of 2 waits for 4 s.
    if (t.exitTime && runtime.timeSec / StateLength(data.states[static_cast<size_t>(runtime.state)]) < *t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c, parameters_[c.parameter])) return false;
    return true;
}

void Animator::StartTransition(int layer, size_t transition) {
    const AnimatorTransition& t = controller_->layers[static_cast<size_t>(layer)].transitions[transition];
    // Triggers are spent before the target is entered, so a behaviour can set one again. Layers
    // run in order, so a trigger tested by two layers goes to the earlier one if its transition
    // starts.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) parameters_[c.parameter] = 0;
    Layer& runtime = layers_[static_cast<size_t>(layer)];
    runtime.next = t.to;
    runtime.nextTimeSec = 0;
    runtime.blendSec = t.blendSec;
    runtime.blendElapsedSec = 0;
    EnterState(layer, t.to);
    // Without a blend the switch completes at once. The second test covers a behaviour that called
    // Play from OnStateEnter: next is then cleared, and Play's choice stands.
    if (runtime.blendSec <= 0 && runtime.next == t.to) {
        const int leaving = runtime.state;
        runtime.state = t.to;
        runtime.timeSec = 0;
        runtime.next = -1;
        ExitState(layer, leaving);
    }
}

// Adds one state's offsets, scaled by weight, to the parts' sums; nothing reaches a transform
// until the end of Evaluate.
void Animator::AddPose(size_t layer, int state, float stateTimeSec, float weight) {
    const AnimationClip* clip = controller_->layers[layer].states[static_cast<size_t>(state)].clip;
    if (!clip || weight <= 0) return;
    const float t = clip->SampleTime(stateTimeSec);
    const std::vector<int>& trackParts = layers_[layer].states[static_cast<size_t>(state)].trackParts;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        if (trackParts[i] < 0) continue;
        const PartTrack& track = clip->tracks[i];
        Part& part = parts_[static_cast<size_t>(trackParts[i])];
        if (!track.position.empty()) part.position += SampleKeys(track.position, t, Vec3(0.0f)) * weight;
        if (!track.rotation.empty()) part.rotation += SampleKeys(track.rotation, t, Vec3(0.0f)) * weight;
        // Scale keys are factors around 1, so the change from 1 is weighted: a key of 1.5 at
        // weight 0.5 adds 0.25, and a rest scale of 2 becomes 2.5.
        if (!track.scale.empty()) part.scale += (SampleKeys(track.scale, t, Vec3(1.0f)) - Vec3(1.0f)) * weight;
    }
}

// Visibility and material cannot be mixed, so one state per layer decides them and the layer's
// weight plays no part. Where two layers key the same part, the later one wins.
void Animator::ApplyDiscreteKeys(size_t layer, int state, float stateTimeSec) {
    const AnimationClip* clip = controller_->layers[layer].states[static_cast<size_t>(state)].clip;
    if (!clip) return;
    const float t = clip->SampleTime(stateTimeSec);
    const std::vector<int>& trackParts = layers_[layer].states[static_cast<size_t>(state)].trackParts;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        if (trackParts[i] < 0) continue;
        const PartTrack& track = clip->tracks[i];
        Part& part = parts_[static_cast<size_t>(trackParts[i])];
        if (!track.visible.empty()) {
            // A negative result from KeyAt falls back to the first key.
            const int key = std::max(KeyAt(track.visible, t), 0);
            const int visible = track.visible[static_cast<size_t>(key)].visible ? 1 : 0;
            // Renderers are touched only when the value changes.
            if (visible != part.visible) {
                part.visible = visible;
                for (Renderer* r : part.renderers) r->SetEnabled(visible != 0);
            }
        }
        if (!track.material.empty()) {
            const std::string& name = track.material[static_cast<size_t>(std::max(KeyAt(track.material, t), 0))].material;
            int material = -1;
            for (size_t m = 0; m < materials_.size(); ++m)
                if (materials_[m].first == name) material = static_cast<int>(m);
            // A name without a registered material leaves the part as it is.
            if (material >= 0 && material != part.material) {
                part.material = material;
                for (Renderer* r : part.renderers) r->SetSharedMaterial(materials_[static_cast<size_t>(material)].second);
            }
        }
    }
}

void Animator::Evaluate(float dtSec) {
    if (!controller_) return;
    const float dt = dtSec * speed;
    // The sums start from zero each frame, so offsets never build up from one frame to the next.
    for (Part& part : parts_) part.position = part.rotation = part.scale = Vec3(0.0f);
    for (size_t l = 0; l < layers_.size(); ++l) {
        Layer& runtime = layers_[l];
        const AnimatorLayer& data = controller_->layers[l];
        if (runtime.state < 0) continue;
        runtime.timeSec += dt * data.states[static_cast<size_t>(runtime.state)].speed;
        if (runtime.next >= 0) {
            runtime.nextTimeSec += dt * data.states[static_cast<size_t>(runtime.next)].speed;
            // Blend time follows the animator's speed but not the speed of either state.
            runtime.blendElapsedSec += dt;
            // The target keeps the time it gained during the blend, so its motion runs on without
            // a jump.
            if (runtime.blendElapsedSec >= runtime.blendSec) {
                const int leaving = runtime.state;
                runtime.state = runtime.next;
                runtime.timeSec = runtime.nextTimeSec;
                runtime.next = -1;
                ExitState(static_cast<int>(l), leaving);
            }
        }
        // No transition is tested while a blend runs. Otherwise the first allowed one in list
        // order wins, so that order is the priority.
        if (runtime.next < 0)
            for (size_t t = 0; t < data.transitions.size(); ++t)
                if (TransitionAllowed(runtime, l, t)) {
                    StartTransition(static_cast<int>(l), t);
                    break;
                }
        // With a blend of 0.2 s and steps of 0.1 s, the weight is 0 in the starting frame and 0.5
        // in the next; in the third the blend has ended and the target plays alone.
        const float blend = runtime.next < 0       ? 0.0f
                            : runtime.blendSec > 0 ? std::clamp(runtime.blendElapsedSec / runtime.blendSec, 0.0f, 1.0f)
                                                   : 1.0f;
        AddPose(l, runtime.state, runtime.timeSec, data.weight * (1.0f - blend));
        if (runtime.next >= 0) AddPose(l, runtime.next, runtime.nextTimeSec, data.weight * blend);
        // The discrete keys switch to the target halfway through the blend.
        ApplyDiscreteKeys(l, blend >= 0.5f ? runtime.next : runtime.state, blend >= 0.5f ? runtime.nextTimeSec : runtime.timeSec);
    }
    // All bound parts are written, even those no current clip moves, so they return to rest; a
    // local transform set elsewhere on such a part is overwritten here.
    for (Part& part : parts_) {
        GameObject* object = part.object.get();
        if (!object) continue;
        Transform& t = object->transform();
        t.SetLocalPosition(part.restPosition + part.position);
        // The offset stands on the right, so it turns the part within its rest orientation.
        t.SetLocalRotation(part.restRotation * QuatFromEuler(part.rotation));
        t.SetLocalScale(part.restScale * (Vec3(1.0f) + part.scale));
    }
}

void Animator::OnEnable() {
    if (all_.capacity() == 0) all_.reserve(64);
    slot_ = all_.size();
    all_.push_back(this);
}

// Removes in constant time by moving the last animator into the freed slot: disabling A in [A, B,
// C] leaves [C, B]. The order of all() is therefore not stable. The first check makes a call
// without a registered slot do nothing.
void Animator::OnDisable() {
    if (slot_ >= all_.size() || all_[slot_] != this) return;
    all_[slot_] = all_.back();
    all_[slot_]->slot_ = slot_;
    all_.pop_back();
    slot_ = SIZE_MAX;
}

void Animator::OnDestroy() {
    // Behaviours may read the animator while they go, so they go before it.
    layers_.clear();
}

}  // namespace zk
