/*
 * Implements trees of values in two forms: live bundles, whose copies share one node, and
 * immutable snapshots, whose copies share one table. A live table holds no snapshots and a
 * snapshot's table holds no live bundles, so values are converted on their way in. An unbound
 * bundle is changed directly, while a bound one passes an event to its context and Node::Apply
 * makes the change. Each node caches its last snapshot, so unchanged parts of a tree are shared
 * between successive snapshots instead of copied.
 */
#include "meta_engine/model/bundle.h"

#include <algorithm>

#include "base/format.h"
#include "meta_engine/model/events_registry.h"

namespace Qel::Meta::Engine {
namespace {

// Copies a snapshot deeply, since the Bundle constructor thaws the nested ones in turn. A live
// bundle passes through as the same node.
BundleValue Thaw(BundleValue value) {
    if (const auto* snapshot = value.If<BundleSnapshot>()) {
        return Bundle(*snapshot);
    }
    return value;
}

/// Always a symbol: the bundle under the index 3 lies at ".../3", while ".../I3" is an item or a character.
EventPathPart PathPartOf(const BundleKey& key) {
    return EventPathPart::ValueOf(key.ToString());
}

// A snapshot is not bound here, so the value must have been thawed before.
void BindNestedBundle(const EventsContext& context, const BundleKey& key, const BundleValue& value) {
    if (const auto* nested = value.If<Bundle>()) {
        context.Bind(PathPartOf(key), nested->AsEventSource());
    }
}

/// Compares nested bundles by content, whether live or snapshots.
bool HaveSameEntries(const BundleTable& left, const BundleTable& right) {
    // Order does not count: with equal sizes and unique keys, a match for every left entry is
    // enough.
    return left.size() == right.size() && std::ranges::all_of(left, [&](const auto& entry) {
               const BundleValue* other = right.Find(entry.first);
               if (other == nullptr) {
                   return false;
               }
               // Snapshots need this branch because their own comparison is by identity.
               if (const auto* nested = entry.second.template If<BundleSnapshot>()) {
                   return other->If<BundleSnapshot>() && nested->HasSameEntries(*other->If<BundleSnapshot>());
               }
               return entry.second == *other;
           });
}

} // namespace

BundleSnapshot::BundleSnapshot(BundleTable table) {
    for (auto& [key, value] : table) {
        if (const auto* live = value.If<Bundle>()) {
            value = live->CreateSnapshot();
        }
    }
    // An empty table is not stored, so empty snapshots all hold null and compare equal by
    // identity.
    if (!table.empty()) {
        _table = std::make_shared<const BundleTable>(std::move(table));
    }
}

// When a key is repeated, the later value replaces the earlier one.
BundleSnapshot::BundleSnapshot(std::initializer_list<std::pair<BundleKey, BundleValue>> entries) {
    BundleTable table;
    for (const auto& [key, value] : entries) {
        table.insert_or_assign(key, value);
    }
    *this = BundleSnapshot(std::move(table));
}

const BundleValue* BundleSnapshot::TryGet(const BundleKey& key) const {
    return Entries().Find(key);
}

const BundleTable& BundleSnapshot::Entries() const {
    static const BundleTable NoEntries;
    return _table ? *_table : NoEntries;
}

int BundleSnapshot::Size() const {
    return static_cast<int>(Entries().size());
}

BundleSnapshot BundleSnapshot::operator/(const BundleKey& key) const {
    return Get(key).AsBundleSnapshot();
}

std::string BundleSnapshot::ToString(bool dump) const {
    if (!dump) {
        return "Qel.Meta.Engine.Core.Engine.Model.BundleSnapshot";
    }
    // Nested snapshots are dumped in full too, and an empty one gives "{}".
    std::string entries;
    for (const auto& [key, value] : Entries()) {
        const auto* nested = value.If<BundleSnapshot>();
        entries += entries.empty() ? "{" : ",{";
        entries += key.ToString() + "," + (nested ? nested->ToString(true) : value.ToString()) + "}";
    }
    return "{" + entries + "}";
}

bool BundleSnapshot::HasSameEntries(const BundleSnapshot& other) const {
    return HaveSameEntries(Entries(), other.Entries());
}

class Bundle::Node final : public IEventSource {
public:
    BundleTable table;
    Maybe<EventsContext> context;
    /// The last snapshot, kept until this bundle changes: a command touches few of a player's many bundles.
    Maybe<BundleSnapshot> lastSnapshot;

    void Store(const BundleKey& key, BundleValue value) {
        table.insert_or_assign(key, std::move(value));
        lastSnapshot = {};
    }

    void Erase(const BundleKey& key) {
        table.erase(key);
        lastSnapshot = {};
    }

    BundleSnapshot Snapshot() {
        // A nested bundle that changes does not tell its parent, so a cached snapshot may be
        // stale. If a root holds bundles a and b and b changes, b makes a new snapshot and the
        // root is rebuilt, while the old table of a is reused.
        if (!lastSnapshot || HasNestedChanges(*lastSnapshot)) {
            lastSnapshot = BundleSnapshot(table);
        }
        return *lastSnapshot;
    }

