#include "platform/animation/AnimationLibrary.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace zk {

namespace {

using json = nlohmann::json;

constexpr int MAX_EXTENDS_DEPTH = 8;

std::unique_ptr<AnimationLibrary>& SharedSlot() {
    static std::unique_ptr<AnimationLibrary> shared;
    return shared;
}

Vec3 ReadVec3(const json& j) {
    if (j.is_number()) return Vec3(j.get<float>());
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected a number or [x, y, z]");
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

Ease ReadEase(const json& j) {
    const std::optional<Ease> ease = EaseFromName(j.get<std::string>());
    if (!ease) throw std::runtime_error("unknown ease '" + j.get<std::string>() + "'");
    return *ease;
}

template <typename Key>
void CheckOrder(const std::vector<Key>& keys, const std::string& channel) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].timeSec < keys[i - 1].timeSec) throw std::runtime_error("the keys of '" + channel + "' go back in time");
}

std::vector<Vec3Key> ReadVec3Keys(const json& keys, Ease defaultEase, const std::string& channel) {
    std::vector<Vec3Key> out;
    for (const json& k : keys) {
        if (!k.is_array() || k.size() < 2) throw std::runtime_error("a key of '" + channel + "' is not [time, value(, ease)]");
        out.push_back(Vec3Key{k[0].get<float>(), ReadVec3(k[1]), k.size() > 2 ? ReadEase(k[2]) : defaultEase});
    }
    CheckOrder(out, channel);
    return out;
}

AnimationClip ReadClip(const std::string& name, const json& j) {
    AnimationClip clip;
    clip.name = name;
    clip.lengthSec = j.value("length", 1.0f);
    if (clip.lengthSec <= 0) throw std::runtime_error("the length must be above 0");
    clip.loop = j.value("loop", false);
    const Ease defaultEase = j.contains("ease") ? ReadEase(j["ease"]) : Ease::Linear;
    for (auto it = j.at("parts").begin(); it != j.at("parts").end(); ++it) {
        PartTrack track;
        track.target = it.key();
        const json& p = it.value();
        if (p.contains("position")) track.position = ReadVec3Keys(p["position"], defaultEase, it.key() + ".position");
        if (p.contains("rotation")) track.rotation = ReadVec3Keys(p["rotation"], defaultEase, it.key() + ".rotation");
        if (p.contains("scale")) track.scale = ReadVec3Keys(p["scale"], defaultEase, it.key() + ".scale");
        if (p.contains("visible"))
            for (const json& k : p["visible"]) track.visible.push_back(VisibilityKey{k.at(0).get<float>(), k.at(1).get<bool>()});
        if (p.contains("material"))
            for (const json& k : p["material"]) track.material.push_back(MaterialKey{k.at(0).get<float>(), k.at(1).get<std::string>()});
        CheckOrder(track.visible, it.key() + ".visible");
        CheckOrder(track.material, it.key() + ".material");
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

AnimatorParameterType ReadParameterType(const std::string& name) {
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    throw std::runtime_error("unknown parameter type '" + name + "' (int, bool or trigger)");
}

/// "IsWaiting", "!IsWaiting" or "IdleIndex == 0" (also !=, > and <).
AnimatorCondition ReadCondition(const std::string& text, const AnimatorController& controller) {
    std::istringstream in(text);
    std::string name, op, value;
    in >> name >> op >> value;
    AnimatorCondition c;
    const bool negated = !name.empty() && name[0] == '!';
    if (negated) name.erase(0, 1);
    const std::optional<size_t> parameter = controller.FindParameter(name);
    if (!parameter) throw std::runtime_error("the condition '" + text + "' names no parameter");
    c.parameter = *parameter;
    if (op.empty()) {
        c.mode = negated ? AnimatorConditionMode::IfNot : AnimatorConditionMode::If;
        return c;
    }
    if (negated || value.empty()) throw std::runtime_error("cannot read the condition '" + text + "'");
    if (op == "==") c.mode = AnimatorConditionMode::Equals;
    else if (op == "!=") c.mode = AnimatorConditionMode::NotEqual;
    else if (op == ">") c.mode = AnimatorConditionMode::Greater;
    else if (op == "<") c.mode = AnimatorConditionMode::Less;
    else throw std::runtime_error("unknown comparison in '" + text + "'");
    c.threshold = std::stoi(value);
    return c;
}

}  // namespace

struct AnimationLibrary::PendingController {
    json doc;
    std::string source;
};

AnimationLibrary& AnimationLibrary::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<AnimationLibrary>();
        shared->LoadDirectory(JoinPath(Application::assetsPath(), "animation"));
    }
    return *shared;
}

void AnimationLibrary::SetShared(std::unique_ptr<AnimationLibrary> library) { SharedSlot() = std::move(library); }

bool AnimationLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (item.path().extension() == ".json") files.push_back(item.path().string());
    if (ec || files.empty()) {
        Log::Error("No animations in '{}'; models keep still.", dir);
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        json doc = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
        if (doc.is_discarded() || !doc.is_object()) {
            errors.push_back(file + ": not a JSON object");
            continue;
        }
        Read(doc, file, errors);
    }
    Build(errors);
    for (const std::string& e : errors) Log::Error("Animations: {}", e);
    return !clips_.empty() || !controllers_.empty();
}

