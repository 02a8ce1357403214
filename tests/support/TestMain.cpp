#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The game logs a lot; keep test output readable unless asked for.
    zk::Log::SetQuiet(std::getenv("ZAPKIN_TEST_VERBOSE") == nullptr);
    return RUN_ALL_TESTS();
}
