/*
 * Checks the date type against known tick counts, its day and second arithmetic, its 64-bit stored
 * form and its reading of the current time. The first two tests need no engine, though one of them
 * reads the device's clock through Now. The fixture test holds the wall clock at a chosen local
 * time and lets engine frames move it, and its teardown releases the clock so that no later test
 * sees the held time.
 */
#include "economy/DateTime.h"
#include "platform/core/WallClock.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(DateTime, CalendarTimesGiveTheTicksTheNetRuntimeGives) {
    // Tick counts printed by the .NET reference program for the same calendar times.
    const struct {
        int y, mo, d, h, mi, s;
        // Ticks are steps of 100 nanoseconds from 0001-01-01, so one second is 10,000,000 of them.
        int64_t ticks;
        const char* text;
    } cases[] = {
        {2024, 3, 1, 9, 30, 0, 638'448'822'000'000'000, "2024-03-01 09:30:00"},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000, "2000-01-01 00:00:00"},
        {1999, 2, 28, 12, 0, 0, 630'558'000'000'000'000, "1999-02-28 12:00:00"},
        {2023, 12, 31, 23, 59, 59, 638'396'639'990'000'000, "2023-12-31 23:59:59"},
        {1, 1, 1, 0, 0, 0, 0, "0001-01-01 00:00:00"},
        {2024, 2, 30, 0, 0, 0, 638'448'480'000'000'000, "2024-03-01 00:00:00"},  // out-of-range days roll over
        {2023, 13, 1, 0, 0, 0, 638'396'640'000'000'000, "2024-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        const DateTime t = DateTime::Local(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks(), c.ticks) << c.text;
        EXPECT_EQ(t.kind(), DateTimeKind::Local);
        EXPECT_EQ(t.ToString(), c.text);
    }
}

TEST(DateTime, DaysArithmeticAndTheStoredFormAgree) {
    const DateTime t = DateTime::Local(2024, 2, 28, 18, 45, 10);
    EXPECT_EQ(t.Date(), DateTime::Local(2024, 2, 28));
    EXPECT_EQ(t.AddDays(1).Date(), DateTime::Local(2024, 2, 29)) << "a leap day";
    EXPECT_EQ(t.AddDays(2).ToString(), "2024-03-01 18:45:10");
    EXPECT_EQ(t.AddSeconds(-10).ToString(), "2024-02-28 18:45:00");
    EXPECT_LT(t, t.AddSeconds(1));
    for (const DateTime& d : {t, DateTime(5, DateTimeKind::Utc), DateTime(DateTime::MAX_TICKS, DateTimeKind::Unspecified)})
        EXPECT_EQ(DateTime::FromBinary(d.ToBinary()), d);
    // The kind sits in the two bits above the 62 bits of ticks; Local is 2.
    EXPECT_EQ(DateTime::Local(2024, 3, 1).ToBinary() >> 62, 2u);
    EXPECT_EQ(DateTime(0, DateTimeKind::Local).AddDays(-3).ticks(), 0) << "clamped to the first day";
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.kind(), DateTimeKind::Local);
    EXPECT_GT(now, DateTime::Local(2020, 1, 1));
}

class HeldClock : public testing::EngineTest {
protected:
    void TearDown() override {
        // Released before the engine goes down, and also when an assertion ended the test early.
        WallClock::Release();
        EngineTest::TearDown();
    }
};

TEST_F(HeldClock, AHeldClockMovesWithTheFramesAndTheDateTurnsAtMidnight) {
    WallClock::Hold(WallClock::FromLocal(2026, 12, 31, 23, 59, 30));
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-31 23:59:30");
    // Twenty frames of one second each: 23:59:30 becomes 23:59:50, and the next twenty cross
    // midnight to 00:00:10.
    Step(20, 1.0f);
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-31 23:59:50");
    Step(20, 1.0f);
    EXPECT_EQ(DateTime::Now().ToString(), "2027-01-01 00:00:10");
    EXPECT_EQ(DateTime::Now().Date(), DateTime::Local(2027, 1, 1));
    WallClock::Release();
    EXPECT_GT(DateTime::Now(), DateTime::Local(2020, 1, 1)) << "the device's clock again";
}

}  // namespace
}  // namespace zk
