#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/date_time.h"
#include "base/maybe.h"
#include "base/ordered_map.h"
#include "meta_engine/commons/errors.h"
#include "meta_engine/model/keys.h"

namespace Qel::Meta::Engine {

class Bundle;
class BundleSnapshot;
class BundleValue;
class EventPathPart;
class EventsContext;
class IEventSource;

/// Bundle entries in the order of their first insertion.
using BundleTable = OrderedMap<BundleKey, BundleValue>;

/// Anything that holds bundle entries. A present value of another kind is never skipped: reading it throws
/// `BadUnderlyingTypeException`.
class IBundleValueProvider {
public:
    /// Null when the key is absent; otherwise valid until the provider changes.
    virtual const BundleValue* TryGet(const BundleKey& key) const = 0;

    bool Contains(const BundleKey& key) const { return TryGet(key) != nullptr; }
    /// Throws `KeyNotFoundException` for an absent key.
    BundleValue Get(const BundleKey& key) const;
    /// Reads only, as `Get`; write with `Set`.
    const BundleValue operator[](const BundleKey& key) const;
    std::int32_t GetAsInt(const BundleKey& key, std::int32_t fallback) const;

    Maybe<BundleValue> Find(const BundleKey& key) const;
    Maybe<std::string> FindAsString(const BundleKey& key) const;
    Maybe<Bundle> TryGetAsBundle(const BundleKey& key) const;
    Maybe<BundleSnapshot> TryGetAsBundleSnapshot(const BundleKey& key) const;
    Maybe<Tag> TryGetAsTag(const BundleKey& key) const;
    Maybe<BlueprintId> TryGetAsBlueprintId(const BundleKey& key) const;
    Maybe<ItemId> TryGetAsItemId(const BundleKey& key) const;

protected:
    ~IBundleValueProvider() = default;
};

/// An immutable tree of values. Copies share one table, and any thread may read it.
class BundleSnapshot final : public IBundleValueProvider {
public:
    /// The empty snapshot.
    BundleSnapshot() = default;
    /// Live bundles among the values are snapshotted.
    explicit BundleSnapshot(BundleTable table);
    BundleSnapshot(std::initializer_list<std::pair<BundleKey, BundleValue>> entries);
    static BundleSnapshot Empty() { return {}; }

    const BundleValue* TryGet(const BundleKey& key) const override;
    const BundleTable& Entries() const;
    int Size() const;
    int EntriesCount() const { return Size(); }

    /// The nested snapshot at `key`, which must be there.
    BundleSnapshot operator/(const BundleKey& key) const;

    /// With `dump`, every entry: "{{a,1},{b,{{c,x}}}}".
    std::string ToString(bool dump = false) const;

    /// Compares identity; `HasSameEntries` compares content.
    bool operator==(const BundleSnapshot& other) const { return _table == other._table; }
    bool HasSameEntries(const BundleSnapshot& other) const;

private:
    std::shared_ptr<const BundleTable> _table;
};

/// A mutable tree of values. This is a reference: copies are the same bundle, and a nested bundle is a live part of its
/// parent. While bound into a player, every change becomes an event of that player. One thread at a time.
class Bundle final : public IBundleValueProvider {
public:
    /// A new, empty, unbound bundle.
    Bundle();
    /// A deep, unbound copy.
    explicit Bundle(const BundleSnapshot& snapshot);
    // Moving copies, so that no bundle ever refers to nothing.
    Bundle(const Bundle&) = default;
    Bundle& operator=(const Bundle&) = default;

    /// A copy of `source`, bound below `context`.
    static Bundle Restore(const EventsContext& context, const EventPathPart& pathPart, const BundleSnapshot& source);

    const BundleValue* TryGet(const BundleKey& key) const override;
    /// Must not be walked across a change of this bundle.
    const BundleTable& Entries() const;
    int Size() const;

    /// A snapshot value is stored as a live copy. While bound, a nested bundle must be removed before another is set
    /// in its place.
    void Set(const BundleKey& key, BundleValue value) const;
    /// Whether the key was there.
    bool Remove(const BundleKey& key) const;

    /// The nested bundle at `key`, made on demand.
    Bundle operator/(const BundleKey& key) const;

    BundleSnapshot CreateSnapshot() const;
    std::shared_ptr<IEventSource> AsEventSource() const;

    /// Compares content; `operator==` compares identity.
    bool Equals(const Bundle& other) const;
    bool operator==(const Bundle& other) const { return _node == other._node; }

private:
    class Node;

