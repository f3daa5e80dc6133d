#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "client/core/errors/context_exception.h"

namespace Qel::Lumo::Client {

/// The handle of a pooled item. Disposing it is the only way back into the pool; a second time does nothing.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    void Dispose() {
        PreDispose();
        OnDispose.Raise(*this);
    }

    /// Called each time the item is handed out.
    virtual void Use() {}

    Signal<IPoolable&> OnDispose;

protected:
    virtual void PreDispose() {}
};

/// Base of a plain record that is its own handle.
using GenericPoolable = IPoolable;

/// How a pool starts, and whether it keeps what comes back.
struct PoolSettings {
    virtual ~PoolSettings() = default;

    int PreloadCount = 0;
    bool Pooling = true;
};

/// The part of a pool that does not depend on its items.
class IPool {
public:
    virtual ~IPool() = default;

    virtual int FreeItemsCount() const = 0;
    virtual int TotalCreatedItemsCount() const = 0;
    bool NoneAreUsed() const { return TotalCreatedItemsCount() == FreeItemsCount(); }
    virtual const PoolSettings& Settings() const = 0;
    /// Null stands for the default settings.
    virtual void Init(std::shared_ptr<const PoolSettings> settings) = 0;
};

using PoolException = ContextException<const IPool*>;
using PoolableException = ContextException<const IPoolable*>;

/// An unbounded pool that hands out the item returned last. `TItem` is what an item is held by: a `shared_ptr` or a
/// `Ref`.
template <class TItem>
class AbstractPool : public IPool {
public:
    int FreeItemsCount() const override { return static_cast<int>(_freeItems.size()); }
    int TotalCreatedItemsCount() const override { return _totalCreatedItemsCount; }
    const PoolSettings& Settings() const override { return *_settings; }

    /// Null when the settings are of another type.
    template <class TSettings>
    const TSettings* GetSettings() const {
        return dynamic_cast<const TSettings*>(_settings.get());
    }

    void Init(std::shared_ptr<const PoolSettings> settings) override {
        _settings = settings ? std::move(settings) : std::make_shared<const PoolSettings>();
        for (int made = 0; made < _settings->PreloadCount; ++made) {
            Extend();
        }
    }

    /// Adds one free item.
    void Extend() {
        const Pooled pooled = CreateItem();
        FistInitLogic(*pooled.poolable);
        _freeItems.push_back(pooled);
    }

    TItem GetItem() {
        // Scene objects can be destroyed behind the pool's back.
        std::erase_if(_freeItems, [](const Pooled& pooled) { return !pooled.item; });
        const Pooled pooled = _freeItems.empty() ? CreateItem() : TakeLast();
        _usedItems.push_back({pooled, pooled.poolable->OnDispose.Subscribe({this, &AbstractPool::HandleDispose})});
        pooled.poolable->Use();
        return pooled.item;
    }

protected:
    struct Pooled {
        TItem item;
        IPoolable* poolable;
    };

    virtual Pooled CustomCreateItem() = 0;
    /// For a preloaded item only.
    virtual void FistInitLogic(IPoolable&) {}
    virtual void DisposeLogic(IPoolable&) {}

private:
    struct Used {
        Pooled pooled;
        Subscription onDispose;
    };

    Pooled CreateItem() {
        Pooled pooled = CustomCreateItem();
        ++_totalCreatedItemsCount;
        return pooled;
    }

    Pooled TakeLast() {
        Pooled pooled = std::move(_freeItems.back());
        _freeItems.pop_back();
        return pooled;
    }

    void HandleDispose(IPoolable& poolable) {
        std::erase_if(_usedItems, [](const Used& used) { return !used.pooled.item; });
        const auto used =
            std::ranges::find_if(_usedItems, [&](const Used& one) { return one.pooled.poolable == &poolable; });
        if (used == _usedItems.end()) {
            return;
        }
        const Pooled pooled = used->pooled;
        _usedItems.erase(used);
        if (_settings->Pooling) {
            _freeItems.push_back(pooled);
        }
        DisposeLogic(poolable);
    }

    std::vector<Pooled> _freeItems;
    std::vector<Used> _usedItems;
    std::shared_ptr<const PoolSettings> _settings = std::make_shared<const PoolSettings>();
    int _totalCreatedItemsCount = 0;
};

/// A pool of records derived from `GenericPoolable`.
template <class T>
class GenericPool final : public AbstractPool<std::shared_ptr<T>> {
    auto CustomCreateItem() -> typename GenericPool::Pooled override {
        const auto item = std::make_shared<T>();
        return {item, item.get()};
    }
};

} // namespace Qel::Lumo::Client
