#include "platform/scene/component_casts.h"

#include <bit>
#include <utility>

namespace Qel::Platform {

ComponentCasts& ComponentCasts::OfThread() {
    thread_local ComponentCasts casts;
    return casts;
}

const ComponentCasts::Entry& ComponentCasts::Learn(SceneComponent& component, const ComponentKind& kind,
                                                   const void* table) {
    if (!_entries.empty()) {
        if (Entry& known = Slot(table, kind.type); known.table != nullptr) {
            // Found further along: it trades places with the entry in its first slot, so that the next lookup finds
            // it there at once. Nothing is ever removed, so the one moved out still lies on its own way from its
            // first slot, and the slots between stay filled.
            Entry& first = _entries[Hash(table, kind.type)];
            std::swap(first, known);
            return first;
        }
    }
    void* found = kind.cast(component);
    if (2 * (_used + 1) > _entries.size()) {
        Grow();
    }
    Entry& entry = Slot(table, kind.type);
    entry = {table, kind.type,
             found == nullptr ? NoMatch : static_cast<std::byte*>(found) - reinterpret_cast<std::byte*>(&component)};
    ++_used;
    return entry;
}

ComponentCasts::Entry& ComponentCasts::Slot(const void* table, const std::type_info* type) {
    const std::size_t mask = _entries.size() - 1;
    for (std::size_t index = Hash(table, type);; index = (index + 1) & mask) {
        Entry& entry = _entries[index];
        if (entry.table == nullptr || (entry.table == table && entry.type == type)) {
            return entry;
        }
    }
}

void ComponentCasts::Grow() {
    constexpr std::size_t FirstSize = 256;
    const std::size_t size = _entries.empty() ? FirstSize : 2 * _entries.size();
    std::vector<Entry> former = std::exchange(_entries, std::vector<Entry>(size));
    _shift = 64 - std::countr_zero(size);
    for (const Entry& entry : former) {
        if (entry.table != nullptr) {
            Slot(entry.table, entry.type) = entry;
        }
    }
}

} // namespace Qel::Platform
