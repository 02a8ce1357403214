/*
 * Reads a timed script of touches and keys and plays it into Input as unscaled time passes. Parse
 * checks the whole text and sorts its events by time; BeforeUpdate then walks them with next_,
 * which only moves forward until another successful Parse rewinds it. Coordinates are checked
 * while parsing but stay text until their event fires, so percentages follow the screen size of
 * that moment. A tap spans two updates: down in one, up at the start of the next.
 */
#include "platform/core/InputScript.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zk {
namespace {

// Accepts a finite number with at most one trailing '%'. A lone "%" leaves an empty body and is
// refused, and "50%%" fails because strtod stops at the remaining '%'.
bool IsCoordinate(const std::string& s) {
    if (s.empty()) return false;
    std::string body = s.back() == '%' ? s.substr(0, s.size() - 1) : s;
    char* end = nullptr;
    const double value = std::strtod(body.c_str(), &end);
    return !body.empty() && end && *end == '\0' && std::isfinite(value);
}

}  // namespace

std::optional<std::string> InputScript::Parse(const std::string& text) {
    std::vector<Event> parsed;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) { return "line " + std::to_string(lineNo) + ": " + why; };

        Event e{};
        char* end = nullptr;
        e.timeSec = std::strtod(w[0].c_str(), &end);
        // "nan" and "inf" read as numbers too, but no event could ever happen then.
        if (!end || *end != '\0' || !std::isfinite(e.timeSec) || e.timeSec < 0)
            return fail("expected a time in seconds, got '" + w[0] + "'");
        if (w.size() < 2) return fail("missing the event name");
        const std::string& verb = w[1];
        auto finger = [&](const std::string& s, int& out) {
            // The end pointer must reach the end of the word, so "3x" is refused instead of being
            // read as 3.
            char* fend = nullptr;
            const long v = std::strtol(s.c_str(), &fend, 10);
            if (!fend || *fend != '\0' || v < 0 || v > 31) return false;
            out = static_cast<int>(v);
            return true;
        };
        if (verb == "down" || verb == "move") {
            if (w.size() != 5 || !finger(w[2], e.finger) || !IsCoordinate(w[3]) || !IsCoordinate(w[4]))
                return fail("expected '" + verb + " <finger> <x> <y>'");
            e.kind = verb == "down" ? Kind::Down : Kind::Move;
            e.x = w[3];
            e.y = w[4];
        } else if (verb == "up") {
            if (w.size() != 3 || !finger(w[2], e.finger)) return fail("expected 'up <finger>'");
            e.kind = Kind::Up;
        } else if (verb == "tap") {
            if (w.size() != 4 || !IsCoordinate(w[2]) || !IsCoordinate(w[3])) return fail("expected 'tap <x> <y>'");
            e.kind = Kind::Tap;
            e.x = w[2];
            e.y = w[3];
        } else if (verb == "key") {
            if (w.size() != 3 || w[2] != "back") return fail("expected 'key back'");
            e.kind = Kind::Key;
            e.key = Key::Back;
        } else if (verb == "quit") {
            e.kind = Kind::Quit;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        parsed.push_back(std::move(e));
    }
    // The sort is stable because order matters at equal times: a down and an up both written for
    // second 2 must still play in that order.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Event& a, const Event& b) { return a.timeSec < b.timeSec; });
    // Replaced only once every line has passed, so a failed Parse leaves the earlier script and
    // its position as they were.
    events_ = std::move(parsed);
    next_ = 0;
    return std::nullopt;
}

std::optional<std::string> InputScript::Load(const std::string& path) {
    auto text = ReadFile(path, 16u << 20);
    if (!text) return "cannot read " + path;
    return Parse(*text);
}

// Turns "50%" on a 1920 pixel wide screen into 960, while a plain "50" stays 50 pixels.
Vec2 InputScript::Resolve(const std::string& x, const std::string& y) {
    auto axis = [](const std::string& s, float size) {
        if (!s.empty() && s.back() == '%') return std::strtof(s.c_str(), nullptr) / 100.0f * size;
        return std::strtof(s.c_str(), nullptr);
    };
    return {axis(x, static_cast<float>(Application::screenWidth())), axis(y, static_cast<float>(Application::screenHeight()))};
}

void InputScript::BeforeUpdate() {
    // Taps of the previous update are lifted before new events play, so a following tap starts a
    // touch of its own. Lifting at the last known position adds no movement.
    for (int finger : tapsToRelease_) Input::FingerUp(finger, Input::FindTouch(finger) ? Input::FindTouch(finger)->position : Vec2{});
    tapsToRelease_.clear();
    // One update plays everything that is due, so a long frame skips no event. The small tolerance
    // keeps rounding in the clock from pushing an event to the next frame.
    while (next_ < events_.size() && events_[next_].timeSec <= Time::unscaledTime() + 1e-9) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Down: Input::FingerDown(e.finger, Resolve(e.x, e.y)); break;
            case Kind::Move: Input::FingerMove(e.finger, Resolve(e.x, e.y)); break;
            case Kind::Up: {
                const Touch* t = Input::FindTouch(e.finger);
                // The script gives no position for an up, so the finger lifts where it last was.
                // For an unknown finger the zero position never reaches the state, since FingerUp
                // ignores ids it cannot find.
                Input::FingerUp(e.finger, t ? t->position : Vec2{});
                break;
            }
            case Kind::Tap:
                Input::FingerDown(0, Resolve(e.x, e.y));
                tapsToRelease_.push_back(0);
                break;
            case Kind::Key:
                // A key stroke: down and up in the same frame.
                Input::PressKey(e.key);
                Input::ReleaseKey(e.key);
                break;
            case Kind::Quit:
                if (Engine* engine = Engine::current()) engine->RequestQuit();
                break;
        }
    }
}

}  // namespace zk
