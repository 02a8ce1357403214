#pragma once
#include <cstdint>

namespace zk {

/// Heap allocations made by the whole process so far (the executable replaces the global operator new).
uint64_t HeapAllocationCount();

}  // namespace zk
