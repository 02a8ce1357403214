#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace zk {

namespace {

/// Each block starts with a header naming its size class; blocks above the largest class come
/// straight from the heap and go straight back.
struct alignas(16) Header {
    uint32_t sizeClass;
};
constexpr size_t HEADER = sizeof(Header);
constexpr std::array<size_t, 8> CLASS_SIZES = {32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr uint32_t UNPOOLED = UINT32_MAX;

struct FreeBlock {
    FreeBlock* next;
};
std::array<FreeBlock*, CLASS_SIZES.size()> freeLists{};
std::array<size_t, CLASS_SIZES.size()> freeCounts{};

void* Allocate(size_t size) {
    uint32_t sizeClass = UNPOOLED;
    for (uint32_t i = 0; i < CLASS_SIZES.size(); ++i)
        if (size <= CLASS_SIZES[i]) {
            sizeClass = i;
            break;
        }
    void* raw = nullptr;
    if (sizeClass != UNPOOLED && freeLists[sizeClass]) {
        raw = freeLists[sizeClass];
        freeLists[sizeClass] = freeLists[sizeClass]->next;
        --freeCounts[sizeClass];
    } else {
        raw = ::operator new(HEADER + (sizeClass == UNPOOLED ? size : CLASS_SIZES[sizeClass]));
    }
    static_cast<Header*>(raw)->sizeClass = sizeClass;
    return static_cast<char*>(raw) + HEADER;
}

void Free(void* p) {
    if (!p) return;
    void* raw = static_cast<char*>(p) - HEADER;
    const uint32_t sizeClass = static_cast<Header*>(raw)->sizeClass;
    if (sizeClass == UNPOOLED) {
        ::operator delete(raw);
        return;
    }
    auto* block = static_cast<FreeBlock*>(raw);
    block->next = freeLists[sizeClass];
    freeLists[sizeClass] = block;
    ++freeCounts[sizeClass];
}

}  // namespace

void ReserveBulletMemory(size_t objects) {
    for (uint32_t c = 0; c < CLASS_SIZES.size(); ++c) {
        // Shapes, proxies, tree nodes and contact algorithms are small; bodies and manifolds are the
        // middle classes; only solver pools use the largest, and those are kept once grown.
        const size_t wanted = CLASS_SIZES[c] <= 256 ? objects : CLASS_SIZES[c] <= 1024 ? objects / 2 : 16;
        while (freeCounts[c] < wanted) {
            void* raw = ::operator new(HEADER + CLASS_SIZES[c]);
            static_cast<Header*>(raw)->sizeClass = c;
            Free(static_cast<char*>(raw) + HEADER);
        }
    }
}

void InstallBulletMemory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    btAlignedAllocSetCustom(Allocate, Free);
}

}  // namespace zk
