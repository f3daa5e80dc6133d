/*
 * Routes changes to a player's objects through a log keyed by path. A bound object hands an event
 * to its context, which adds the object's path; the registry then finds the source bound there,
 * records the event and calls its `Apply`, where the state changes. Replay uses the same lookup
 * and `Apply` but records nothing. A parent must be bound before its children, because its list of
 * children is what lets `Unbind` reach the whole subtree.
 */
#include "meta_engine/model/events_registry.h"

#include "base/format.h"
#include "meta_engine/commons/printable_table.h"

namespace Qel::Meta::Engine {
namespace {

[[noreturn]] void ThrowNoSource(const EventPath& path) {
    throw MetaEngineException(Format("Event source does not found (source={0})", path));
}

} // namespace

EventsContext::EventsContext(std::weak_ptr<EventsRegistry> registry, EventPath path)
    : _registry(std::move(registry)), _path(std::move(path)) {}

EventsContext EventsContext::Root(const std::shared_ptr<EventsRegistry>& registry) {
    return {registry, EventPath::Root()};
}

EventsContext EventsContext::Bind(const EventPathPart& part, const std::shared_ptr<IEventSource>& source) const {
    EventsContext context = Next(part);
    // The entry comes first, so that nested objects find it as their parent.
    Registry()->Bind(context._path, source);
    source->Bind(context);
    return context;
}

void EventsContext::Unbind(const EventPathPart& part) const {
    Registry()->Unbind(_path / part);
}

void EventsContext::Pass(ModelEvent event) const {
    Registry()->Pass(_path, std::move(event));
}

EventsContext EventsContext::Next(const EventPathPart& child) const {
    return {_registry, _path / child};
}

std::shared_ptr<EventsRegistry> EventsContext::Registry() const {
    // The registry is held weakly, so a context that outlives it fails here.
    auto registry = _registry.lock();
    if (!registry) {
        ThrowNoSource(_path);
    }
    return registry;
}

void EventsRegistry::Bind(const EventPath& path, std::shared_ptr<IEventSource> source) {
    const bool isNew = !_eventSources.contains(path);
    if (!isNew && !_restore) {
        throw MetaEngineException(Format("Path '{0}' already bind to other source.", path));
    }
    _eventSources.insert_or_assign(path, Holder{std::move(source), {}});
    Holder* parent = FindParentOf(path);
    // A rebind in restore mode needs the search: the parent may still list this path, or may have
    // been rebound itself and so have an empty list.
    if (parent && (isNew || std::ranges::find(parent->children, path) == parent->children.end())) {
        parent->children.push_back(path);
    }
}

void EventsRegistry::Unbind(const EventPath& path) {
    // Taking the entry out first means that the recursive calls find no parent, so none of them
    // erases from the child list being walked.
    const auto entry = _eventSources.extract(path);
    if (entry.empty()) {
        throw MetaEngineException(Format("Path '{0}' not bind to any source.", path));
    }
    entry.mapped().source->Unbind();
    for (const EventPath& child : entry.mapped().children) {
        Unbind(child);
    }
    if (Holder* parent = FindParentOf(path)) {
        std::erase(parent->children, path);
    }
}

void EventsRegistry::RemoveBindings() {
    for (const auto& [path, holder] : std::exchange(_eventSources, {})) {
        holder.source->Unbind();
    }
}

void EventsRegistry::Pass(const EventPath& path, ModelEvent event) {
    Ensure::That(!_readonly, "Model is readonly");
    // The lookup precedes the recording, so an event for an unbound path is not logged. The shared
    // pointer keeps the source alive even if `Apply` unbinds it.
    const auto source = SourceAt(path);
    // Recorded before `Apply`, so events that the source passes in turn come later in the log. If
    // `Apply` throws, this event stays recorded.
    _events.push_back({path, event});
    source->Apply(event);
}

void EventsRegistry::Replay(const EventPath& path, const ModelEvent& event) {
    SourceAt(path)->Apply(event);
}

void EventsRegistry::ReplayAll(std::span<const EventEnvelope> events) {
    EnableRestoreMode();
    try {
        for (const auto& [path, event] : events) {
            Replay(path, event);
        }
    } catch (...) {
        DisableRestoreMode();
        throw;
    }
    DisableRestoreMode();
}

std::vector<EventEnvelope> EventsRegistry::GetRegisteredEvents() const {
    std::vector<EventEnvelope> events = _events;
    for (EventEnvelope& envelope : events) {
        // The value may be a live bundle that goes on changing. Only the returned copy gets the
        // snapshot; the log keeps the bundle.
        if (auto* set = std::get_if<BundleSetValueEvent>(&envelope.Event); set && set->Value.If<Bundle>()) {
            set->Value = set->Value.AsBundleSnapshot();
        }
    }
    return events;
}

void EventsRegistry::DumpEventsWith(const std::function<void(const std::string&)>& println) const {
    PrintableTable table;
    int number = 0;
    for (const auto& [path, event] : _events) {
        table.Add({Format("{0}:", ++number), path.ToString(), EventText(event)});
    }
    table.Dump(println);
}

std::shared_ptr<IEventSource> EventsRegistry::SourceAt(const EventPath& path) const {
    const auto found = _eventSources.find(path);
    if (found == _eventSources.end()) {
        ThrowNoSource(path);
    }
    return found->second.source;
}

EventsRegistry::Holder* EventsRegistry::FindParentOf(const EventPath& path) {
    // The result is null both for a path without a parent and for one whose parent is not bound.
    const Maybe<EventPath> parent = path.Parent();
    const auto found = parent ? _eventSources.find(*parent) : _eventSources.end();
    return found == _eventSources.end() ? nullptr : &found->second;
}

void EventSourceBase::Bind(const EventsContext& context) {
    if (_context) {
        throw MetaEngineException(Format("Unexpected bind. {0} already bind to other context.", _className));
    }
    _context = context;
}

void EventSourceBase::Unbind() {
    if (!_context) {
        throw MetaEngineException(Format("Unexpected unbind.{0} context already detached.", _className));
    }
    _context = {};
}

const EventsContext& EventSourceBase::BoundContext() const {
    // There is no context before the first bind or after an unbind, so passing an event fails
    // then.
    if (!_context) {
        throw MetaEngineException(Format("Unexpected pass.{0} in readonly mode.", _className));
    }
    return *_context;
}

} // namespace Qel::Meta::Engine
