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
        // Each pair lies in one of its two slots, so a lookup looks at two at most, wherever the linker put the
        // classes' tables.
        if (!_entries.empty()) {
            const std::uint64_t key = Key(table, kind.type);
            if (const Entry& first = _entries[First(key)]; first.table == table && first.type == kind.type) {
                return At(component, first.offset);
            }
            if (const Entry& second = _entries[Second(key)]; second.table == table && second.type == kind.type) {
                return At(component, second.offset);
            }
        }
        return At(component, Learn(component, kind, table));
    }

private:
    static constexpr std::ptrdiff_t NoMatch = PTRDIFF_MIN;

    struct Entry {
        const void* table = nullptr;
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = NoMatch;
    };

    static std::uint64_t Key(const void* table, const std::type_info* type) {
        constexpr std::uint64_t Spread = 0x9E3779B97F4A7C15;
        return (reinterpret_cast<std::uintptr_t>(table) * Spread) ^ reinterpret_cast<std::uintptr_t>(type);
    }
    std::size_t First(std::uint64_t key) const {
        constexpr std::uint64_t Spread = 0xC2B2AE3D27D4EB4F;
        return static_cast<std::size_t>((key * Spread) >> _shift);
    }
    std::size_t Second(std::uint64_t key) const {
        constexpr std::uint64_t Spread = 0x165667B19E3779F9;
        return static_cast<std::size_t>((key * Spread) >> _shift);
    }

    static void* At(SceneComponent& component, std::ptrdiff_t offset) {
        return offset == NoMatch ? nullptr : reinterpret_cast<std::byte*>(&component) + offset;
    }

    /// Casts, and remembers the answer of a pair that is in neither of its slots, nor among the few left over.
    std::ptrdiff_t Learn(SceneComponent& component, const ComponentKind& kind, const void* table);
    /// Puts an entry in one of its slots, moving those in the way to their other one.
    void Place(Entry entry);
    void Grow();

    std::vector<Entry> _entries;  ///< Two slots for each pair; the size is a power of two, or zero.
    std::vector<Entry> _leftOver; ///< The rare pairs that found no slot.
    std::size_t _used = 0;
    int _shift = 64;
};

} // namespace Qel::Platform