void AnimationLibrary::Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors) {
    if (doc.contains("clips") && doc["clips"].is_object())
        for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
            try {
                clips_[it.key()] = std::make_unique<AnimationClip>(ReadClip(it.key(), it.value()));
            } catch (const std::exception& e) {
                errors.push_back(source + ": clip '" + it.key() + "': " + e.what());
            }
        }
    if (doc.contains("animators") && doc["animators"].is_object())
        for (auto it = doc["animators"].begin(); it != doc["animators"].end(); ++it)
            pending_[it.key()] = std::make_shared<PendingController>(PendingController{it.value(), source});
}

void AnimationLibrary::Build(std::vector<std::string>& errors) {
    for (const auto& [name, pending] : pending_) BuildController(name, errors, 0);
    pending_.clear();
}

bool AnimationLibrary::BuildController(const std::string& name, std::vector<std::string>& errors, int depth) {
    if (controllers_.count(name)) return true;
    auto found = pending_.find(name);
    if (found == pending_.end()) return false;
    const json& j = found->second->doc;
    const std::string where = found->second->source + ": animator '" + name + "': ";
    try {
        auto controller = std::make_unique<AnimatorController>();
        if (j.contains("extends")) {
            const std::string base = j["extends"].get<std::string>();
            if (depth >= MAX_EXTENDS_DEPTH || !BuildController(base, errors, depth + 1)) throw std::runtime_error("cannot extend '" + base + "'");
            *controller = *controllers_.at(base);
        }
        controller->name = name;
        if (j.contains("parameters"))
            for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) {
                AnimatorParameter p;
                p.name = it.key();
                const json& spec = it.value();
                p.type = ReadParameterType(spec.is_object() ? spec.at("type").get<std::string>() : spec.get<std::string>());
                if (spec.is_object() && spec.contains("default"))
                    p.defaultValue = spec["default"].is_boolean() ? (spec["default"].get<bool>() ? 1 : 0) : spec["default"].get<int32_t>();
                if (controller->FindParameter(p.name)) throw std::runtime_error("the parameter '" + p.name + "' is named twice");
                controller->parameters.push_back(std::move(p));
            }
        if (j.contains("layers")) {
            controller->layers.clear();
            for (const json& l : j["layers"]) {
                AnimatorLayer layer;
                layer.name = l.value("name", std::string("Base"));
                layer.weight = l.value("weight", 1.0f);
                for (auto it = l.at("states").begin(); it != l.at("states").end(); ++it) {
                    AnimatorState state;
                    state.name = it.key();
                    const json& s = it.value();
                    if (s.contains("clip")) {
                        state.clip = FindClip(s["clip"].get<std::string>());
                        if (!state.clip) throw std::runtime_error("the state '" + state.name + "' names no clip '" + s["clip"].get<std::string>() + "'");
                    }
                    state.speed = s.value("speed", 1.0f);
                    if (s.contains("behaviours")) state.behaviours = s["behaviours"].get<std::vector<std::string>>();
                    layer.states.push_back(std::move(state));
                }
                if (layer.states.empty()) throw std::runtime_error("the layer '" + layer.name + "' has no states");
                const std::string defaultState = l.value("default", layer.states.front().name);
                layer.defaultState = layer.FindState(defaultState);
                if (layer.defaultState < 0) throw std::runtime_error("the default state '" + defaultState + "' is not on its layer");
                for (const json& t : l.value("transitions", json::array())) {
                    AnimatorTransition transition;
                    const std::string from = t.at("from").get<std::string>(), to = t.at("to").get<std::string>();
                    transition.from = from == "Any" ? ANY_STATE : layer.FindState(from);
                    transition.to = layer.FindState(to);
                    if ((transition.from < 0 && from != "Any") || transition.to < 0)
                        throw std::runtime_error("the transition from '" + from + "' to '" + to + "' names a state not on its layer");
                    for (const json& c : t.value("when", json::array())) transition.conditions.push_back(ReadCondition(c.get<std::string>(), *controller));
                    if (t.contains("exitTime")) transition.exitTime = t["exitTime"].get<float>();
                    transition.blendSec = t.value("blend", transition.blendSec);
                    layer.transitions.push_back(std::move(transition));
                }
                controller->layers.push_back(std::move(layer));
            }
        }
        if (j.contains("clips"))
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
                const AnimationClip* clip = FindClip(it.value().get<std::string>());
                if (!clip) throw std::runtime_error("no clip '" + it.value().get<std::string>() + "' for the state '" + it.key() + "'");
                bool placed = false;
                for (AnimatorLayer& layer : controller->layers)
                    if (const int state = layer.FindState(it.key()); state >= 0) {
                        layer.states[static_cast<size_t>(state)].clip = clip;
                        placed = true;
                    }
                if (!placed) throw std::runtime_error("no state '" + it.key() + "' takes the clip '" + clip->name + "'");
            }
        if (controller->layers.empty()) throw std::runtime_error("no layers");
        controllers_[name] = std::move(controller);
        return true;
    } catch (const std::exception& e) {
        errors.push_back(where + e.what());
        return false;
    }
}

const AnimationClip* AnimationLibrary::FindClip(std::string_view name) const {
    auto found = clips_.find(name);
    return found != clips_.end() ? found->second.get() : nullptr;
}

const AnimatorController* AnimationLibrary::FindController(std::string_view name) const {
    auto found = controllers_.find(name);
    return found != controllers_.end() ? found->second.get() : nullptr;
}

}  // namespace zk
