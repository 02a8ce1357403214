#pragma once
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin at the bottom-left.
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back, Space, Return, Unknown };

/// Touches and keys of the current frame. Window events, scripted events and tests all feed it
/// through the same calls; the mouse is finger 0.
struct InputState {
    std::vector<Touch> touches;
    std::vector<Key> keysDown;
    std::vector<Key> keysUp;
    std::vector<int> claimed;
    std::vector<int> pendingUps;
};

/// One change fed to Input, as a recording of the run keeps it.
struct InputChange {
    enum class Kind : char { Down = 'd', Move = 'm', Up = 'u', KeyDown = 'k', KeyUp = 'K' };
    Kind kind;
    int fingerId = 0;
    Vec2 position{0, 0};
    Key key = Key::Unknown;
};

class Input {
public:
    /// Raised for every touch change and key stroke that reaches the state, whoever fed it.
    static inline Event<const InputChange&> OnChanged;

    static int touchCount() { return static_cast<int>(state.touches.size()); }
    static const Touch& GetTouch(int index) { return state.touches[static_cast<size_t>(index)]; }
    static const std::vector<Touch>& touches() { return state.touches; }
    /// The touch with this finger id, or null.
    static const Touch* FindTouch(int fingerId);
    /// True on the frame the key went down.
    static bool GetKeyDown(Key key);
    /// True on the frame the key was released.
    static bool GetKeyUp(Key key);

    /// Drops the ended touches of the last frame and turns the rest stationary; called each frame.
    static void BeginFrame();
    static void FingerDown(int fingerId, Vec2 screenPos);
    static void FingerMove(int fingerId, Vec2 screenPos);
    static void FingerUp(int fingerId, Vec2 screenPos);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void Reset();

    /// While a recorded run plays, what the player touches and presses goes to `OnHeld` instead of the state, so only
    /// the recording steers; the recording feeds the state inside a `RecordedFeed`.
    static inline bool holdPlayerInput = false;
    static inline Event<const InputChange&> OnHeld;
    class RecordedFeed {
    public:
        RecordedFeed() { ++recordedFeeds_; }
        ~RecordedFeed() { --recordedFeeds_; }
        RecordedFeed(const RecordedFeed&) = delete;
        RecordedFeed& operator=(const RecordedFeed&) = delete;
    };
    /// Touches consumed by the user interface this frame never reach game code that asks NotOverUI.
    static void ClaimFinger(int fingerId);
    static bool IsFingerClaimed(int fingerId);

private:
    static Touch* Find(int fingerId);
    /// True (and `OnHeld` told) when the player's input is held from the state.
    static bool Held(const InputChange& change);
    static inline int recordedFeeds_ = 0;
    static inline InputState state;
};

}  // namespace zk
