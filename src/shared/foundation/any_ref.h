#pragma once

#include <concepts>
#include <memory>

#include "base/handle.h"

namespace Qel::Lumo::Shared {

/// Refers to an implementation of an interface, whichever way that lives: it shares the ownership of a plain object,
/// watches a scene component, or points at a static instance. Going through an empty or dead one throws.
/// `T` may be incomplete wherever the reference is only stored, copied or tested.
template <class T>
class AnyRef {
public:
    AnyRef() = default;
    AnyRef(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    AnyRef(std::shared_ptr<U> shared) : _shared(std::move(shared)) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    AnyRef(const Handle<U>& watched) : _watched(watched) {}

    template <std::derived_from<Trackable> U>
        requires std::convertible_to<U*, T*>
    AnyRef(U& watched) : _watched(watched) {}

    /// For an object that is never destroyed before its users.
    static AnyRef Static(T& instance) { return std::shared_ptr<T>(std::shared_ptr<T>(), &instance); }

    /// The object, or null when there is none.
    T* Get() const { return _shared ? _shared.get() : _watched.Get(); }
    /// The shared ownership, which keeps the object alive; null for a watched or static object.
    const std::shared_ptr<T>& Owner() const { return _shared; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return _shared ? _shared.get() : _watched.operator->(); }
    T& operator*() const { return *operator->(); }

private:
    std::shared_ptr<T> _shared;
    Handle<T> _watched;
};

} // namespace Qel::Lumo::Shared
