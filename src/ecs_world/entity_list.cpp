/*
 * Members that leave turn into null gaps, so positions hold still while a cursor is counted on the
 * list. Adding and removing reach `CloseGaps` only when no cursor is open and more than half of
 * the entries are gaps. Entries, kept records and the position table then have to change together.
 */
#include "ecs_world/entity_list.h"

#include <algorithm>
#include <utility>

namespace Qel::Lumo::Shared {

EntityList::Cursor::Cursor(const Cursor& other)
    : _list(other._list), _current(other._current), _position(other._position), _end(other._end) {
    if (_list != nullptr) {
        ++_list->_cursors;
    }
}

// The parameter has already counted itself on the new list. The swap hands it the old list, whose
// count its destructor lowers.
EntityList::Cursor& EntityList::Cursor::operator=(Cursor other) {
    std::swap(_list, other._list);
    _current = other._current;
    _position = other._position;
    _end = other._end;
    return *this;
}

std::uint32_t EntityList::Search(const Entity& entity) const {
    const auto found = std::ranges::find(_entries, &entity);
    return found != _entries.end() ? static_cast<std::uint32_t>(found - _entries.begin()) : Absent;
}

void EntityList::SetPosition(const Entity& entity, std::uint32_t position) {
    if (_lookup == Lookup::Search) {
        return;
    }
    if (entity.StorageId() >= _positions.size()) {
        _positions.resize(entity.StorageId() + 1, Absent);
    }
    _positions[entity.StorageId()] = position;
}

void EntityList::KeepRecordsOf(int slot) {
    _kept.clear();
    for (const Entity* entry : _entries) {
        // A gap gets a null too, so both vectors share one index.
        _kept.push_back(entry != nullptr ? entry->Held(slot) : nullptr);
    }
    _keptSlot = slot;
}

void EntityList::CloseGaps() {
    if (_keptSlot != NoSlot) {
        std::size_t kept = 0;
        for (std::size_t position = 0; position < _entries.size(); ++position) {
            if (_entries[position] != nullptr) {
                _entries[kept] = _entries[position];
                _kept[kept++] = _kept[position];
            }
        }
        _entries.resize(kept);
        _kept.resize(kept);
    }
    // Finds gaps only when no records are kept; the loop above has already squeezed out the
    // others.
    std::erase(_entries, nullptr);
    for (std::uint32_t position = 0; position < _entries.size(); ++position) {
        SetPosition(*_entries[position], position);
    }
}

} // namespace Qel::Lumo::Shared
