#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "meta_engine/model/events.h"

namespace Qel::Meta::Engine {

class EventsRegistry;

/// An object that changes only when its registry applies an event to it.
class IEventSource {
public:
    virtual ~IEventSource() = default;
    /// From now on changes pass through `context`. Nested objects are bound below it here.
    virtual void Bind(const EventsContext& context) = 0;
    virtual void Unbind() = 0;
    virtual void Apply(const ModelEvent& event) = 0;
};

/// A bound object's way to its registry. It does not keep the registry alive: a bundle that outlives its player can be
/// read, but not changed.
class EventsContext {
public:
    EventsContext(std::weak_ptr<EventsRegistry> registry, EventPath path);
    static EventsContext Root(const std::shared_ptr<EventsRegistry>& registry);

    const std::string& Id() const { return _path.ToString(); }

    /// Binds `source` below this path and returns its context.
    EventsContext Bind(const EventPathPart& part, const std::shared_ptr<IEventSource>& source) const;
    void Unbind(const EventPathPart& part) const;
    /// Records the event and applies it to the object bound here.
    void Pass(ModelEvent event) const;
    EventsContext Next(const EventPathPart& child) const;

private:
    std::shared_ptr<EventsRegistry> Registry() const;

    std::weak_ptr<EventsRegistry> _registry;
    EventPath _path;
};

/// Knows which object of one player is bound at which path, and records every change passed to them.
/// One thread at a time; nothing is rolled back after a failure.
class EventsRegistry {
public:
    /// A read-only registry refuses every change but still replays.
    explicit EventsRegistry(bool readonly) : _readonly(readonly) {}

    void Bind(const EventPath& path, std::shared_ptr<IEventSource> source);
    /// Detaches the whole subtree.
    void Unbind(const EventPath& path);
    void RemoveBindings();

    void Pass(const EventPath& path, ModelEvent event);

    /// Applies without recording.
    void Replay(const EventPath& path, const ModelEvent& event);
    /// Replays history in restore mode, which ends with the call whether or not it fails.
    void ReplayAll(std::span<const EventEnvelope> events);

    /// In restore mode a path may be bound again: a replayed removal leaves the item's data bound.
    void EnableRestoreMode() { _restore = true; }
    void DisableRestoreMode() { _restore = false; }

    /// What was passed since the last `Reset`, with nested bundles snapshotted as they are now.
    std::vector<EventEnvelope> GetRegisteredEvents() const;
    void Reset() { _events.clear(); }
    void DumpEventsWith(const std::function<void(const std::string&)>& println) const;

private:
    struct Holder {
        std::shared_ptr<IEventSource> source;
        std::vector<EventPath> children;
    };

    std::shared_ptr<IEventSource> SourceAt(const EventPath& path) const;
    Holder* FindParentOf(const EventPath& path);

    std::unordered_map<EventPath, Holder> _eventSources;
    std::vector<EventEnvelope> _events;
    bool _readonly;
    bool _restore = false;
};

/// An event source that keeps its context and refuses to be bound twice.
class EventSourceBase : public IEventSource {
public:
    void Bind(const EventsContext& context) final;
    void Unbind() final;

protected:
    /// `className` is for messages and must outlive the object.
    explicit EventSourceBase(std::string_view className) : _className(className) {}

    const EventsContext& BoundContext() const;
    void Pass(ModelEvent event) const { BoundContext().Pass(std::move(event)); }

private:
    std::string_view _className;
    Maybe<EventsContext> _context;
};

} // namespace Qel::Meta::Engine
