/*
 * Steps the live tweens once per pass and writes the result to their owner or value callback.
 * Start fills a pooled slot and returns an id made of slot index and generation. AfterUpdate then
 * calls Advance on the slots, which waits out the delay, captures the starting value, applies the
 * eased value and counts passes until Finish. Callbacks may start or cancel tweens along the way,
 * so slots stay in place, those freed during a pass are held back until it ends, and Advance
 * checks that its tween is still alive after running them.
 */
#include "platform/core/Tweener.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace zk {
namespace {

// Frame times summed in floats fall a hair short of round durations; this much short counts as done.
constexpr float TIME_EPSILON = 1e-5f;

// Slots made up front, so the first time a scene runs more tweens at once than any before, it takes a made
// slot rather than growing the store in a frame.
constexpr uint32_t INITIAL_SLOTS = 1024;

// The weights sum to 1: t = 0 gives the first point, t = 1 the last, and t = 0.5 weights of 1/8,
// 3/8, 3/8 and 1/8.
Vec3 Bezier(const std::array<Vec3, 4>& p, float t) {
    const float u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

// Angles tween the short way round, as a turn towards a pose should.
Vec3 LerpAngles(const Vec3& from, const Vec3& to, float t) {
    Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = from[i] + Mathf::WrapAngle(to[i] - from[i]) * t;
    return out;
}

}  // namespace

Tweener::Tweener() {
    instance_ = this;
    slots_.resize(INITIAL_SLOTS);
    free_.reserve(INITIAL_SLOTS);
    freedThisPass_.reserve(INITIAL_SLOTS);
    // Lowest first, so the passes walk only as far as the busiest moment needed.
    for (uint32_t i = INITIAL_SLOTS; i-- > 0;) free_.push_back(i);
}

Tweener::~Tweener() {
    // A newer Tweener may have registered itself since, and its entry must stay.
    if (instance_ == this) instance_ = nullptr;
}

TweenHandle Tweener::Start(GameObject* owner, Kind kind, Vec4 from, Vec4 to, float seconds) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    used_ = std::max(used_, index + 1);
    Slot& slot = slots_[index];
    // The count survives the wipe below and goes up on each reuse, so ids of the slot's earlier
    // tweens stop matching. It is 1 on first use, which keeps the id of slot 0 from being 0, the
    // value for no tween.
    const uint32_t generation = slot.generation + 1;
    slot = Slot();
    slot.generation = generation;
    slot.live = true;
    slot.kind = kind;
    slot.hasOwner = owner != nullptr;
    slot.owner = owner;
    slot.from = from;
    slot.to = to;
    slot.duration = std::max(0.0f, seconds);
    // Passes are numbered from 1, so 0 marks a tween started outside a pass, which may step in the
    // next one.
    slot.bornInPass = inPass_ ? pass_ : 0;
    ++running_;
    return TweenHandle(this, MakeId(index, generation));
}

