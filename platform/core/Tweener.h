#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Tween.h"

#include <deque>
#include <vector>

namespace zk {

/// Runs every tween once per frame, after Update and the routines. Slots are pooled, so a warm game
/// starts and finishes tweens without touching the heap (callbacks aside).
class Tweener : public EngineSystem {
public:
    enum class Kind : uint8_t {
        Value,
        Move,
        MoveLocal,
        Path,
        PathLocal,
        Rotate,
        RotateLocal,
        RotateAround,
        Scale,
        ColorTo,
        Alpha,
        Size
    };

    struct Slot {
        uint32_t generation = 0;
        bool live = false;
        bool started = false;
        bool backward = false;
        bool pingPong = false;
        bool ignoreTimeScale = false;
        bool hasOwner = false;
        Kind kind = Kind::Value;
        uint8_t axes = 7;
        Ease ease = Ease::Linear;
        int passes = 1;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        // The pass during which a tween callback started it: it waits for the next frame.
        uint64_t bornInPass = 0;
        Ref<GameObject> owner;
        Vec4 from{0};
        Vec4 to{0};
        std::array<Vec3, 4> path{};
        Quat startRotation{1, 0, 0, 0};
        // A value tween sets the one of these that matches its type.
        std::function<void(float)> onFloat;
        std::function<void(Vec2)> onVec2;
        std::function<void(Vec3)> onVec3;
        std::function<void(Color)> onColor;
        std::function<void()> onStart;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    Tweener();
    ~Tweener() override;

    static Tweener* instance() { return instance_; }

    TweenHandle Start(GameObject* owner, Kind kind, Vec4 from, Vec4 to, float seconds);
    Slot* Find(TweenId id);
    void Cancel(TweenId id, bool callOnComplete);
    void CancelOwner(const GameObject* owner, bool callOnComplete);
    bool IsTweening(const GameObject* owner) const;
    size_t runningCount() const { return running_; }

    void AfterUpdate() override;
    void OnShutdown() override;

private:
    static TweenId MakeId(uint32_t index, uint32_t generation) { return (TweenId(generation) << 32) | index; }
    void Advance(uint32_t index, float dt);
    void Apply(Slot& slot, float eased);
    void CaptureStart(Slot& slot);
    void Finish(uint32_t index, bool callOnComplete);
    static void ReleaseCallbacks(Slot& slot);

    static inline Tweener* instance_ = nullptr;

    // A deque keeps slots in place while callbacks start new tweens.
    std::deque<Slot> slots_;
    std::vector<uint32_t> free_;
    // Slots freed during a pass wait until it ends, so a callback never sees its own slot reused.
    std::vector<uint32_t> freedThisPass_;
    size_t running_ = 0;
    /// One past the highest slot ever handed out: the passes walk no further than the slots in use.
    uint32_t used_ = 0;
    uint64_t pass_ = 0;
    bool inPass_ = false;
};

}  // namespace zk
