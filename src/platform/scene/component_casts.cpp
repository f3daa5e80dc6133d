#include "platform/scene/component_casts.h"

#include <bit>
#include <utility>

namespace Qel::Platform {

ComponentCasts& ComponentCasts::OfThread() {
    thread_local ComponentCasts casts;
    return casts;
}

std::ptrdiff_t ComponentCasts::Learn(SceneComponent& component, const ComponentKind& kind, const void* table) {
    for (const Entry& entry : _leftOver) {
        if (entry.table == table && entry.type == kind.type) {
            return entry.offset;
        }
    }
    void* found = kind.cast(component);
    const Entry entry{table, kind.type,
                      found == nullptr ? NoMatch
                                       : static_cast<std::byte*>(found) - reinterpret_cast<std::byte*>(&component)};
    // A quarter full at most, where moving entries to their other slot seldom takes more than a few steps.
    if (4 * (_used + 1) > _entries.size()) {
        Grow();
    }
    ++_used;
    Place(entry);
    return entry.offset;
}

void ComponentCasts::Place(Entry entry) {
    constexpr int MostMoves = 32;
    std::size_t slot = First(Key(entry.table, entry.type));
    for (int move = 0; move < MostMoves; ++move) {
        std::swap(entry, _entries[slot]);
        if (entry.table == nullptr) {
            return;
        }
        // The one moved out goes to its other slot.
        const std::uint64_t key = Key(entry.table, entry.type);
        slot = First(key) == slot ? Second(key) : First(key);
    }
    // Should the moves go round in circles, what is still in hand goes aside, so that nothing learnt is lost.
    _leftOver.push_back(entry);
}

void ComponentCasts::Grow() {
    constexpr std::size_t FirstSize = 256;
    const std::size_t size = _entries.empty() ? FirstSize : 2 * _entries.size();
    std::vector<Entry> former = std::exchange(_entries, std::vector<Entry>(size));
    _shift = 64 - std::countr_zero(size);
    former.insert(former.end(), _leftOver.begin(), _leftOver.end());
    _leftOver.clear();
    for (const Entry& entry : former) {
        if (entry.table != nullptr) {
            Place(entry);
        }
    }
}

} // namespace Qel::Platform
