#pragma once
#include <cstdint>

namespace zk {

/// Heap allocations made by this process so far. The counting operator new sits in the same source
/// file, so only programs that ask for the count (the game's report, the benchmarks) replace it.
uint64_t AllocationCount();

}  // namespace zk
