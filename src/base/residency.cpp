#include "base/residency.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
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

/// What the program's page table tells of its pages.
class PageTable {
public:
    PageTable() : _file(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {}
    PageTable(const PageTable&) = delete;
    PageTable& operator=(const PageTable&) = delete;
    ~PageTable() {
        if (_file >= 0) {
            close(_file);
        }
    }

    bool IsOpen() const { return _file >= 0; }

    /// Of each of `count` pages from the one at `first`, whether it holds what no file has: written over a private
    /// mapping, or swapped out. All of them, where the table cannot be read.
    const std::vector<bool>& Own(std::uintptr_t first, std::size_t count, std::uintptr_t page) {
        constexpr std::uint64_t Present = std::uint64_t{1} << 63;
        constexpr std::uint64_t Swapped = std::uint64_t{1} << 62;
        constexpr std::uint64_t FromFile = std::uint64_t{1} << 61;
        _entries.assign(count, Swapped);
        const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint64_t));
        if (pread(_file, _entries.data(), static_cast<std::size_t>(bytes),
                  static_cast<off_t>(first / page * sizeof(std::uint64_t))) != bytes) {
            _entries.assign(count, Swapped);
        }
        _own.assign(count, false);
        for (std::size_t i = 0; i < count; ++i) {
            _own[i] = (_entries[i] & Swapped) != 0 || ((_entries[i] & Present) != 0 && (_entries[i] & FromFile) == 0);
        }
        return _own;
    }

private:
    int _file;
    std::vector<std::uint64_t> _entries;
    std::vector<bool> _own;
};

struct ForgettingCode {
    PageTable& pages;
    std::uintptr_t pageSize;
    std::uintptr_t vdso;
    std::vector<std::span<const std::byte>> forgotten;

    void Forget(std::uintptr_t from, std::uintptr_t to) {
        if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) {
            forgotten.emplace_back(reinterpret_cast<const std::byte*>(from), to - from);
        }
    }

    /// The segment's whole pages, less those written.
    void ForgetSegment(std::uintptr_t start, std::uintptr_t end) {
        const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
        const std::uintptr_t last = end & ~(pageSize - 1);
        if (last <= first) {
            return;
        }
        const std::vector<bool>& own = pages.Own(first, (last - first) / pageSize, pageSize);
        std::uintptr_t run = first;
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (own[i]) {
                Forget(run, first + i * pageSize);
                run = first + (i + 1) * pageSize;
            }
        }
        Forget(run, last);
    }
};

using Segment = ElfW(Phdr);

int ForgetCodeOf(dl_phdr_info* info, std::size_t, void* data) {
    auto& forgetting = *static_cast<ForgettingCode*>(data);
    const std::span segments(info->dlpi_phdr, info->dlpi_phnum);
    const auto isLoaded = [](const Segment& segment) { return segment.p_type == PT_LOAD; };
    // The kernel's own pages of calls are no file's.
    if (std::ranges::any_of(segments, [&](const Segment& segment) {
            const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
            return isLoaded(segment) && start <= forgetting.vdso && forgetting.vdso < start + segment.p_memsz;
        })) {
        return 0;
    }
    for (const Segment& segment : segments) {
        if (isLoaded(segment) && (segment.p_flags & PF_W) == 0) {
            const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
            forgetting.ForgetSegment(start, start + segment.p_filesz);
        }
    }
    return 0;
}

} // namespace

std::vector<std::span<const std::byte>> Residency::ForgetCode() {
    PageTable pages;
    if (!pages.IsOpen()) {
        return {};
    }
    ForgettingCode forgetting{
        pages, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), getauxval(AT_SYSINFO_EHDR), {}};
    dl_iterate_phdr(ForgetCodeOf, &forgetting);
    return std::move(forgetting.forgotten);
}

std::vector<std::span<const std::byte>> Residency::ForgetRelocations() {
    std::vector<std::span<const std::byte>> forgotten;
    dl_iterate_phdr(ForgetRelocationsOf, &forgotten);
    return forgotten;
}

} // namespace Qel::inline Base
