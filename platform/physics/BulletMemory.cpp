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
}

}  // namespace

void InstallBulletMemory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    btAlignedAllocSetCustom(Allocate, Free);
}

}  // namespace zk