    std::shared_ptr<Node> _node;
};

/// An immutable value of one of twelve kinds. The numeric kinds read as one another, every other kind only as itself.
class BundleValue {
public:
    using Variant = std::variant<std::int32_t, std::int64_t, double, std::string, bool, DateTime, TimeSpan, Bundle,
                                 BundleSnapshot, Tag, BlueprintId, ItemId>;

    // Made and copied out of line: a variant of twelve kinds is costly to compile in each file that holds values.
    /// The integer 0.
    BundleValue();
    BundleValue(std::int32_t value);
    BundleValue(std::int64_t value);
    BundleValue(double value);
    BundleValue(std::string value);
    BundleValue(std::string_view value);
    BundleValue(const char* value);
    BundleValue(std::same_as<bool> auto value) : BundleValue(Truth{value}) {}
    BundleValue(DateTime value);
    BundleValue(TimeSpan value);
    BundleValue(const Bundle& value);
    BundleValue(BundleSnapshot value);
    BundleValue(Tag value);
    BundleValue(BlueprintId value);
    BundleValue(ItemId value);
    BundleValue(const BundleValue& other);
    BundleValue(BundleValue&& other) noexcept;
    BundleValue& operator=(const BundleValue& other);
    BundleValue& operator=(BundleValue&& other) noexcept;
    ~BundleValue();

    /// The held value if it is exactly a `T`, else null.
    template <class T>
    const T* If() const {
        return std::get_if<T>(&_value);
    }

    /// Calls `visitor` with the held value.
    template <class TVisitor>
    decltype(auto) Accept(TVisitor&& visitor) const {
        return std::visit(std::forward<TVisitor>(visitor), _value);
    }

    /// The held kind as messages name it: "Int32", "String", "BundleSnapshot".
    std::string_view UnderlyingType() const;

    /// A double is truncated and saturates; a 64-bit integer out of range gives none.
    Maybe<std::int32_t> TryGetAsInt() const;
    Maybe<std::int64_t> TryGetAsLong() const;
    Maybe<double> TryGetAsDouble() const;
    Maybe<std::string> TryGetAsString() const;
    Maybe<bool> TryGetAsBool() const;
    Maybe<DateTime> TryGetAsDateTime() const;
    Maybe<TimeSpan> TryGetAsTimeSpan() const;
    Maybe<Bundle> TryGetAsBundle() const;
    /// A live bundle gives a new snapshot of its present state.
    Maybe<BundleSnapshot> TryGetAsBundleSnapshot() const;
    Maybe<Tag> TryGetAsTag() const;
    Maybe<BlueprintId> TryGetAsBlueprintId() const;
    Maybe<ItemId> TryGetAsItemId() const;

    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    std::string AsString() const;
    bool AsBool() const;
    DateTime AsDateTime() const;
    TimeSpan AsTimeSpan() const;
    Bundle AsBundle() const;
    BundleSnapshot AsBundleSnapshot() const;
    Tag AsTag() const;
    BlueprintId AsBlueprintId() const;
    ItemId AsItemId() const;

    std::string ToString() const;

    /// A number reads `other` as its own kind, so the integer 5 equals 5.7 but not the reverse. Live bundles compare by
    /// content, snapshots by identity.
    bool operator==(const BundleValue& other) const;

private:
    struct Truth {
        bool value;
    };
    explicit BundleValue(Truth truth);

    Variant _value;
};

/// Lets `for (const auto& [key, value] : bundle)` walk the entries.
inline auto begin(const Bundle& bundle) {
    return bundle.Entries().begin();
}
inline auto end(const Bundle& bundle) {
    return bundle.Entries().end();
}
inline auto begin(const BundleSnapshot& snapshot) {
    return snapshot.Entries().begin();
}
inline auto end(const BundleSnapshot& snapshot) {
    return snapshot.Entries().end();
}

/// A value was read as a kind that it cannot give.
class BadUnderlyingTypeException : public MetaEngineException {
public:
    BadUnderlyingTypeException(std::string_view underlyingType, std::string_view targetType);

    std::string_view TypeName() const override { return "BadUnderlyingTypeException"; }

    std::string UnderlyingType;
    std::string TargetType;
};

/// A bundle that is part of a bound tree was put into one again.
class BundleCyclingDetectedException : public MetaEngineException {
public:
    BundleCyclingDetectedException(const std::string& actualPath, const std::string& newPath);

    std::string_view TypeName() const override { return "BundleCyclingDetectedException"; }

    std::string ActualPath;
    std::string NewPath;
};

} // namespace Qel::Meta::Engine
