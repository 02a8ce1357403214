#pragma once
#include <chrono>
#include <ctime>
#include <optional>

namespace zk {

/// The device's calendar clock, from which every date the game keeps is read. A headless run or a bench may hold it
/// at a time of its choosing; the engine then moves it on by each frame's real time, so a fast run lives through its
/// days (and midnights) at the speed it simulates them. Frame time is `Time`'s, never this.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now() { return held_ ? *held_ : std::chrono::system_clock::now(); }
    /// From now on the clock reads `start`, moved on only by `Advance`.
    static void Hold(TimePoint start) { held_ = start; }
    /// Moves a held clock on; the device's own clock is left alone.
    static void Advance(double seconds) {
        if (held_) *held_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    }
    /// Back to the device's clock.
    static void Release() { held_.reset(); }
    static bool held() { return held_.has_value(); }
    /// The moment a local calendar time names (fields out of range roll over, as the C library does).
    static TimePoint FromLocal(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

private:
    static inline std::optional<TimePoint> held_;
};

}  // namespace zk
