#include "allocations.h"

namespace {

thread_local std::int64_t allocations = 0;

}

std::int64_t Qel::Bench::Allocations() {
    return allocations;
}

// A sanitizer brings its own allocator, and its figures mean nothing anyway.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(std::max<std::size_t>(size, 1))) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif
