#pragma once
#include <cstdint>

namespace zk::bench {

/// Heap allocations made by this process so far; the counting operator new lives in AllocationCounter.cpp,
/// linked only into benchmark programs.
uint64_t AllocationCount();

}  // namespace zk::bench
