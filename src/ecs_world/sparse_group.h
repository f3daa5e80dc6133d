#pragma once

#include <unordered_map>
#include <vector>

#include "base/exceptions.h"
#include "base/handle.h"
#include "base/signal.h"
#include "ecs_world/group.h"

namespace Qel::Lumo::Shared {

/// A copy of a group's members that takes changes only between walks, and fills a gap with its last member.
/// It knows only the entities that enter the group after its construction.
template <class E>
class SparseGroup {
public:
    explicit SparseGroup(Group<E>& group)
        : _onAdded(group.OnEntityAdded().Subscribe([this](E& entity) { _pending.push_back({entity, true}); })),
          _onRemoved(group.OnEntityRemoved().Subscribe([this](E& entity) { _pending.push_back({entity, false}); })) {}
    SparseGroup(const SparseGroup&) = delete;
    SparseGroup& operator=(const SparseGroup&) = delete;

    /// The members as of now. The list stays as it is until the next call, so an entity may be gone at its turn.
    const std::vector<Handle<E>>& Members() {
        for (const Change& change : std::exchange(_pending, {})) {
            if (!change.isAdded) {
                Remove(change.entity);
            } else if (_positions.try_emplace(change.entity, _members.size()).second) {
                _members.push_back(change.entity);
            }
        }
        return _members;
    }

    /// Stops following the group.
    void Close() {
        _onAdded.Dispose();
        _onRemoved.Dispose();
    }

private:
    struct Change {
        Handle<E> entity;
        bool isAdded;
    };

    void Remove(const Handle<E>& entity) {
        const auto node = _positions.extract(entity);
        if (node.empty()) {
            throw InvalidOperationException("Removed entity not present in group");
        }
        if (const std::size_t gap = node.mapped(); gap + 1 != _members.size()) {
            _members[gap] = _members.back();
            _positions[_members[gap]] = gap;
        }
        _members.pop_back();
    }

    std::vector<Change> _pending;
    std::vector<Handle<E>> _members;
    std::unordered_map<Handle<E>, std::size_t> _positions;
    Subscription _onAdded;
    Subscription _onRemoved;
};

} // namespace Qel::Lumo::Shared
