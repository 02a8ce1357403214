/*
 * Turns the static tween calls into slots of the running Tweener and hands back handles to them. A
 * start call claims a slot, then fills in what its kind needs, such as a callback, an axis mask or
 * a path; the chained setters adjust it afterwards. Slot pointers are not kept between calls: the
 * slot is looked up by id each time, so a handle whose tween has ended changes nothing. The
 * animation itself happens in the Tweener's per-frame pass.
 */
#include "platform/core/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tweener.h"

namespace zk {
namespace {

Tweener* Active() {
    Tweener* tweener = Tweener::instance();
    if (!tweener) Log::Error("A tween was started with no engine running; it is ignored.");
    return tweener;
}

// With no engine the handle is empty, so setters chained onto it find no slot and fall through.
TweenHandle Start(GameObject* owner, Tweener::Kind kind, Vec4 from, Vec4 to, float seconds) {
    Tweener* tweener = Active();
    return tweener ? tweener->Start(owner, kind, from, to, seconds) : TweenHandle();
}

// The caller's callback is stored as it came, so a small lambda starts a tween without touching the heap.
template <typename Fn>
TweenHandle WithValue(TweenHandle handle, std::function<Fn> Tweener::Slot::*field, std::function<Fn> onValue) {
    // `field` picks the callback member that matches the value type. Setting it after the slot is
    // live is early enough, because starting a tween does not step it.
    if (Tweener* tweener = Tweener::instance())
        if (auto* slot = tweener->Find(handle.id())) slot->*field = std::move(onValue);
    return handle;
}

Vec4 V(Vec3 v) { return Vec4(v, 0); }
Vec4 V(Color c) { return Vec4(c.r, c.g, c.b, c.a); }

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // On a tween already under way this holds it where it is until the delay has run out.
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetRepeat(int passes) {
    // Zero becomes one pass, because the Tweener counts down only from positive numbers and would
    // repeat a 0 for ever, like -1.
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->passes = passes == 0 ? 1 : passes;
    return *this;
}
TweenHandle& TweenHandle::SetPingPong(bool pingPong) {
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->pingPong = pingPong;
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->ignoreTimeScale = ignore;
    return *this;
}
TweenHandle& TweenHandle::SetOnStart(std::function<void()> onStart) {
    // Runs once, after the delay and before the first step; set later than that, it is not called.
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->onStart = std::move(onStart);
    return *this;
}
TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> onUpdate) {
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->onUpdate = std::move(onUpdate);
    return *this;
}
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (auto* slot = tweener_ ? tweener_->Find(id_) : nullptr) slot->onComplete = std::move(onComplete);
    return *this;
}
// Also true while the delay is still running, as the slot is live from the start call.
bool TweenHandle::IsRunning() const { return tweener_ && tweener_->Find(id_); }

TweenHandle Tween::Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onValue) {
    // A single float fills all four components, of which the Tweener reads back x.
    return WithValue(Start(owner, Tweener::Kind::Value, Vec4(from), Vec4(to), seconds), &Tweener::Slot::onFloat, std::move(onValue));
}
TweenHandle Tween::Value(GameObject* owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> onValue) {
    return WithValue(Start(owner, Tweener::Kind::Value, Vec4(from, 0, 0), Vec4(to, 0, 0), seconds), &Tweener::Slot::onVec2,
                     std::move(onValue));
}
TweenHandle Tween::Value(GameObject* owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> onValue) {
    return WithValue(Start(owner, Tweener::Kind::Value, V(from), V(to), seconds), &Tweener::Slot::onVec3, std::move(onValue));
}
TweenHandle Tween::Value(GameObject* owner, Color from, Color to, float seconds, std::function<void(Color)> onValue) {
    return WithValue(Start(owner, Tweener::Kind::Value, V(from), V(to), seconds), &Tweener::Slot::onColor, std::move(onValue));
}