Tweener::Slot* Tweener::Find(TweenId id) {
    const uint32_t index = uint32_t(id & 0xffffffffu);
    const uint32_t generation = uint32_t(id >> 32);
    if (id == 0 || index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    return slot.live && slot.generation == generation ? &slot : nullptr;
}

void Tweener::Cancel(TweenId id, bool callOnComplete) {
    if (Find(id)) Finish(uint32_t(id & 0xffffffffu), callOnComplete);
}

void Tweener::CancelOwner(const GameObject* owner, bool callOnComplete) {
    if (!owner) return;
    for (uint32_t i = 0; i < used_; ++i)
        if (slots_[i].live && slots_[i].hasOwner && slots_[i].owner.get() == owner) Finish(i, callOnComplete);
}

bool Tweener::IsTweening(const GameObject* owner) const {
    for (uint32_t i = 0; i < used_; ++i)
        if (const Slot& slot = slots_[i]; slot.live && slot.hasOwner && slot.owner.get() == owner) return true;
    return false;
}

void Tweener::AfterUpdate() {
    inPass_ = true;
    ++pass_;
    const float gameDt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    // Fixed before the loop: slots first used by callbacks lie beyond it, and reused ones below it
    // are skipped by `bornInPass`.
    const uint32_t count = used_;
    for (uint32_t i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        if (!slot.live || slot.bornInPass == pass_) continue;
        Advance(i, slot.ignoreTimeScale ? realDt : gameDt);
    }
    // Cleared before the release, as destroying a callback's captures may finish another tween;
    // that slot then goes straight to `free_` instead of growing the list being walked.
    inPass_ = false;
    for (uint32_t index : freedThisPass_) ReleaseCallbacks(slots_[index]);
    free_.insert(free_.end(), freedThisPass_.begin(), freedThisPass_.end());
    freedThisPass_.clear();
}

void Tweener::OnShutdown() {
    slots_.clear();
    free_.clear();
    freedThisPass_.clear();
    running_ = 0;
    used_ = 0;
}

void Tweener::Advance(uint32_t index, float dt) {
    Slot* slot = &slots_[index];
    const uint32_t generation = slot->generation;
    auto alive = [&] { return slot->live && slot->generation == generation; };
    // `hasOwner` tells a tween whose object is gone from one that never had an object; the first
    // ends without its completion callback.
    if (slot->hasOwner && !slot->owner) {
        Finish(index, false);
        return;
    }
    if (slot->delay > 0) {
        slot->delay -= dt;
        if (slot->delay > TIME_EPSILON) return;
        // Time left over from the delay counts towards the tween: with 0.01 s to wait and a frame
        // of 0.04 s, the first step gets 0.03 s.
        dt = -slot->delay;
        slot->delay = 0;
    }
    if (!slot->started) {
        slot->started = true;
        CaptureStart(*slot);
        if (slot->onStart) slot->onStart();
        if (!alive()) return;
    }
    slot->elapsed += dt;
    // At the end t is exactly 1, so no rounding is left in the last step. A zero duration takes
    // the same branch, which avoids dividing by zero.
    const float t = slot->elapsed < slot->duration - TIME_EPSILON ? slot->elapsed / slot->duration : 1.0f;
    const float eased = Evaluate(slot->ease, slot->backward ? 1 - t : t);
    Apply(*slot, eased);
    if (!alive()) return;
    if (slot->onUpdate) slot->onUpdate(eased);
    // Beyond here the leg is over and its overshoot starts the next: 1.02 s into a leg of 1 s
    // leaves 0.02 s.
    if (!alive() || t < 1) return;

    // One leg ends per frame at most, so a zero-length endless tween cannot spin the frame.
    slot->elapsed = slot->duration > 0 ? std::clamp(slot->elapsed - slot->duration, 0.0f, slot->duration * 0.999f) : 0;
    if (slot->pingPong && !slot->backward) {
        slot->backward = true;
        return;
    }
    slot->backward = false;
    // Three passes count 3, 2, 1, 0 and finish; a negative count is left alone and repeats for
    // ever. With ping-pong, only the way back gets here.
    if (slot->passes > 0 && --slot->passes == 0) Finish(index, true);
}

void Tweener::CaptureStart(Slot& slot) {
    GameObject* owner = slot.owner.get();
    if (!owner) return;
    Transform& t = owner->transform();
    switch (slot.kind) {
        case Kind::Move: slot.from = Vec4(t.position(), 0); break;
        case Kind::MoveLocal: slot.from = Vec4(t.localPosition(), 0); break;
        case Kind::Rotate: slot.from = Vec4(t.eulerAngles(), 0); break;
        case Kind::RotateLocal: slot.from = Vec4(t.localEulerAngles(), 0); break;
        // `from` holds the axis for this kind and must not be overwritten.
        case Kind::RotateAround: slot.startRotation = t.localRotation(); break;
        case Kind::Scale: slot.from = Vec4(t.localScale(), 0); break;
        case Kind::ColorTo:
            if (auto* target = owner->GetComponent<ColorTweenTarget>()) {
                const Color c = target->tweenColor();
                slot.from = Vec4(c.r, c.g, c.b, c.a);
            }
            break;
        case Kind::Alpha:
            // A component with its own opacity wins over a colour's alpha. Apply chooses in the
            // same order, so the captured start belongs to the value being animated.
            if (auto* group = owner->GetComponent<AlphaTweenTarget>())
                slot.from = Vec4(group->tweenAlpha());
            else if (auto* target = owner->GetComponent<ColorTweenTarget>())
                slot.from = Vec4(target->tweenColor().a);
            break;
        case Kind::Size:
            if (auto* target = owner->GetComponent<SizeTweenTarget>()) slot.from = Vec4(target->tweenSize(), 0, 0);
            break;
        case Kind::Value:
        case Kind::Path:
        case Kind::PathLocal: break;
    }
}

void Tweener::Apply(Slot& slot, float eased) {
    const Vec4 value = slot.from + (slot.to - slot.from) * eased;
    if (slot.kind == Kind::Value) {
        if (slot.onFloat)
            slot.onFloat(value.x);
        else if (slot.onVec2)
            slot.onVec2(Vec2(value));
        else if (slot.onVec3)
            slot.onVec3(Vec3(value));
        else if (slot.onColor)
            slot.onColor(Color(value.x, value.y, value.z, value.w));
        return;
    }
    GameObject* owner = slot.owner.get();
    if (!owner) return;
    Transform& t = owner->transform();
    // Reads the present position at each step and replaces just the chosen axes, so the others may
    // be moved by something else meanwhile.
    auto masked = [&](Vec3 current) {
        for (int i = 0; i < 3; ++i)
            if (slot.axes & (1u << i)) current[i] = value[i];
        return current;
    };
    switch (slot.kind) {
        case Kind::Move: t.SetPosition(masked(t.position())); break;
        case Kind::MoveLocal: t.SetLocalPosition(masked(t.localPosition())); break;
        case Kind::Path: t.SetPosition(Bezier(slot.path, eased)); break;
        case Kind::PathLocal: t.SetLocalPosition(Bezier(slot.path, eased)); break;
        case Kind::Rotate: t.SetEulerAngles(LerpAngles(Vec3(slot.from), Vec3(slot.to), eased)); break;
        case Kind::RotateLocal: t.SetLocalEulerAngles(LerpAngles(Vec3(slot.from), Vec3(slot.to), eased)); break;
        case Kind::RotateAround: {
            const Vec3 axis = glm::length(Vec3(slot.from)) > 0 ? glm::normalize(Vec3(slot.from)) : Vec3(0, 0, 1);
            // Turned from the captured rotation rather than from the last step's, so rounding does
            // not build up. Multiplying on the right makes the axis the object's own.
            t.SetLocalRotation(slot.startRotation * glm::angleAxis(slot.to.x * eased * Mathf::DEG2RAD, axis));
            break;
        }
        case Kind::Scale: t.SetLocalScale(Vec3(value)); break;
        case Kind::ColorTo:
            if (auto* target = owner->GetComponent<ColorTweenTarget>())
                target->SetTweenColor(Color(value.x, value.y, value.z, value.w));
            break;
        case Kind::Alpha:
            if (auto* group = owner->GetComponent<AlphaTweenTarget>())
                group->SetTweenAlpha(value.x);
            else if (auto* target = owner->GetComponent<ColorTweenTarget>())
                target->SetTweenColor(target->tweenColor().WithAlpha(value.x));
            break;
        case Kind::Size:
            if (auto* target = owner->GetComponent<SizeTweenTarget>()) target->SetTweenSize(Vec2(value));
            break;
        case Kind::Value: break;
    }
}

void Tweener::Finish(uint32_t index, bool callOnComplete) {
    Slot& slot = slots_[index];
    // Moved out because ReleaseCallbacks would clear it before the call at the end.
    std::function<void()> onComplete = std::move(slot.onComplete);
    slot.live = false;
    slot.owner.reset();
    --running_;
    // During a pass the callback that cancelled this tween may be this tween's own, still running.
    if (inPass_) {
        freedThisPass_.push_back(index);
    } else {
        ReleaseCallbacks(slot);
        free_.push_back(index);
    }
    // Comes last because, outside a pass, the callback may start a tween that takes this very
    // slot; `slot` must not be touched after it.
    if (callOnComplete && onComplete) onComplete();
}

// Frees what the callbacks captured now, instead of when the slot is next reused.
void Tweener::ReleaseCallbacks(Slot& slot) {
    slot.onFloat = nullptr;
    slot.onVec2 = nullptr;
    slot.onVec3 = nullptr;
    slot.onColor = nullptr;
    slot.onStart = nullptr;
    slot.onUpdate = nullptr;
    slot.onComplete = nullptr;
}

}  // namespace zk
