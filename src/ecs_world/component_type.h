#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Qel::Lumo::Shared {

class ComponentType;
class IDataReader;
class IDataWriter;
class WireLayout;

/// The eight contexts of a world, in the order in which they are made and listed.
enum class ContextKind : std::uint8_t { Client, Debug, Events, Input, Meta, Network, Server, ServiceLocator };

inline constexpr std::size_t ContextKindCount = 8;

/// The slot of a component in a context that does not have it.
inline constexpr int NoSlot = -1;

/// What the component table says about one record type.
struct ComponentDeclaration {
    std::string_view name;       ///< "Health"
    std::string_view recordName; ///< "HealthComponent"
    int internalIndex = 0;
    std::array<std::int16_t, ContextKindCount> slots{};
    bool isFlag = false;
    bool isKindMarker = false;
    bool isImmutable = false;
    bool isInterpolated = false;
    /// Lists the wire fields of the given record; null for a component that never leaves the process.
    void (*describeWire)(void* record, WireLayout& wire) = nullptr;
};

/// How to make, move and destroy a record without knowing its type.
struct RecordOperations {
    std::size_t size = 0;
    std::size_t alignment = 0;
    void (*construct)(void* storage) = nullptr;
    void (*moveConstruct)(void* storage, void* source) = nullptr;
    void (*moveAssign)(void* target, void* source) = nullptr;
    void (*destroy)(void* record) = nullptr;
};

/// Frees a record that belongs to no entity.
struct RecordDeleter {
    const ComponentType* type = nullptr;
    void operator()(void* record) const;
};

/// A record that belongs to no entity: a snapshot's copy, or scratch for a reader.
using LooseRecord = std::unique_ptr<void, RecordDeleter>;

/// Describes one record type to code that does not know it, such as replication. There is one object for each type, so
/// addresses identify types. Every `void*` below points at a record of this type.
class ComponentType {
public:
    ComponentType(const ComponentDeclaration& declaration, const RecordOperations& operations);
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;
    ~ComponentType();

    /// The descriptor of a record of the component table; any other type fails to link.
    template <class Record>
    static const ComponentType& Of();
    /// Every type, by `InternalIndex`.
    static std::span<const ComponentType* const> All();
    /// The type whose record has exactly this name ("HealthComponent"), or null.
    static const ComponentType* FindByRecordName(std::string_view recordName);

    std::string_view Name() const { return _declaration.name; }
    std::string_view RecordName() const { return _declaration.recordName; }
    /// Dense from 0 and equal to the client slot where there is one. It never leaves the process.
    int InternalIndex() const { return _declaration.internalIndex; }

    /// The type's slot in a context, or `NoSlot`.
    int IndexIn(ContextKind context) const { return _declaration.slots[static_cast<std::size_t>(context)]; }
    int ClientIndex() const { return IndexIn(ContextKind::Client); }
    int ServerIndex() const { return IndexIn(ContextKind::Server); }
    int MetaIndex() const { return IndexIn(ContextKind::Meta); }

    bool IsFlag() const { return _declaration.isFlag; }
    /// Whether the component heads an entity kind of the replication rules.
    bool IsAutoReplicationMarker() const { return _declaration.isKindMarker; }
    bool IsReplicated() const { return _wire != nullptr; }
    bool IsInterpolated() const { return _declaration.isInterpolated; }
    /// Whether a receiver that holds any record of the type need not be sent another.
    bool IsImmutable() const { return _declaration.isImmutable; }

    const RecordOperations& Operations() const { return _operations; }
    /// A new record with its initial values.
    LooseRecord Create() const;
    /// Gives a record its initial values again.
    void Reset(void* record) const;

    // The rest throws unless the type is replicated.

    const WireLayout& Wire() const {
        if (_wire == nullptr) [[unlikely]] {
            ThrowNotReplicated();
        }
        return *_wire;
    }
    void ReadFrom(IDataReader& reader, void* record) const;
    void WriteTo(IDataWriter& writer, const void* record) const;
    /// Copies the replicated state; fields that stay on one side keep the target's values.
    void CopyTo(const void* source, void* target) const;
    /// Whether a receiver that holds one record need not be sent the other. Always true for an immutable type.
    bool EqualsTo(const void* record, const void* other) const;
    /// Sets `record` between two received states. Throws unless the type is interpolated.
    void Interpolate(void* record, const void* start, const void* end, float progress) const;

private:
    [[noreturn]] void ThrowNotReplicated() const;

    ComponentDeclaration _declaration;
    RecordOperations _operations;
    // Owned. A plain pointer, since this header is in nearly every file and a smart one costs each of them.
    const WireLayout* _wire = nullptr;
};

/// A component type as replication sets and rules hold it.
using ComponentTypeShortcut = const ComponentType*;

} // namespace Qel::Lumo::Shared
