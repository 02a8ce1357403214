// Any text standing for an animation file must give clips and animators the animator can play, or logged
// lines, never a throw or a crash: every built animator has layers with states, its transitions and
// conditions point at states and parameters it has, and every clip's keys run forward within the sane times.
#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <typename Key>
bool Ordered(const std::vector<Key>& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (!(keys[i].timeSec >= 0 && keys[i].timeSec <= 3600) || (i > 0 && keys[i].timeSec < keys[i - 1].timeSec)) return false;
    return true;
}

void CheckClip(const zk::AnimationClip* clip) {
    if (!clip) return;
    if (!(clip->lengthSec > 0 && clip->lengthSec <= 3600)) std::abort();
    for (const zk::PartTrack& t : clip->tracks) {
        if (!Ordered(t.position) || !Ordered(t.rotation) || !Ordered(t.scale) || !Ordered(t.visible) || !Ordered(t.material))
            std::abort();
        for (const auto* channel : {&t.position, &t.rotation, &t.scale})
            for (const zk::Vec3Key& k : *channel)
                if (!(std::abs(k.value.x) <= 10000 && std::abs(k.value.y) <= 10000 && std::abs(k.value.z) <= 10000)) std::abort();
    }
}

void CheckController(const zk::AnimatorController* c) {
    if (!c) return;
    if (c->layers.empty()) std::abort();
    for (const zk::AnimatorLayer& layer : c->layers) {
        const int states = static_cast<int>(layer.states.size());
        if (states == 0 || layer.defaultState < 0 || layer.defaultState >= states || !(layer.weight >= 0 && layer.weight <= 1))
            std::abort();
        for (const zk::AnimatorState& s : layer.states) CheckClip(s.clip);
        for (const zk::AnimatorTransition& t : layer.transitions) {
            if (t.from >= states || (t.from < 0 && t.from != zk::ANY_STATE) || t.to < 0 || t.to >= states) std::abort();
            if (!(t.blendSec >= 0) || (t.exitTime && !(*t.exitTime >= 0))) std::abort();
            for (const zk::AnimatorCondition& condition : t.conditions)
                if (condition.parameter >= c->parameters.size()) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    zk::AnimationLibrary library;
    if (!library.ReadText(text, "animation.json", errors)) {
        if (errors.empty()) std::abort();
        return 0;
    }
    library.Build(errors);
    // Every name the text offers: each is either left out or sound.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    for (const char* section : {"clips", "animators"}) {
        const auto entries = doc.find(section);
        if (entries == doc.end() || !entries->is_object()) continue;
        for (const auto& [name, value] : entries->items()) {
            CheckController(library.FindController(name));
            CheckClip(library.FindClip(name));
        }
    }
    return 0;
}
