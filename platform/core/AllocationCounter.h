#pragma once
#include <cstdint>

namespace zk {

/// Heap allocations made so far by the calling thread. Only the thread's own count means anything for a
/// frame: the audio mixer's and the GL driver's worker threads allocate on their own schedule. The
/// counting operator new sits in the same source file, so only programs that ask for the count (the
/// game's report, the benchmarks) replace it.
uint64_t AllocationCount();

}  // namespace zk
