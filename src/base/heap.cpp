#include "base/heap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Qel::inline Base {

void Heap::PreferLargePages() {
    constexpr std::size_t kPad = std::size_t{64} << 20;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // Blocks up to the pad come from the heap rather than from mappings of their own, and a freed top is kept.
    mallopt(M_TOP_PAD, static_cast<int>(kPad));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kPad));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kPad / 2));

    // Growing the heap now makes a region the size of the pad, which is advised whole; the little below the block
    // (what static construction allocated) stays as it is. A heap that outgrows the pad later grows in plain pages.
    void* block = std::malloc(kHugePage);
    if (block == nullptr) {
        return;
    }
    const auto low = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto high = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    std::free(block);
    if (high > low) {
        madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE);
    }
}

} // namespace Qel::inline Base
