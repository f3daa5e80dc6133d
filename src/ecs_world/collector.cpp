/*
 * Gathers the entities that watched groups report and holds them until a batch takes them over.
 * Collect retains an entity as it lists it, with a flag by storage id to keep out duplicates, and
 * Release gives that hold back after a drain or a clear. The flags must change together with
 * `_collected`, or an entity would be lost or listed twice.
 */
#include "ecs_world/collector.h"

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

// The flags are lowered before the handler runs, so an entity that changes during the drain is
// collected anew, into the spare buffer that has just become `_collected`.
CollectorBase::Batch::Batch(CollectorBase& collector)
    : entities(std::exchange(collector._collected, std::move(collector._spareBatch))),
      selection(std::move(collector._spareSelection)), _collector(collector) {
    for (const Entity* entity : entities) {
        _collector._isCollected[entity->StorageId()] = false;
    }
}

CollectorBase::Batch::~Batch() {
    _collector.Release(entities);
    selection.clear();
    _collector._spareBatch = std::move(entities);
    _collector._spareSelection = std::move(selection);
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
    // Deactivate comes first because releasing the entities still needs the context.
    Deactivate();
    _context = nullptr;
}

} // namespace Qel::Lumo::Shared
