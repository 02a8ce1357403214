#pragma once
#include "economy/DateTime.h"
#include "platform/core/Routine.h"

#include <functional>
#include <optional>
#include <string>

namespace zk {

class Text;

/// The remaining time of the bundle on offer and its countdown, shared by the banner and the popup.
class BundleTimer {
public:
    static constexpr double OFFER_DAYS = 7.0;

    /// Seconds from `now` to the end of the offer picked at `picked`.
    static double Remaining(DateTime picked, DateTime now);
    /// What the time text says, or nothing when the offer is over (the text is left as it is). Whole days read
    /// `oneDayLabel` or `daysLabel` with "[x]" replaced by their number. `countdown` tells whether a per-second
    /// countdown runs from here (less than a day left).
    static std::optional<std::string> Text(double remainingSeconds, const std::string& oneDayLabel, const std::string& daysLabel,
                                           bool& countdown);
    /// The labels' texts of the current language.
    static std::optional<std::string> Text(double remainingSeconds, bool& countdown);
    /// "HH:MM:SS" with an hour or more left, "MM:SS" below.
    static std::string Clock(double remainingSeconds);
    /// Every second takes one second off and writes it; at zero it writes "Expired" and calls `onExpired`. The first
    /// tick waits out the part of a second, so the clock turns as the whole seconds pass and ends on time.
    static Routine Countdown(double remainingSeconds, zk::Text* text, std::function<void()> onExpired);
};

}  // namespace zk
