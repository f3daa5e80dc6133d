#include "base/residency.h"

#include <cstdint>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Qel::inline Base {
namespace {

/// The program's own table of relocations, as the loader read it: [first, last).
struct Span {
    std::uintptr_t first = 0;
    std::uintptr_t last = 0;
};

int FindRelocations(dl_phdr_info* info, std::size_t, void* data) {
    // The program itself comes first, ahead of the libraries.
    auto& span = *static_cast<Span*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) {
            continue;
        }
        std::uintptr_t start = 0;
        std::uintptr_t size = 0;
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_RELA) {
                start = entry->d_un.d_ptr;
            } else if (entry->d_tag == DT_RELASZ) {
                size = entry->d_un.d_val;
            }
        }
        // The loader may have made the table's address absolute in place.
        if (start != 0 && start < info->dlpi_addr) {
            start += info->dlpi_addr;
        }
        if (start != 0) {
            span = {start, start + size};
        }
    }
    return 1;
}

} // namespace

std::span<const std::byte> Residency::ForgetRelocations() {
    Span span;
    dl_iterate_phdr(FindRelocations, &span);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (span.first + page - 1) & ~(page - 1);
    const std::uintptr_t last = span.last & ~(page - 1);
    if (last <= first || madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        return {};
    }
    return {reinterpret_cast<const std::byte*>(first), last - first};
}

} // namespace Qel::inline Base
