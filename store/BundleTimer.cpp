/*
 * Turns the moment an offer was picked into seconds left, those into a text, and the last day into
 * a ticking clock. A caller passes the result of `Remaining` to `Text` and starts `Countdown` with
 * the same seconds only when `Text` sets `countdown`. Nothing is stored between calls.
 */
#include "store/BundleTimer.h"

#include "economy/RewardLabels.h"
#include "platform/ui/Text.h"
#include "store/StoreText.h"

#include <fmt/format.h>

#include <cmath>

namespace zk {

double BundleTimer::Remaining(DateTime picked, DateTime now) {
    return static_cast<double>(picked.AddDays(OFFER_DAYS).ticks() - now.ticks()) / DateTime::TICKS_PER_SECOND;
}

std::string BundleTimer::Clock(double remainingSeconds) {
    // Rounds down and stops at zero: 3599.9 reads "59:59", 3661 reads "01:01:01" and a negative
    // time "00:00".
    const long long total = static_cast<long long>(std::floor(std::max(0.0, remainingSeconds)));
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long seconds = total % 60;
    if (hours >= 1) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

std::optional<std::string> BundleTimer::Text(double remainingSeconds, const std::string& oneDayLabel, const std::string& daysLabel,
                                             bool& countdown) {
    countdown = false;
    if (remainingSeconds >= 86400.0) {
        // Cut down to whole days: 172799 seconds still read as one day and take `oneDayLabel`.
        const long long wholeDays = static_cast<long long>(remainingSeconds / 86400.0);
        std::string text = wholeDays == 1 ? oneDayLabel : daysLabel;
        const std::string days = std::to_string(wholeDays);
        const size_t at = text.find("[x]");
        if (at != std::string::npos) text.replace(at, 3, days);
        return text;
    }
    // Below one second no countdown is asked for either.
    if (remainingSeconds < 1.0) return std::nullopt;
    countdown = true;
    return Clock(remainingSeconds);
}

std::optional<std::string> BundleTimer::Text(double remainingSeconds, bool& countdown) {
    return Text(remainingSeconds, RewardLabels::CurrentOr("day", "[x] Day"), RewardLabels::CurrentOr("days", "[x] Days"), countdown);
}

Routine BundleTimer::Countdown(double remainingSeconds, zk::Text* text, std::function<void()> onExpired) {
    // The text shows the whole seconds left: it turns each time the time left passes a whole second, and the
    // offer expires when the time left reaches zero.
    double wholeAtTurn = std::floor(std::max(0.0, remainingSeconds));
    // With 90.4 seconds left the first wait is 0.4 and then writes "01:29"; each later wait is one
    // second. "00:00" stands for the last second before "Expired".
    float waitSec = static_cast<float>(std::max(0.0, remainingSeconds) - wholeAtTurn);
    while (true) {
        co_await WaitForSeconds(waitSec);
        waitSec = 1.0f;
        if (wholeAtTurn <= 0) {
            if (text) text->SetText("Expired");
            if (onExpired) onExpired();
            co_return;
        }
        wholeAtTurn -= 1.0;
        if (text) text->SetText(Clock(wholeAtTurn));
    }
}

}  // namespace zk
