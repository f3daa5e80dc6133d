#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/maybe.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Shared {

/// A pooled object that can hand itself back to the pool it came from.
class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    virtual void Recycle() = 0;
};

/// An unbounded stack of spare objects.
template <class T>
class ExtendedObjectsPool {
public:
    /// `capacity` is only the initial room.
    explicit ExtendedObjectsPool(int capacity = 1) { _objects.reserve(Ensure::Positive(capacity, "capacity")); }

    std::size_t Count() const { return _objects.size(); }

    /// The object returned last, or a default `T` when there is none.
    T Lease() { return _objects.empty() ? T() : TakeLast(); }

    /// The pool must not be empty.
    T TakeLast() {
        T object = std::move(_objects.back());
        _objects.pop_back();
        return object;
    }

    bool Return(T object) {
        _objects.push_back(std::move(object));
        return true;
    }

private:
    std::vector<T> _objects;
};

/// A bounded pool that drops its objects once all are back and none was returned for a while.
template <class T>
class ObjectsPool {
public:
    ObjectsPool(int capacity, TimeSpan cleanupTimeout, std::function<void(T&)> dispose)
        : _objects(capacity), _dispose(std::move(dispose)), _capacity(capacity), _cleanupTimeout(cleanupTimeout) {}

    bool IsFull() const { return _objects.Count() == _capacity; }

    /// A lease that finds the pool empty still counts: the object made in its place must come back through `Return`.
    Maybe<T> Lease() {
        ++_leased;
        if (_objects.Count() == 0) {
            return {};
        }
        return _objects.TakeLast();
    }

    /// False when the pool is full; the caller then keeps the object, even one passed with `std::move`.
    template <class TObject>
    bool Return(TObject&& object) {
        ++_released;
        if (IsFull()) {
            return false;
        }
        _timeFromLastReturn.Restart();
        return _objects.Return(std::forward<TObject>(object));
    }

    /// True when it dropped the pooled objects.
    bool CleanObsolete() {
        if (_leased != _released || _objects.Count() == 0 || _timeFromLastReturn.Elapsed() < _cleanupTimeout) {
            return false;
        }
        Dispose();
        return true;
    }

    /// Drops the pooled objects, the last returned first. The pool stays usable.
    void Dispose() {
        while (_objects.Count() > 0) {
            T object = _objects.TakeLast();
            _dispose(object);
        }
    }

private:
    ExtendedObjectsPool<T> _objects;
    std::function<void(T&)> _dispose;
    std::size_t _capacity;
    Stopwatch _timeFromLastReturn;
    TimeSpan _cleanupTimeout;
    std::uint32_t _leased = 0;
    std::uint32_t _released = 0;
};

/// One pool of `T` for each thread, which never cleans up.
template <class T>
struct CurrentThreadObjectsPool {
    static constexpr int ObjectPoolCapacity = 32;

    static ObjectsPool<T>& Get() {
        thread_local ObjectsPool<T> pool(ObjectPoolCapacity, TimeSpan::MaxValue(), [](T&) {});
        return pool;
    }
};

namespace Pools {

/// An unbounded pool that makes missing items and resets those that come back.
template <class TItem>
class ObjectsPool {
public:
    ObjectsPool(std::function<TItem()> create, std::function<void(TItem&)> reset)
        : _create(std::move(create)), _reset(std::move(reset)) {}

    TItem Get() { return _items.Count() == 0 ? _create() : _items.TakeLast(); }

    void Return(TItem item) {
        _reset(item);
        _items.Return(std::move(item));
    }

private:
    ExtendedObjectsPool<TItem> _items;
    std::function<TItem()> _create;
    std::function<void(TItem&)> _reset;
};

} // namespace Pools

} // namespace Qel::Lumo::Shared
