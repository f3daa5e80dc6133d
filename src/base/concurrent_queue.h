#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace Qel::inline Base {

/// Carries items from one thread to another, in order. The lock is only ever held for one push or one swap.
template <class T>
class ConcurrentQueue {
public:
    void Push(T item) {
        const std::scoped_lock lock(_mutex);
        _items.push_back(std::move(item));
    }

    std::vector<T> TakeAll() {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_items, {});
    }

private:
    std::mutex _mutex;
    std::vector<T> _items;
};

} // namespace Qel::inline Base
