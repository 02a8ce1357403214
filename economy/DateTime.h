#pragma once
#include <cstdint>
#include <string>

namespace zk {

/// Kind 3, which other writers use for a local time in the repeated hour of a clock change, is kept as read.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A point in time as the save stores it: 100 ns ticks since 0001-01-01 00:00:00 and a kind. The game
/// keeps local times and compares them with the device's local time.
class DateTime {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    /// A local calendar time; fields out of range are normalised as the C library does.
    static DateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// The device clock in local time.
    static DateTime Now();

    /// The stored 64-bit form: ticks in the low 62 bits, the kind in the top two.
    static DateTime FromBinary(uint64_t raw);
    uint64_t ToBinary() const;

    int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }
    /// Midnight of the same day, same kind.
    DateTime Date() const { return {ticks_ - ticks_ % TICKS_PER_DAY, kind_}; }
    DateTime AddDays(double days) const;
    DateTime AddSeconds(double seconds) const;
    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_ && a.kind_ == b.kind_; }
    /// Orders by ticks alone, as the .NET date-time does.
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace zk
