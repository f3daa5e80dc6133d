/*
 * Hands out places from a free list, last freed first, and adds a block of 32 when it runs dry.
 * Growing the block list moves only pointers, so records keep their addresses.
 */
#include "ecs_world/record_pool.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr std::size_t RecordsPerBlock = 32;

} // namespace

void* RecordPool::Make(void* source) {
    if (_free.empty()) {
        Grow();
    }
    void* record = _free.back();
    _free.pop_back();
    if (source != nullptr) {
        _operations.moveConstruct(record, source);
    } else {
        _operations.construct(record);
    }
    return record;
}

void RecordPool::Free(void* record) {
    _operations.destroy(record);
    _free.push_back(record);
}

void RecordPool::Grow() {
    std::byte* block = _blocks.emplace_back(std::make_unique<std::byte[]>(RecordsPerBlock * _operations.size)).get();
    // Pushed from the highest place down, so that a new block is handed out from its start.
    for (std::size_t place = RecordsPerBlock; place-- > 0;) {
        _free.push_back(block + place * _operations.size);
    }
}

} // namespace Qel::Lumo::Shared
