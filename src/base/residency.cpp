#include "base/residency.h"

#include <cstdint>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Qel::inline Base {
namespace {

/// Where an object's table of relocations lies, as the loader read it: [first, last); empty when it has none, or
/// when it does not lie wholly in one of the object's read-only segments, whose pages are as the file has them.
std::pair<std::uintptr_t, std::uintptr_t> RelocationsOf(const dl_phdr_info& info) {
    std::uintptr_t first = 0;
    std::uintptr_t size = 0;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) {
            continue;
        }
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_RELA) {
                first = entry->d_un.d_ptr;
            } else if (entry->d_tag == DT_RELASZ) {
                size = entry->d_un.d_val;
            }
        }
    }
    // The loader may have made the table's address absolute in place.
    if (first != 0 && first < info.dlpi_addr) {
        first += info.dlpi_addr;
    }
    for (int i = 0; first != 0 && i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        const std::uintptr_t start = info.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) == 0 && start <= first &&
            first + size <= start + segment.p_filesz) {
            return {first, first + size};
        }
    }
    return {};
}

int ForgetRelocationsOf(dl_phdr_info* info, std::size_t, void* data) {
    auto& forgotten = *static_cast<std::vector<std::span<const std::byte>>*>(data);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto [first, last] = RelocationsOf(*info);
    const std::uintptr_t from = (first + page - 1) & ~(page - 1);
    const std::uintptr_t to = last & ~(page - 1);
    if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) {
        forgotten.emplace_back(reinterpret_cast<const std::byte*>(from), to - from);
    }
    return 0;
}

} // namespace

std::vector<std::span<const std::byte>> Residency::ForgetRelocations() {
    std::vector<std::span<const std::byte>> forgotten;
    dl_iterate_phdr(ForgetRelocationsOf, &forgotten);
    return forgotten;
}

} // namespace Qel::inline Base
