#pragma once
#include "platform/core/Easing.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>

namespace zk {

class GameObject;
class Tweener;

/// 0 means "no tween"; ids are never reused while the engine runs.
using TweenId = uint64_t;

/// Implemented by components whose colour a colour tween animates (renderers, images, texts).
class ColorTweenTarget {
public:
    virtual ~ColorTweenTarget() = default;
    virtual Color tweenColor() const = 0;
    virtual void SetTweenColor(const Color& color) = 0;
};

/// Implemented by components with an opacity of their own (canvas groups); others fade their colour's alpha.
class AlphaTweenTarget {
public:
    virtual ~AlphaTweenTarget() = default;
    virtual float tweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
};

/// Implemented by components with a 2D size (rect transforms).
class SizeTweenTarget {
public:
    virtual ~SizeTweenTarget() = default;
    virtual Vec2 tweenSize() const = 0;
    virtual void SetTweenSize(const Vec2& size) = 0;
};

enum class Axis : uint8_t { X = 1, Y = 2, Z = 4, All = 7 };

/// A running tween, returned by every Tween call so its settings can be chained right after it starts.
/// Setters on a tween that has finished or was cancelled do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweener* tweener, TweenId id) : tweener_(tweener), id_(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    /// Number of passes; -1 repeats forever. A ping-pong pass goes there and back.
    TweenHandle& SetRepeat(int passes);
    TweenHandle& SetPingPong(bool pingPong = true);
    /// Runs on real time, so a stopped game clock (an ad on screen) does not hold it.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& SetOnStart(std::function<void()> onStart);
    /// Called after every step with the eased progress of the pass.
    TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
    TweenHandle& SetOnComplete(std::function<void()> onComplete);

    TweenId id() const { return id_; }
    bool IsRunning() const;

private:
    Tweener* tweener_ = nullptr;
    TweenId id_ = 0;
};

/// The one tween facility. Each tween belongs to an object (or to none, for plain value tweens) and is
/// dropped with it; the starting value of move, rotate, scale, colour, alpha and size tweens is read
/// when the tween starts, after its delay.
class Tween {
public:
    static TweenHandle Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onValue);
    static TweenHandle Value(GameObject* owner, Vec2 from, Vec2 to, float seconds, std::function<void(Vec2)> onValue);
    static TweenHandle Value(GameObject* owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> onValue);
    static TweenHandle Value(GameObject* owner, Color from, Color to, float seconds, std::function<void(Color)> onValue);

    static TweenHandle Move(GameObject& target, Vec3 to, float seconds, Axis axes = Axis::All);
    static TweenHandle MoveLocal(GameObject& target, Vec3 to, float seconds, Axis axes = Axis::All);
    static TweenHandle MoveX(GameObject& target, float x, float seconds) { return Move(target, Vec3(x, 0, 0), seconds, Axis::X); }
    static TweenHandle MoveY(GameObject& target, float y, float seconds) { return Move(target, Vec3(0, y, 0), seconds, Axis::Y); }
    static TweenHandle MoveLocalX(GameObject& target, float x, float seconds) {
        return MoveLocal(target, Vec3(x, 0, 0), seconds, Axis::X);
    }
    static TweenHandle MoveLocalY(GameObject& target, float y, float seconds) {
        return MoveLocal(target, Vec3(0, y, 0), seconds, Axis::Y);
    }
    /// Moves along the cubic Bézier start, control 1, control 2, end (world, or local when `local`).
    static TweenHandle MovePath(GameObject& target, const std::array<Vec3, 4>& bezier, float seconds, bool local = false);

    /// Turns the rotation angles (degrees) towards `eulerTo`, angle by angle.
    static TweenHandle Rotate(GameObject& target, Vec3 eulerTo, float seconds);
    static TweenHandle RotateLocal(GameObject& target, Vec3 eulerTo, float seconds);
    /// Turns by `degrees` about the local `axis` over the tween.
    static TweenHandle RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds);
    static TweenHandle Scale(GameObject& target, Vec3 to, float seconds);

    static TweenHandle ColorTo(GameObject& target, Color to, float seconds);
    static TweenHandle Alpha(GameObject& target, float to, float seconds);
    static TweenHandle Size(GameObject& target, Vec2 to, float seconds);

    /// Cancels every tween of the object; completion callbacks do not run unless asked.
    static void Cancel(GameObject& target, bool callOnComplete = false);
    static void Cancel(TweenId id, bool callOnComplete = false);
    static bool IsTweening(GameObject& target);
    static bool IsTweening(TweenId id);
    static size_t runningCount();
};

}  // namespace zk
