#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Qel::Platform {

class SceneComponent;

/// What a typed lookup wants of a component: a class or an interface, and the cast that finds it in a component.
struct ComponentKind {
    const std::type_info* type;
    void* (*cast)(SceneComponent&);
    bool cheap; ///< A final class, which a cast finds by comparing tables alone.

    template <class T>
    static ComponentKind Of() {
        using Wanted = std::remove_cv_t<T>;
        return {&typeid(T), [](SceneComponent& component) -> void* { return dynamic_cast<Wanted*>(&component); },
                std::is_final_v<Wanted>};
    }
};

/// Remembers, for each class of component and each kind that was looked for, where that kind lies in the component,
/// so that only the first lookup pays for a cast. A component's table of virtual functions tells both its class and
/// which part of an object of that class it is, and a cast depends on nothing else, so one table serves every world.
class ComponentCasts {
public:
    /// The calling thread's table; each thread keeps its own, so worlds on several threads need no lock.
    static ComponentCasts& OfThread();

    /// What `kind.cast` would give.
    void* Cast(SceneComponent& component, const ComponentKind& kind) {
        if (kind.cheap) {
            return kind.cast(component);
        }
        // A polymorphic class keeps the address of its table first.
        const void* table = nullptr;
        std::memcpy(&table, static_cast<const void*>(&component), sizeof table);
        const Entry* entry = _entries.empty() ? nullptr : &_entries[Hash(table, kind.type)];
        if (entry == nullptr || entry->table != table || entry->type != kind.type) {
            entry = &Learn(component, kind, table);
        }
        return entry->offset == NoMatch ? nullptr : reinterpret_cast<std::byte*>(&component) + entry->offset;
    }

private:
    static constexpr std::ptrdiff_t NoMatch = PTRDIFF_MIN;

    struct Entry {
        const void* table = nullptr;
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = NoMatch;
    };

    std::size_t Hash(const void* table, const std::type_info* type) const {
        constexpr std::uint64_t Spread = 0x9E3779B97F4A7C15;
        const std::uint64_t key =
            reinterpret_cast<std::uintptr_t>(table) ^ (reinterpret_cast<std::uintptr_t>(type) << 1);
        return static_cast<std::size_t>((key * Spread) >> _shift);
    }

    const Entry& Learn(SceneComponent& component, const ComponentKind& kind, const void* table);
    Entry& Slot(const void* table, const std::type_info* type);
    void Grow();

    std::vector<Entry> _entries; ///< Open addressing; the size is a power of two, or zero.
    std::size_t _used = 0;
    int _shift = 64;
};

} // namespace Qel::Platform
