/*
 * Reads one JSON entry field by field into the caller's variables and keeps the first error met.
 * Each typed read notes its key through `Take`, so `Finish` can compare the entry's keys with
 * those asked for; it therefore has to come after all the reads. Once something has failed, later
 * reads leave their outputs alone. An absent key is no error and keeps the value the variable
 * already had.
 */
#include "run/BlockFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
// Keys that `Finish` accepts although no read asked for them.
constexpr std::string_view LOADER_KEYS[] = {"kind", "position", "rotation", "scale"};
}

// Both arguments are held by reference, so the entry and the error string must outlive this
// object.
BlockFields::BlockFields(const nlohmann::json& entry, std::string& error) : entry_(entry), error_(error) {
    if (!entry_.is_object()) Fail("the entry is not an object");
}

// Later errors are dropped, so the string keeps naming the first problem.
void BlockFields::Fail(std::string text) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(text);
}

// The key is noted before the lookup, so asking for a field counts as knowing it even when the
// entry lacks it.
const nlohmann::json* BlockFields::Take(std::string_view key) {
    read_.emplace_back(key);
    if (failed_ || !entry_.is_object()) return nullptr;
    auto it = entry_.find(key);
    return it == entry_.end() ? nullptr : &*it;
}

void BlockFields::FailOnNewLines(size_t count) {
    if (lines_.size() > count) Fail(lines_[count]);
}

void BlockFields::Float(std::string_view key, float& out, float min, float max) {
    if (!Take(key)) return;
    const size_t count = lines_.size();
    reader_.Read(entry_, key, out, min, max);
    FailOnNewLines(count);
}

void BlockFields::Int(std::string_view key, int& out, int min, int max) {
    if (!Take(key)) return;
    const size_t count = lines_.size();
    reader_.Read(entry_, key, out, min, max);
    FailOnNewLines(count);
}

void BlockFields::Bool(std::string_view key, bool& out) {
    if (!Take(key)) return;
    const size_t count = lines_.size();
    reader_.Read(entry_, key, out);
    FailOnNewLines(count);
}

void BlockFields::Curve(std::string_view key, AnimationCurve& out) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    std::string why;
    if (!ParseCurve(*value, out, why)) Fail(std::string(key) + ": " + why);
}

// `out` is assigned only after every key has passed, so a refused curve leaves it as it was.
bool BlockFields::ParseCurve(const nlohmann::json& value, AnimationCurve& out, std::string& error) {
    const nlohmann::json* keys = &value;
    AnimationCurve::Wrap wrap = AnimationCurve::Wrap::Clamp;
    if (value.is_object()) {
        auto k = value.find("keys");
        if (k == value.end()) {
            error = "a curve object needs \"keys\"";
            return false;
        }
        keys = &*k;
        if (auto w = value.find("wrap"); w != value.end()) {
            // A wrap that is not a string becomes an empty name and ends in the error branch
            // below, where `get` would have thrown.
            const std::string name = w->is_string() ? w->get<std::string>() : "";
            if (name == "Clamp")
                wrap = AnimationCurve::Wrap::Clamp;
            else if (name == "Loop")
                wrap = AnimationCurve::Wrap::Loop;
            else if (name == "PingPong")
                wrap = AnimationCurve::Wrap::PingPong;
            else {
                error = "wrap must be \"Clamp\", \"Loop\" or \"PingPong\"";
                return false;
            }
        }
    }
    if (!keys->is_array() || keys->empty()) {
        error = "expected a list of keys";
        return false;
    }
    std::vector<Keyframe> frames;
    bool withTangents = false;
    for (const auto& key : *keys) {
        const bool numbers = key.is_array() && std::all_of(key.begin(), key.end(), [](const auto& n) {
                                 return n.is_number() && std::abs(n.template get<double>()) <= MAX_CURVE_NUMBER;
                             });
        // An empty key passes `all_of`, so this size test is what refuses it before `key[0]` is
        // read.
        if (!numbers || (key.size() != 2 && key.size() != 4)) {
            error = fmt::format("each key is [time, value] or [time, value, inTangent, outTangent], numbers from {} to {}",
                                -MAX_CURVE_NUMBER, MAX_CURVE_NUMBER);
            return false;
        }
        Keyframe f{key[0].get<float>(), key[1].get<float>(), 0, 0};
        if (key.size() == 4) {
            f.inTangent = key[2].get<float>();
            f.outTangent = key[3].get<float>();
            withTangents = true;
        }
        // Times are compared as floats, so two that differ only beyond float precision count as
        // equal and are refused.
        if (!frames.empty() && f.time <= frames.back().time) {
            error = "key times must increase";
            return false;
        }
        frames.push_back(f);
    }
    // One key with tangents switches smoothing off for the whole curve: in [[0, 0], [1, 2, 0, 3]]
    // the first key keeps tangents of 0.
    out = withTangents ? AnimationCurve(std::move(frames), wrap) : AnimationCurve::Smooth(std::move(frames), wrap);
    return true;
}

bool BlockFields::Finish() {
    if (!failed_ && entry_.is_object()) {
        for (const auto& [key, value] : entry_.items()) {
            const bool loaders = std::find(std::begin(LOADER_KEYS), std::end(LOADER_KEYS), key) != std::end(LOADER_KEYS);
            if (!loaders && std::find(read_.begin(), read_.end(), key) == read_.end()) {
                Fail("unknown field \"" + key + "\"");
                break;
            }
        }
    }
    return !failed_;
}

}  // namespace zk
