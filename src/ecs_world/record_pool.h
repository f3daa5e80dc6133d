#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ecs_world/component_type.h"

namespace Qel::Lumo::Shared {

/// The records of one slot of one context. They lie in blocks that never move, and freed places are used again.
class RecordPool {
public:
    explicit RecordPool(const RecordOperations& operations) : _operations(operations) {}

    /// A record moved from `source`, or with its initial values when that is null.
    void* Make(void* source);
    void Assign(void* record, void* source) const { _operations.moveAssign(record, source); }
    void Free(void* record);

private:
    void Grow();

    RecordOperations _operations;
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::vector<void*> _free;
};

} // namespace Qel::Lumo::Shared
