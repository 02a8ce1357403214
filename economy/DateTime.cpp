/*
 * Represents a moment as ticks since 0001-01-01 plus a kind, and converts between that count,
 * calendar fields and a packed 64-bit form. Calendar work goes through whole days relative to
 * 1970, and results of construction and arithmetic are clamped to the supported range.
 */
#include "economy/DateTime.h"

#include "platform/core/WallClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace zk {

namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t UNIX_EPOCH_DAYS = 719'162;

// Counts days from 1970-01-01 in 400-year eras of 146097 days. Years begin in March here, so the
// leap day comes last and January and February belong to the year before: 1970-01-01 becomes day
// 306 of 1969 and yields 0.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t Clamp(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MAX_TICKS); }

}  // namespace

// Fields outside their usual range carry over: month 14 of 2023 is February 2024, month 0 is the
// previous December, and day 0 is the last day of the month before.
DateTime DateTime::Local(int year, int month, int day, int hour, int minute, int second) {
    // Normalise through days since the Unix epoch, which needs no time zone.
    int64_t y = year;
    int64_t m = month - 1;
    // Integer division rounds toward zero, so negative months need the shift by 11 to round down.
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    const int64_t days = DaysFromCivil(y, m + 1, 1) + (day - 1) + UNIX_EPOCH_DAYS;
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return {Clamp(days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND), DateTimeKind::Local};
}

DateTime DateTime::Now() {
    const auto now = WallClock::Now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
    const DateTime whole = Local(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // One microsecond is 10 ticks. A clock before 1970 gives a negative remainder, which is
    // dropped.
    return {whole.ticks_ + std::max<int64_t>(sub, 0) * 10, DateTimeKind::Local};
}

// The low 62 bits hold the ticks and the top two the kind. Ticks beyond the maximum are clamped,
// so such a value does not come back unchanged from ToBinary.
DateTime DateTime::FromBinary(uint64_t raw) {
    const auto ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
    // Kind 3 (a local time in the repeated hour of a daylight-saving change) is kept as it is.
    return {Clamp(ticks), static_cast<DateTimeKind>(raw >> 62)};
}

uint64_t DateTime::ToBinary() const { return static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62); }

// A day is always 86,400 seconds, whatever daylight saving does to the local clock.
DateTime DateTime::AddDays(double days) const { return AddSeconds(days * 86'400.0); }

DateTime DateTime::AddSeconds(double seconds) const {
    // The cast drops any fraction of a tick, and the kind carries over.
    return {Clamp(ticks_ + static_cast<int64_t>(seconds * static_cast<double>(TICKS_PER_SECOND))), kind_};
}

// Reverses DaysFromCivil; fractions of a second and the kind are not shown.
std::string DateTime::ToString() const {
    const int64_t days = ticks_ / TICKS_PER_DAY - UNIX_EPOCH_DAYS;
    const int64_t secondsOfDay = (ticks_ % TICKS_PER_DAY) / TICKS_PER_SECOND;
    // Civil date from days since the Unix epoch.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so day 306 gives 10, which the next lines turn into day 1 of
    // January, with the year raised by one.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
}

}  // namespace zk
