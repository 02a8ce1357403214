#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"

#include <optional>
#include <string>
#include <vector>

namespace zk {

/// Timed touch and key events read from a text file, fed into Input as the game's real time passes.
/// One event per line, `#` starts a comment:
///   <seconds> down <finger> <x> <y>     <seconds> move <finger> <x> <y>     <seconds> up <finger>
///   <seconds> tap <x> <y>               <seconds> key back                   <seconds> quit
/// Coordinates are screen pixels from the bottom-left, or percentages of the screen ("50%").
class InputScript : public EngineSystem {
public:
    enum class Kind { Down, Move, Up, Tap, Key, Quit };
    struct Event {
        double timeSec;
        Kind kind;
        int finger = 0;
        std::string x, y;
        Key key = Key::Unknown;
    };

    /// Parses the text; on a bad line returns the message "line N: ..." and nothing else is kept.
    std::optional<std::string> Parse(const std::string& text);
    std::optional<std::string> Load(const std::string& path);
    const std::vector<Event>& events() const { return events_; }
    bool finished() const { return next_ >= events_.size(); }

    void BeforeUpdate() override;

private:
    static Vec2 Resolve(const std::string& x, const std::string& y);
    std::vector<Event> events_;
    size_t next_ = 0;
    std::vector<int> tapsToRelease_;
};

}  // namespace zk
