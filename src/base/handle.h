#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/hash.h"

namespace Qel::inline Base {

/// Base of anything that a `Handle` can watch. An object and its handles belong to one thread.
class Trackable {
public:
    /// One generation of one object. It counts references to the object's record of its current generation.
    class Ticket {
    public:
        Ticket() = default;
        explicit Ticket(const Trackable& object);
        Ticket(const Ticket& other) : _record(other._record), _generation(other._generation) {
            if (_record) {
                ++_record->references;
            }
        }
        Ticket(Ticket&& other) noexcept
            : _record(std::exchange(other._record, nullptr)), _generation(other._generation) {}
        Ticket& operator=(Ticket other) noexcept {
            std::swap(_record, other._record);
            _generation = other._generation;
            return *this;
        }
        ~Ticket() {
            if (_record) {
                Release();
            }
        }

        bool IsCurrent() const { return _record && _record->generation == _generation; }
        std::size_t GetHashCode() const { return HashOf(_record, _generation); }
        bool operator==(const Ticket&) const = default;

    private:
        friend Trackable;

        struct Record {
            std::uint32_t generation = 0;
            std::uint32_t references = 1;
        };

        void Release();

        Record* _record = nullptr;
        std::uint32_t _generation = 0;
    };

    /// Kills every handle made so far. A pool calls this when it takes the object back.
    void InvalidateHandles() {
        if (_self._record) {
            _self._generation = ++_self._record->generation;
        }
    }

protected:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    ~Trackable() { InvalidateHandles(); }

private:
    mutable Ticket _self;
};

[[noreturn]] void ThrowDeadHandle();

/// A reference that knows when its object has been destroyed or reused. Going through a dead one throws.
/// `T` may be incomplete wherever the handle is only stored, copied or tested.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    /// `T` itself may be an interface that is not `Trackable`, as long as the object behind it is.
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* object)
        : _object(object), _ticket(object ? Trackable::Ticket(TrackableOf(*object)) : Trackable::Ticket()) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U& object) : Handle(&object) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Handle(const Handle<U>& other) : _object(other.Get()), _ticket(other._ticket) {}

    bool IsAlive() const { return _ticket.IsCurrent(); }
    explicit operator bool() const { return IsAlive(); }

    /// The object, or null when it is gone.
    T* Get() const { return IsAlive() ? _object : nullptr; }

    T* operator->() const {
        if (!IsAlive()) {
            ThrowDeadHandle();
        }
        return _object;
    }
    T& operator*() const { return *operator->(); }

    /// Identity: it does not change when the object dies, so handles can be keys.
    bool operator==(const Handle& other) const { return _ticket == other._ticket; }
    std::size_t GetHashCode() const { return _ticket.GetHashCode(); }

    bool operator==(const T* object) const { return Get() == object; }

private:
    template <class>
    friend class Handle;

    template <class U>
    static const Trackable& TrackableOf(const U& object) {
        return dynamic_cast<const Trackable&>(object);
    }

    T* _object = nullptr;
    Trackable::Ticket _ticket;
};

} // namespace Qel::inline Base
