/*
 * Keeps pools of different item types in one map and gives them back with their type restored.
 * PoolManager stores each as IPool under a string id, and a typed lookup checks the item type at
 * run time. UniversalPool sits on top: it finds a pool by the C++ type of the record, and creates
 * it in the manager on first use.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "base/ordered_map.h"
#include "client/core/pools/pool.h"

namespace Qel::Lumo::Client {

class PoolManager;

using PoolManagerException = ContextException<const PoolManager*>;

/// Owns pools by id. They are never removed.
class PoolManager {
public:
    template <class TPool>
    TPool& CreatePool(const std::string& id, std::shared_ptr<const PoolSettings> settings = {}) {
        using Item = decltype(std::declval<TPool>().GetItem());
        return static_cast<TPool&>(Register(id, std::make_unique<TPool>(), std::move(settings), typeid(Item)));
    }

    bool ExistPool(const std::string& id) const { return _pools.contains(id); }
    IPool& GetPool(const std::string& id) const;

    template <class TItem>
    AbstractPool<TItem>& GetPool(const std::string& id) const {
        // TItem is the holder, not the record: a GenericPool<Foo> is found only as
        // std::shared_ptr<Foo>.
        auto* typed = dynamic_cast<AbstractPool<TItem>*>(&GetPool(id));
        if (!typed) {
            ThrowWrongType(id, typeid(AbstractPool<TItem>));
        }
        return *typed;
    }

    template <class TItem>
    TItem GetItemFromPool(const std::string& id) const {
        return GetPool<TItem>(id).GetItem();
    }

private:
    IPool& Register(const std::string& id, std::unique_ptr<IPool> pool, std::shared_ptr<const PoolSettings> settings,
                    const std::type_info& item);
    [[noreturn]] void ThrowWrongType(const std::string& id, const std::type_info& wanted) const;

    // Each pool has its own allocation, so references handed out stay valid while the map grows.
    OrderedMap<std::string, std::unique_ptr<IPool>> _pools;
};

/// Hands out records of any type, from one generic pool a type.
class UniversalPool {
public:
    UniversalPool(PoolManager& manager, std::shared_ptr<const PoolSettings> settings)
        : _manager(manager), _settings(std::move(settings)) {}

    template <class T>
    std::shared_ptr<T> GetItem() {
        // A new type inserts a null slot. If creation throws, the slot stays null and the next
        // request tries again.
        IPool*& pool = _componentsPools[typeid(T)];
        if (!pool) {
            pool = &_manager.CreatePool<GenericPool<T>>(NewPoolId(), _settings);
        }
        return static_cast<GenericPool<T>*>(pool)->GetItem();
    }

private:
    std::string NewPoolId() const;

    PoolManager& _manager;
    std::shared_ptr<const PoolSettings> _settings;
    // Borrowed from the manager, which must outlive this object.
    std::map<std::type_index, IPool*> _componentsPools;
};

/// Stands in for a universal pool where nothing should be pooled.
struct SimpleUniversalPool {
    template <class T>
    std::shared_ptr<T> GetItem() {
        return std::make_shared<T>();
    }
};

} // namespace Qel::Lumo::Client
