/*
 * Loads clips and animators from JSON files and hands them out by name. Loading has two stages:
 * reading a file stores its clips at once but only parks its animators, and Build later turns
 * those into controllers, so an animator can extend one, or play a clip, from a file read after
 * its own. The readers record faults in one shared error list and mostly carry on, so a single
 * load reports many of them; an entry is kept only if the list did not grow while it was read.
 * States hold plain pointers to clips, which the library owns.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <sstream>

namespace zk {

namespace {

using json = nlohmann::json;
using Presence = JsonReader::Presence;

// Counted from the animator Build starts with, at depth 0: bases are followed down to depth 8 and
// no further. A base that is already built ends the chain early.
constexpr int MAX_EXTENDS_DEPTH = 8;
// The sane ranges of the files' numbers: clips and blends last seconds (an hour at the very most), parts
// move, turn and scale within a model's reach, and no file needs thousands of anything.
constexpr float MAX_TIME_SEC = 3600.0f;
constexpr float MAX_TRANSFORM = 10000.0f;
// Applied in both directions, so a state's speed may lie between -100 and 100.
constexpr float MAX_SPEED = 100.0f;
// Bounds a parameter's default as well as the number a condition compares with, so the two cover
// the same range.
constexpr int32_t MAX_PARAMETER_VALUE = 1000000;
constexpr size_t MAX_KEYS = 10000;
constexpr size_t MAX_ENTRIES = 1000;
constexpr size_t MAX_NAME_BYTES = 256;

// The slot is handed out by reference so that Shared can fill it and SetShared can replace it.
// Being local to the function, it is created on first use, whatever order other globals start in.
std::unique_ptr<AnimationLibrary>& SharedSlot() {
    static std::unique_ptr<AnimationLibrary> shared;
    return shared;
}

/// False, recorded, when the list or object holds more than `max` entries.
bool WithinCount(const JsonReader& read, const json& entries, size_t max) {
    if (entries.size() <= max) return true;
    read.Fail("", fmt::format("expected at most {} entries, found {}", max, entries.size()));
    return false;
}

/// The entries of `key` of `object` when it is an object of a sane size.
const json* ObjectAt(const JsonReader& read, const json& object, std::string_view key, Presence presence = Presence::Optional) {
    const json* entries = read.Object(object, key, presence);
    // Null stands for an absent object as well as an oversized one. Callers just stop reading
    // there, since the oversized one has already been recorded as a fault.
    return entries && WithinCount(read.In(key), *entries, MAX_ENTRIES) ? entries : nullptr;
}

const json* ArrayAt(const JsonReader& read, const json& object, std::string_view key, size_t max = MAX_ENTRIES) {
    const json* entries = read.Array(object, key);
    return entries && WithinCount(read.In(key), *entries, max) ? entries : nullptr;
}

/// A position, a rotation in degrees or a scale: [x, y, z], or one number for all three.
bool ReadVec3(const JsonReader& read, const json& j, Vec3& out) {
    // A single number is spread over the three axes, so a scale of 2 becomes (2, 2, 2). On a
    // failed number `out` keeps what it had.
    if (float all = 0; j.is_number()) {
        if (!read.Number(j, all, -MAX_TRANSFORM, MAX_TRANSFORM)) return false;
        out = Vec3(all);
        return true;
    }
    return read.Vector(j, out, -MAX_TRANSFORM, MAX_TRANSFORM);
}

// `out` changes only on success, so a caller's default ease survives a bad name.
bool ReadEase(const JsonReader& read, const json& j, Ease& out) {
    std::string name;
    if (!read.Text(j, name, MAX_NAME_BYTES)) return false;
    const std::optional<Ease> ease = EaseFromName(name);
    if (!ease) {
        read.Fail("", "an ease named as in the curves (Linear, InOutSine, OutQuad, OutBounce, ...)", &j);
        return false;
    }
    out = *ease;
    return true;
}

/// The keys of `channel` of a part, each [time, value, ...] with at most `maxFields` fields, in time order;
/// `readValue` takes the rest of a key.
template <typename Key, typename ReadValue>
std::vector<Key> ReadKeys(const JsonReader& read, const json& part, const char* channel, size_t maxFields, ReadValue readValue) {
    std::vector<Key> out;
    const json* keys = ArrayAt(read, part, channel, MAX_KEYS);
    if (!keys) return out;
    const JsonReader at = read.In(channel);
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const JsonReader in = at.At(i);
        // The lower bound of two fields is what lets the `readValue` callbacks index k[1] without
        // checking.
        if (!k.is_array() || k.size() < 2 || k.size() > maxFields) {
            in.Fail("", maxFields > 2 ? "a key [time, value] or [time, value, ease]" : "a key [time, value]", &k);
            continue;
        }
        Key key;
        if (!in.At(0).Number(k[0], key.timeSec, 0.0f, MAX_TIME_SEC) || !readValue(in, k, key)) continue;
        // The comparison is with the last key that was kept, not the last one written. Equal times
        // pass and make a sudden jump: 0, 0.5, 0.5 is accepted, while a following 0.4 is refused.
        // SampleKeys and KeyAt walk the keys front to back and depend on this order.
        if (!out.empty() && key.timeSec < out.back().timeSec) {
            in.At(0).Fail("", fmt::format("a time of {} or later (keys go forward in time)", out.back().timeSec), &k[0]);
            continue;
        }
        out.push_back(std::move(key));
    }
    return out;
}

void ReadClip(const JsonReader& read, const std::string& name, const json& j, AnimationClip& clip) {
    clip.name = name;
    // The range admits 0, so it is refused separately: a clip without length has nothing to play,
    // and SampleTime would hold it at 0. The lookup for the message can be dereferenced because a
    // successful read means the key is there.
    if (read.Read(j, "length", clip.lengthSec, 0.0f, MAX_TIME_SEC) && clip.lengthSec <= 0)
        read.Fail("length", "a length above 0", &*j.find("length"));
    read.Read(j, "loop", clip.loop);
    Ease defaultEase = Ease::Linear;
    // The result can be ignored: a bad name leaves Linear in place so that the parts are still
    // checked, and the recorded fault drops the clip in the end.
    if (const auto ease = j.find("ease"); ease != j.end()) ReadEase(read.In("ease"), *ease, defaultEase);
    const json* parts = ObjectAt(read, j, "parts", Presence::Required);
    if (!parts) return;
    for (const auto& [target, p] : parts->items()) {
        const JsonReader in = read.In("parts").In(target);
        if (!p.is_object()) {
            in.Fail("", "a part's channels {\"position\", \"rotation\", \"scale\", \"visible\", \"material\"}", &p);
            continue;
        }
        PartTrack track;
        track.target = target;
        // The clip's ease is set first and a key's own third field replaces it. The size test has
        // to come before k[2], because indexing a constant JSON array past its end is undefined.
        const auto vec3Key = [&](const JsonReader& key, const json& k, Vec3Key& out) {
            out.ease = defaultEase;
            return ReadVec3(key.At(1), k[1], out.value) && (k.size() < 3 || ReadEase(key.At(2), k[2], out.ease));
        };
        track.position = ReadKeys<Vec3Key>(in, p, "position", 3, vec3Key);
        track.rotation = ReadKeys<Vec3Key>(in, p, "rotation", 3, vec3Key);
        track.scale = ReadKeys<Vec3Key>(in, p, "scale", 3, vec3Key);
        // Visibility and material keys take two fields, not three: they switch at their time, so
        // there is no way into them for an ease to shape.
        track.visible = ReadKeys<VisibilityKey>(in, p, "visible", 2, [](const JsonReader& key, const json& k, VisibilityKey& out) {
            if (!k[1].is_boolean()) {
                key.At(1).Fail("", "true or false", &k[1]);
                return false;
            }
            out.visible = k[1].get<bool>();
            return true;
        });
        track.material = ReadKeys<MaterialKey>(in, p, "material", 2, [](const JsonReader& key, const json& k, MaterialKey& out) {
            return key.At(1).Text(k[1], out.material, MAX_NAME_BYTES);
        });
        clip.tracks.push_back(std::move(track));
    }
}

/// A parameter's type, written alone ("bool") or as the "type" of an object.
bool ReadParameterType(const JsonReader& read, const json* value, AnimatorParameterType& out) {
    static const std::array<std::pair<std::string_view, AnimatorParameterType>, 3> names{
        {{"int", AnimatorParameterType::Int}, {"bool", AnimatorParameterType::Bool}, {"trigger", AnimatorParameterType::Trigger}}};
    for (const auto& [name, type] : names)
        if (value && value->is_string() && value->get_ref<const std::string&>() == name) {
            out = type;
            return true;
        }
    // A missing type arrives as a null `value` and ends here too, with the same message as a
    // misspelt one.
    read.Fail("", "a parameter type (int, bool or trigger)", value);
    return false;
}

/// "IsWaiting", "!IsWaiting" or "IdleIndex == 0" (also !=, > and <).
bool ReadCondition(const JsonReader& read, const json& value, const AnimatorController& controller, AnimatorCondition& c) {
    constexpr std::string_view FORM = "a condition such as \"Go\", \"!Go\" or \"Index == 2\" (==, !=, > or <, a whole number)";
    std::string text;
    if (!read.Text(value, text, MAX_NAME_BYTES)) return false;
    // The text is split at spaces: "Index == 2" gives the name "Index", the operator "==" and the
    // number "2". Anything after that lands in `rest` and makes the condition invalid. The
    // operator needs spaces around it, since "Index==2" would be taken whole as a parameter's
    // name.
    std::istringstream in(text);
    std::string name, op, number, rest;
    in >> name >> op >> number >> rest;
    const bool negated = !name.empty() && name[0] == '!';
    if (negated) name.erase(0, 1);
    const std::optional<size_t> parameter = controller.FindParameter(name);
    if (!parameter) {
        read.Fail("", fmt::format("the condition '{}' names no parameter", text));
        return false;
    }
    // Set before the rest is checked, so `c` may be half filled when this returns false;
    // ReadTransition adds it to the transition only on true.
    c.parameter = *parameter;
    if (op.empty()) {
        c.mode = negated ? AnimatorConditionMode::IfNot : AnimatorConditionMode::If;
        return true;
    }
    if (op == "==")
        c.mode = AnimatorConditionMode::Equals;
    else if (op == "!=")
        c.mode = AnimatorConditionMode::NotEqual;
    else if (op == ">")
        c.mode = AnimatorConditionMode::Greater;
    else if (op == "<")
        c.mode = AnimatorConditionMode::Less;
    else
        op.clear();
    int32_t threshold = 0;
    // The parse must use up the whole word: "2.5" stops at the point and is refused, as is "+2",
    // since from_chars takes no plus sign. A number too large for 32 bits comes back with an error
    // code.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), threshold);
    const bool whole = !number.empty() && ec == std::errc() && end == number.data() + number.size() &&
                       threshold >= -MAX_PARAMETER_VALUE && threshold <= MAX_PARAMETER_VALUE;
    // An unknown operator was emptied above, so this one test catches it together with a negated
    // comparison such as "!Index == 2", a bad number and trailing words.
    if (negated || op.empty() || !whole || !rest.empty()) {
        read.Fail("", FORM, &value);
        return false;
    }
    c.threshold = threshold;
    return true;
}

void ReadParameters(const JsonReader& read, const json& j, AnimatorController& controller) {
    const json* parameters = ObjectAt(read, j, "parameters");
    if (!parameters) return;
    for (const auto& [name, spec] : parameters->items()) {
        const JsonReader in = read.In("parameters").In(name);
        AnimatorParameter p;
        p.name = name;
        if (spec.is_object()) {
            const auto type = spec.find("type");
            ReadParameterType(in.In("type"), type != spec.end() ? &*type : nullptr, p.type);
            // Defaults are stored as whole numbers, so true becomes 1 and false becomes 0; other
            // values go through the range check.
            if (const auto value = spec.find("default"); value != spec.end() && value->is_boolean())
                p.defaultValue = value->get<bool>() ? 1 : 0;
            else
                in.Read(spec, "default", p.defaultValue, -MAX_PARAMETER_VALUE, MAX_PARAMETER_VALUE);
        } else {
            ReadParameterType(in, &spec, p.type);
        }
        if (controller.FindParameter(p.name)) in.Fail("", "is named twice (here and in the animator it extends)");
        // New parameters go behind those copied from the base, so the positions that inherited
        // conditions refer to do not shift. A name used twice is still added here, but its
        // recorded fault keeps the animator from being stored.
        controller.parameters.push_back(std::move(p));
    }
}

AnimatorState ReadState(const JsonReader& read, const std::string& name, const json& s, const AnimationLibrary& library) {
    AnimatorState state;
    state.name = name;
    if (!s.is_object()) {
        read.Fail("", "a state {\"clip\", \"speed\", \"behaviours\"}", &s);
        return state;
    }
    // A state may leave its clip out; only a name that matches no clip is a fault. This is why the
    // clips must be read before the animators are built.
    if (std::string clip; read.Read(s, "clip", clip, MAX_NAME_BYTES)) {
        state.clip = library.FindClip(clip);
        if (!state.clip) read.Fail("clip", fmt::format("names no clip '{}'", clip));
    }
    read.Read(s, "speed", state.speed, -MAX_SPEED, MAX_SPEED);
    if (const json* behaviours = ArrayAt(read, s, "behaviours"))
        for (size_t i = 0; i < behaviours->size(); ++i)
            if (std::string behaviour; read.In("behaviours").At(i).Text((*behaviours)[i], behaviour, MAX_NAME_BYTES))
                state.behaviours.push_back(std::move(behaviour));
    return state;
}

AnimatorTransition ReadTransition(const JsonReader& read, const json& t, const AnimatorLayer& layer,
                                  const AnimatorController& controller) {
    AnimatorTransition transition;
    if (!t.is_object()) {
        read.Fail("", "a transition {\"from\", \"to\", \"when\", \"exitTime\", \"blend\"}", &t);
        return transition;
    }
    std::string from, to;
    if (read.Read(t, "from", from, MAX_NAME_BYTES, Presence::Required)) {
        // "Any" is reserved as a source and is never looked up among the states. The check below
        // tests the name as well as the sign, so ANY_STATE passes whatever its number is.
        transition.from = from == "Any" ? ANY_STATE : layer.FindState(from);
        if (from != "Any" && transition.from < 0) read.Fail("from", fmt::format("names no state '{}' of its layer", from));
    }
    if (read.Read(t, "to", to, MAX_NAME_BYTES, Presence::Required)) {
        transition.to = layer.FindState(to);
        if (transition.to < 0) read.Fail("to", fmt::format("names no state '{}' of its layer", to));
    }
    if (const json* when = ArrayAt(read, t, "when"))
        for (size_t i = 0; i < when->size(); ++i)
            if (AnimatorCondition c; ReadCondition(read.In("when").At(i), (*when)[i], controller, c))
                transition.conditions.push_back(c);
    // Assigned only when the file gives a time, so a transition without one keeps its type's
    // default.
    if (float exitTime = 0; read.Read(t, "exitTime", exitTime, 0.0f, MAX_TIME_SEC)) transition.exitTime = exitTime;
    read.Read(t, "blend", transition.blendSec, 0.0f, MAX_TIME_SEC);
    return transition;
}

AnimatorLayer ReadLayer(const JsonReader& read, const json& l, const AnimatorController& controller, const AnimationLibrary& library) {
    AnimatorLayer layer;
    layer.name = "Base";
    if (!l.is_object()) {
        read.Fail("", "a layer {\"name\", \"weight\", \"default\", \"states\", \"transitions\"}", &l);
        return layer;
    }
    read.Read(l, "name", layer.name, MAX_NAME_BYTES);
    read.Read(l, "weight", layer.weight, 0.0f, 1.0f);
    const json* states = ObjectAt(read, l, "states", Presence::Required);
    if (!states) return layer;
    // The states have to be complete before the default and the transitions are read, because both
    // are resolved to positions in this list by name.
    for (const auto& [name, s] : states->items()) layer.states.push_back(ReadState(read.In("states").In(name), name, s, library));
    if (layer.states.empty()) {
        read.Fail("states", fmt::format("the layer '{}' has no states", layer.name));
        return layer;
    }
    // Without a "default" the layer starts in its first state. The JSON library keeps an object's
    // keys sorted, so first means first by name, not as written: "Walk" followed by "Idle" starts
    // in "Idle". The empty check above makes front() valid.
    std::string defaultState = layer.states.front().name;
    read.Read(l, "default", defaultState, MAX_NAME_BYTES);
    layer.defaultState = layer.FindState(defaultState);
    if (layer.defaultState < 0) read.Fail("default", fmt::format("names no state '{}' of its layer", defaultState));
    if (const json* transitions = ArrayAt(read, l, "transitions"))
        for (size_t i = 0; i < transitions->size(); ++i)
            layer.transitions.push_back(ReadTransition(read.In("transitions").At(i), (*transitions)[i], layer, controller));
    return layer;
}

/// Gives the states named in `j`'s "clips" their clips, on whichever layer they are.
void SwapClips(const JsonReader& read, const json& j, AnimatorController& controller, const AnimationLibrary& library) {
    const json* clips = ObjectAt(read, j, "clips");
    if (!clips) return;
    for (const auto& [stateName, value] : clips->items()) {
        const JsonReader in = read.In("clips").In(stateName);
        std::string clipName;
        if (!in.Text(value, clipName, MAX_NAME_BYTES)) continue;
        const AnimationClip* clip = library.FindClip(clipName);
        if (!clip) {
            in.Fail("", fmt::format("names no clip '{}'", clipName));
            continue;
        }
        bool placed = false;
        // The search goes on after a hit, so a state name used on two layers gets the clip on
        // both.
        for (AnimatorLayer& layer : controller.layers)
            if (const int state = layer.FindState(stateName); state >= 0) {
                layer.states[static_cast<size_t>(state)].clip = clip;
                placed = true;
            }
        if (!placed) in.Fail("", fmt::format("no state '{}' takes the clip '{}'", stateName, clipName));
    }
}

}  // namespace

struct AnimationLibrary::PendingController {
    // A copy, because the parsed document is gone by the time Build runs; `source` is kept so that
    // faults found then still name their file.
    json doc;
    std::string source;
    /// Set while it is built, so an animator that extends itself through others is caught, and when it failed.
    bool building = false;
    bool failed = false;
};

// The first call loads the assets. The slot is filled before loading, so a load that finds nothing
// leaves an empty library in place and is not tried again on the next call.
AnimationLibrary& AnimationLibrary::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<AnimationLibrary>();
        shared->LoadDirectory(JoinPath(Application::assetsPath(), "animation"));
    }
    return *shared;
}

// Destroys the library held before, and with it the clips and controllers that callers got
// pointers to. Passing null empties the slot, so the next call of Shared loads from the assets
// again.
void AnimationLibrary::SetShared(std::unique_ptr<AnimationLibrary> library) { SharedSlot() = std::move(library); }

bool AnimationLibrary::LoadDirectory(const std::string& dir) {
    const std::vector<std::string> files = SortedFilesIn(dir, ".json");
    if (files.empty()) {
        Log::Error("No animations in '{}'; models keep still.", dir);
        return false;
    }
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        ReadContentFile(file, errors, [&](std::string_view text) { ReadText(text, file, errors); });
    }
    // Runs once, after the last file, so the order of the files does not decide which bases and
    // clips an animator can find.
    Build(errors);
    for (const std::string& e : errors) Log::Error("Animations: {}", e);
    // True as soon as the library holds anything, even when some entries were dropped; those are
    // only logged.
    return !clips_.empty() || !controllers_.empty();
}

// True means the text parsed as a JSON object, not that its entries were sound; their faults are
// in `errors`. Animators in it cannot be found until Build has run.
bool AnimationLibrary::ReadText(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    const std::optional<json> doc = JsonReader(source, errors).ParseObject(text);
    if (!doc) return false;
    Read(*doc, source, errors);
    return true;
}

void AnimationLibrary::Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors) {
    const JsonReader read(source, errors);
    // An entry with any fault is left out whole: half a clip or half a state machine moves a model as nobody meant.
    if (const json* clips = ObjectAt(read, doc, "clips"))
        for (const auto& [name, value] : clips->items()) {
            const JsonReader at = read.In("clips").In(name);
            const size_t before = errors.size();
            if (!value.is_object()) {
                at.Fail("", "a clip {\"length\", \"loop\", \"ease\", \"parts\"}", &value);
                continue;
            }
            AnimationClip clip;
            ReadClip(at, name, value, clip);
            // A faulty clip is dropped before the map is touched, so a sound clip read earlier
            // under the same name stays in use.
            if (!at.CleanSince(before)) continue;
            // A clip read again keeps its place, so the states already built on it stay pointed at it.
            if (auto& slot = clips_[name])
                *slot = std::move(clip);
            else
                slot = std::make_unique<AnimationClip>(std::move(clip));
        }
    if (const json* animators = ObjectAt(read, doc, "animators"))
        for (const auto& [name, value] : animators->items()) {
            if (!value.is_object()) {
                read.In("animators").In(name).Fail("", "an animator {\"extends\", \"parameters\", \"layers\", \"clips\"}", &value);
                continue;
            }
            // An animator of the same name that is still waiting is replaced whole, not merged
            // with the new one.
            pending_[name] = std::make_shared<PendingController>(PendingController{value, source});
        }
}

void AnimationLibrary::Build(std::vector<std::string>& errors) {
    // An animator may already have been built as the base of an earlier one, in which case the
    // call returns at once. Results are ignored because failures are in `errors`. BuildController
    // must not add to or remove from `pending_` during this loop.
    for (const auto& [name, pending] : pending_) BuildController(name, errors, 0);
    pending_.clear();
}

bool AnimationLibrary::BuildController(const std::string& name, std::vector<std::string>& errors, int depth) {
    // A name that is already built keeps its controller: a later entry of that name is discarded
    // when Build clears the waiting ones.
    if (controllers_.contains(name)) return true;
    auto found = pending_.find(name);
    if (found == pending_.end()) return false;
    // Held, not borrowed: the map's entry could be replaced while the bases are built.
    const std::shared_ptr<PendingController> pending = found->second;
    // Meeting an animator still being built means the chain has come back to it. If A extends B
    // and B extends A, B's request for A fails here, so B fails and then A does. A failed one is
    // not tried again, which keeps its faults from being listed twice.
    if (pending->building || pending->failed) return false;
    pending->building = true;
    const json& j = pending->doc;
    const JsonReader read = JsonReader(pending->source, errors).In("animators").In(name);
    // Taken before the base is built, so faults recorded while building the base count against
    // this animator too.
    const size_t before = errors.size();
    auto controller = std::make_unique<AnimatorController>();
    if (std::string base; read.Read(j, "extends", base, MAX_NAME_BYTES)) {
        if (depth < MAX_EXTENDS_DEPTH && BuildController(base, errors, depth + 1))
            *controller = *controllers_.at(base);
        else
            read.Fail("extends", fmt::format("cannot extend '{}' (unknown, damaged, extending back to this one or over {} deep)", base,
                                             MAX_EXTENDS_DEPTH));
    }
    // Set after the copy above, which brought the base's name along.
    controller->name = name;
    // Parameters come before layers because the conditions of the transitions look them up by
    // name.
    ReadParameters(read, j, *controller);
    if (const json* layers = ArrayAt(read, j, "layers")) {
        // An animator's own layers replace the inherited ones as a whole; without a "layers" list
        // the base's are kept.
        controller->layers.clear();
        for (size_t i = 0; i < layers->size(); ++i)
            controller->layers.push_back(ReadLayer(read.In("layers").At(i), (*layers)[i], *controller, *this));
    }
    // Comes last so that it reaches inherited and own states alike and overrides the clips they
    // named. The layers are a copy, so the base keeps its own clips.
    SwapClips(read, j, *controller, *this);
    // Said only of an otherwise sound animator: a base that failed already explains the missing layers.
    if (controller->layers.empty() && read.CleanSince(before))
        read.Fail("layers", "an animator needs a layer of states, its own or one it extends");
    pending->building = false;
    if (!read.CleanSince(before)) {
        pending->failed = true;
        return false;
    }
    controllers_[name] = std::move(controller);
    return true;
}

// Null when the name is unknown or its clip was dropped for a fault. The library keeps ownership;
// reading the clip again changes the object behind the pointer instead of moving it.
const AnimationClip* AnimationLibrary::FindClip(std::string_view name) const {
    auto found = clips_.find(name);
    return found != clips_.end() ? found->second.get() : nullptr;
}

// Finds only what Build has finished; an animator still waiting or refused gives null. The pointer
// is good for as long as the library lives.
const AnimatorController* AnimationLibrary::FindController(std::string_view name) const {
    auto found = controllers_.find(name);
    return found != controllers_.end() ? found->second.get() : nullptr;
}

}  // namespace zk
