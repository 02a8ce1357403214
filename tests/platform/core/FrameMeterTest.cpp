#include "platform/core/FrameMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

TEST(FrameMeter, GivesTheWorstAndTheMedianToTheNearestBin) {
    struct Case {
        std::vector<double> framesMs;
        double worstMs, medianMs;
    };
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{2.0}, 2.0, 2.005},
        {{1.0, 9.0, 3.0}, 9.0, 3.005},
        {{0.5, 0.5, 0.5, 40.0}, 40.0, 0.505},  // one hitch moves the worst, not the median
        {{-1.0, 0.0}, 0.0, 0.005},             // a clock step backwards counts as no time
        {{500.0, 500.0, 1.0}, 500.0, 99.995},  // past the histogram's end the median reads its last bin
    };
    for (const Case& c : cases) {
        FrameMeter meter;
        for (const double ms : c.framesMs) meter.Record(ms);
        EXPECT_EQ(meter.frames(), c.framesMs.size());
        EXPECT_DOUBLE_EQ(meter.worstMs(), c.worstMs);
        EXPECT_NEAR(meter.medianMs(), c.medianMs, 1e-9);
    }
}

}  // namespace
}  // namespace zk
