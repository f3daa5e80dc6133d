#include "ecs_world/collector.h"

#include "base/scope_exit.h"

namespace Qel::Lumo::Shared {

CollectorBase::CollectorBase(ContextBase& context) : _context(&context) {
    context._collectors.push_back(this);
}

CollectorBase::~CollectorBase() {
    if (_context == nullptr) {
        return;
    }
    ClearCollectedEntities();
    for (GroupBase* group : _groups) {
        group->RemoveCollector(*this);
    }
    std::erase(_context->_collectors, this);
}

void CollectorBase::Deactivate() {
    _isActive = false;
    ClearCollectedEntities();
}

void CollectorBase::ClearCollectedEntities() {
    for (const Entity* entity : _collected) {
        _isCollected[entity->StorageId()] = false;
    }
    Release(_collected);
}

void CollectorBase::Watch(const MatcherRule& rule, GroupEvent event) {
    GroupBase& group = _context->GroupOf(rule);
    group.AddCollector(*this, event);
    _groups.push_back(&group);
    _watchesRemovals = _watchesRemovals || event != GroupEvent::Added;
}

void CollectorBase::Drain(const std::function<bool(Entity&)>& filter,
                          const std::function<void(std::span<Entity* const>)>& handle) {
    if (_collected.empty()) {
        return;
    }
    // The buffers are moved out and back, so they keep their capacity and a nested call finds its own.
    std::vector<Entity*> batch = std::exchange(_collected, std::move(_spareBatch));
    std::vector<Entity*> selection = std::move(_spareSelection);
    const ScopeExit finish([&] {
        Release(batch);
        selection.clear();
        _spareBatch = std::move(batch);
        _spareSelection = std::move(selection);
    });
    for (const Entity* entity : batch) {
        _isCollected[entity->StorageId()] = false;
    }
    for (Entity* entity : batch) {
        if ((entity->IsEnabled() || _watchesRemovals) && filter(*entity)) {
            selection.push_back(entity);
        }
    }
    if (!selection.empty()) {
        handle(selection);
    }
}

void CollectorBase::Collect(Entity& entity) {
    if (!_isActive) {
        return;
    }
    if (entity.StorageId() >= _isCollected.size()) {
        _isCollected.resize(entity.StorageId() + 1);
    }
    if (!_isCollected[entity.StorageId()]) {
        _isCollected[entity.StorageId()] = true;
        _collected.push_back(&entity);
        _context->Retain(entity);
    }
}

void CollectorBase::Release(std::vector<Entity*>& entities) {
    for (Entity* entity : entities) {
        _context->Release(*entity);
    }
    entities.clear();
}

void CollectorBase::Orphan() {
    Deactivate();
    _context = nullptr;
}

} // namespace Qel::Lumo::Shared