TweenHandle Tween::Move(GameObject& target, Vec3 to, float seconds, Axis axes) {
    // The zero start is a placeholder that the Tweener overwrites with the real position when the
    // tween begins. The axis mask leaves the other axes alone, so MoveX and MoveY can run on one
    // object together.
    TweenHandle handle = Start(&target, Tweener::Kind::Move, Vec4(0), V(to), seconds);
    if (auto* slot = Tweener::instance() ? Tweener::instance()->Find(handle.id()) : nullptr) slot->axes = uint8_t(axes);
    return handle;
}
TweenHandle Tween::MoveLocal(GameObject& target, Vec3 to, float seconds, Axis axes) {
    TweenHandle handle = Start(&target, Tweener::Kind::MoveLocal, Vec4(0), V(to), seconds);
    if (auto* slot = Tweener::instance() ? Tweener::instance()->Find(handle.id()) : nullptr) slot->axes = uint8_t(axes);
    return handle;
}
TweenHandle Tween::MovePath(GameObject& target, const std::array<Vec3, 4>& bezier, float seconds, bool local) {
    // The from and to values do not shape a path; the eased progress goes straight into the curve.
    // The object is put on the curve at the first step, wherever it was before.
    TweenHandle handle = Start(&target, local ? Tweener::Kind::PathLocal : Tweener::Kind::Path, Vec4(0), Vec4(1), seconds);
    if (auto* slot = Tweener::instance() ? Tweener::instance()->Find(handle.id()) : nullptr) slot->path = bezier;
    return handle;
}
TweenHandle Tween::Rotate(GameObject& target, Vec3 eulerTo, float seconds) {
    return Start(&target, Tweener::Kind::Rotate, Vec4(0), V(eulerTo), seconds);
}
TweenHandle Tween::RotateLocal(GameObject& target, Vec3 eulerTo, float seconds) {
    return Start(&target, Tweener::Kind::RotateLocal, Vec4(0), V(eulerTo), seconds);
}
TweenHandle Tween::RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds) {
    // The start value carries the axis and the end value the angle, which is not wrapped: 720
    // degrees makes two full turns.
    return Start(&target, Tweener::Kind::RotateAround, V(axis), Vec4(degrees), seconds);
}
TweenHandle Tween::Scale(GameObject& target, Vec3 to, float seconds) {
    return Start(&target, Tweener::Kind::Scale, Vec4(0), V(to), seconds);
}
TweenHandle Tween::ColorTo(GameObject& target, Color to, float seconds) {
    return Start(&target, Tweener::Kind::ColorTo, Vec4(0), V(to), seconds);
}
TweenHandle Tween::Alpha(GameObject& target, float to, float seconds) {
    return Start(&target, Tweener::Kind::Alpha, Vec4(0), Vec4(to), seconds);
}
TweenHandle Tween::Size(GameObject& target, Vec2 to, float seconds) {
    return Start(&target, Tweener::Kind::Size, Vec4(0), Vec4(to, 0, 0), seconds);
}

void Tween::Cancel(GameObject& target, bool callOnComplete) {
    // This takes in value tweens that name the object as their owner, not just those that animate
    // it.
    if (Tweener* tweener = Tweener::instance()) tweener->CancelOwner(&target, callOnComplete);
}
void Tween::Cancel(TweenId id, bool callOnComplete) {
    if (Tweener* tweener = Tweener::instance()) tweener->Cancel(id, callOnComplete);
}
bool Tween::IsTweening(GameObject& target) {
    Tweener* tweener = Tweener::instance();
    return tweener && tweener->IsTweening(&target);
}
bool Tween::IsTweening(TweenId id) {
    Tweener* tweener = Tweener::instance();
    return tweener && tweener->Find(id);
}
size_t Tween::runningCount() {
    Tweener* tweener = Tweener::instance();
    return tweener ? tweener->runningCount() : 0;
}

}  // namespace zk