    void Bind(const EventsContext& newContext) override {
        if (context) {
            throw BundleCyclingDetectedException(context->Id(), newContext.Id());
        }
        // Kept before the nested bundles are bound, so that a bundle which holds itself is found, not followed.
        context = newContext;
        for (const auto& [key, value] : table) {
            BindNestedBundle(newContext, key, value);
        }
    }

    void Unbind() override {
        if (!context) {
            throw MetaEngineException("Unexpected unbind. Context already detached.");
        }
        context = {};
    }

    void Apply(const ModelEvent& event) override {
        if (const auto* set = std::get_if<BundleSetValueEvent>(&event)) {
            BundleValue value = Thaw(set->Value);
            // Binding comes before storing: if the bundle is already bound, this throws and the
            // table stays as it was.
            BindNestedBundle(*context, set->Key, value);
            Store(set->Key, std::move(value));
        } else if (const auto* removed = std::get_if<BundleValueRemovedEvent>(&event)) {
            const BundleValue* value = table.Find(removed->Key);
            // Noted before Erase, after which the pointer no longer refers to the entry.
            const bool heldBundle = value && value->If<Bundle>();
            Erase(removed->Key);
            if (heldBundle) {
                context->Unbind(PathPartOf(removed->Key));
            }
        } else {
            ThrowUnexpectedEvent(event);
        }
    }

private:
    // Comparing by identity is enough, because an unchanged bundle returns its cached snapshot.
    // The lookup by key finds a nested snapshot, since Store and Erase drop the cache whenever
    // this table itself changes.
    bool HasNestedChanges(const BundleSnapshot& snapshot) const {
        return std::ranges::any_of(table, [&](const auto& entry) {
            const auto* nested = entry.second.template If<Bundle>();
            return nested && nested->CreateSnapshot() != snapshot / entry.first;
        });
    }
};

Bundle::Bundle() : _node(std::make_shared<Node>()) {}

Bundle::Bundle(const BundleSnapshot& snapshot) : Bundle() {
    _node->table = snapshot.Entries();
    for (auto& [key, value] : _node->table) {
        value = Thaw(std::move(value));
    }
    // The source already is the snapshot of this content, so CreateSnapshot shares its table until
    // something changes.
    _node->lastSnapshot = snapshot;
}

// The copy is complete before it is bound, so its nested snapshots are live bundles by then and
// Bind reaches them as well.
Bundle Bundle::Restore(const EventsContext& context, const EventPathPart& pathPart, const BundleSnapshot& source) {
    const Bundle bundle(source);
    context.Bind(pathPart, bundle.AsEventSource());
    return bundle;
}

const BundleValue* Bundle::TryGet(const BundleKey& key) const {
    return _node->table.Find(key);
}

const BundleTable& Bundle::Entries() const {
    return _node->table;
}

int Bundle::Size() const {
    return static_cast<int>(_node->table.size());
}

void Bundle::Set(const BundleKey& key, BundleValue value) const {
    value = Thaw(std::move(value));
    if (_node->context) {
        // The table is not touched here. Storing is left to Apply, so that a bound bundle changes
        // by way of its event.
        _node->context->Pass(BundleSetValueEvent{key, std::move(value)});
    } else {
        _node->Store(key, std::move(value));
    }
}

bool Bundle::Remove(const BundleKey& key) const {
    // Removing an absent key ends here and raises no event.
    if (!Contains(key)) {
        return false;
    }
    if (_node->context) {
        _node->context->Pass(BundleValueRemovedEvent{key});
    } else {
        _node->Erase(BundleKey(key)); // a copy, since `key` may lie in the entry that goes
    }
    return true;
}

// An absent key is written, which raises an event while bound, so this is not a pure read. The
// returned handle shares its node with the stored value: bundle / a / b creates both levels if
// needed, and changes made through the result land in the tree.
Bundle Bundle::operator/(const BundleKey& key) const {
    const BundleValue* value = TryGet(key);
    if (value == nullptr) {
        const Bundle nested;
        Set(key, nested);
        return nested;
    }
    if (const auto* nested = value->If<Bundle>()) {
        return *nested;
    }
    throw MetaEngineException(Format("Bundle already has value '{0}' associated with key '{1}'", *value, key));
}

// May replace the node's cached snapshot although the method is const, so it must not run beside
// other uses of the bundle on another thread.
BundleSnapshot Bundle::CreateSnapshot() const {
    return _node->Snapshot();
}

std::shared_ptr<IEventSource> Bundle::AsEventSource() const {
    return _node;
}

bool Bundle::Equals(const Bundle& other) const {
    return HaveSameEntries(Entries(), other.Entries());
}

// The first path is where the bundle is bound already, the second where it was about to be bound.
BundleCyclingDetectedException::BundleCyclingDetectedException(const std::string& actualPath,
                                                               const std::string& newPath)
    : MetaEngineException(Format("Bundle already bound to context (actual={0}, new={1})", actualPath, newPath)),
      ActualPath(actualPath), NewPath(newPath) {}

} // namespace Qel::Meta::Engine
