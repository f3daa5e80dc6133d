#pragma once

#include <vector>

#include "base/signal.h"
#include "ecs_world/entity_list.h"
#include "ecs_world/matcher.h"

namespace Qel::Lumo::Shared {

class CollectorBase;

/// The untyped part of `Group`.
class GroupBase {
public:
    GroupBase(ContextBase& context, const MatcherRule& rule) : _context(context), _rule(rule), _matcher(rule) {}
    virtual ~GroupBase() = default;

    const MatcherRule& Rule() const { return _rule; }
    /// Keeps beside each member its record of a slot that the rule requires, for walks that read it through
    /// `EntityList::Cursor::CurrentRecord`. A group keeps the records of one slot at most; throws for another.
    void KeepRecordsOf(int slot);

protected:
    const EntityList& Members() const { return _members; }
    Entity* FindSingle() const {
        if (_members.Count() > 1) [[unlikely]] {
            ThrowNotSingle();
        }
        return _members.First();
    }
    virtual void Raise(GroupEvent event, Entity& entity) = 0;
    /// Most groups have no listener, and replacing a component must not pay for theirs.
    void MarkListened() {
        if (!_hasListeners) {
            NoteObserved();
            _hasListeners = true;
        }
    }

    bool _hasListeners = false;

private:
    friend class CollectorBase;
    friend class ContextBase;

    struct Watcher {
        CollectorBase* collector;
        GroupEvent event;
    };

    void AddCollector(CollectorBase& collector, GroupEvent event);
    void RemoveCollector(const CollectorBase& collector);
    bool IsObserved() const { return _hasListeners || !_watchers.empty(); }
    /// Tells the context, the first time that anything listens.
    void NoteObserved();
    bool Matches(const ComponentMask& components) const { return _matcher.Matches(components); }
    void Notify(GroupEvent event, Entity& entity);
    virtual void RemoveListeners() = 0;
    [[noreturn]] void ThrowNotSingle() const;

    std::vector<Watcher> _watchers;
    EntityList _members{EntityList::Lookup::Table};
    ContextBase& _context;
    MatcherRule _rule;
    CompactMatcher _matcher;
};

/// The entities that match a matcher, kept current by their context and in the order they came to match.
/// Walk it with `for (E& entity : group)`; the loop may add, remove and destroy at will (see `EntityList`).
template <class E>
class Group final : public GroupBase, public EntityView<E> {
public:
    Group(ContextBase& context, const MatcherRule& rule) : GroupBase(context, rule), EntityView<E>(Members()) {}

    /// The only member, or null. Throws when there are several.
    E* GetSingleEntity() const { return static_cast<E*>(FindSingle()); }
    /// A walk of the members, as `for` takes them, that also gives the records kept beside them.
    EntityList::Cursor Walk() const { return EntityList::Cursor(Members()); }

    /// Replacing a matched component of a member raises `OnEntityRemoved`, then `OnEntityAdded`.
    Signal<E&>& OnEntityAdded() { return Listen(_onAdded); }
    Signal<E&>& OnEntityRemoved() { return Listen(_onRemoved); }

private:
    Signal<E&>& Listen(Signal<E&>& event) {
        MarkListened();
        return event;
    }

    void Raise(GroupEvent event, Entity& entity) override {
        (event == GroupEvent::Added ? _onAdded : _onRemoved).Raise(static_cast<E&>(entity));
    }

    void RemoveListeners() override {
        _onAdded.Clear();
        _onRemoved.Clear();
    }

    Signal<E&> _onAdded;
    Signal<E&> _onRemoved;
};

} // namespace Qel::Lumo::Shared
