#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/exceptions.h"

namespace Qel::Platform {

class DiContainer;

QEL_EXCEPTION_KIND(InjectionException, InvalidOperationException);

/// An object that takes its dependencies after construction, usually with `container.Fill(_a, _b)`.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(DiContainer& container) = 0;
};

/// Services by type and optional id. A lookup that fails here goes on in the parent, which must outlive its child.
/// The container keeps what it has made or been given, and lets go of it in the reverse order. Main thread only.
class DiContainer {
    struct Provider;

public:
    template <class T>
    class Binding;

    explicit DiContainer(DiContainer* parent = nullptr) : _parent(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    ~DiContainer();

    // Each of these binds `T`; `As` adds its interfaces. Binding a type and id twice in one container throws.

    template <class T>
    Binding<T> BindInstance(std::shared_ptr<T> instance, std::string id = {}) {
        return {*this, Adopt(std::move(instance)), std::move(id)};
    }

    /// For an object that its owner keeps alive for as long as the binding.
    template <class T>
    Binding<T> BindReference(T& instance, std::string id = {}) {
        return BindInstance(std::shared_ptr<T>(std::shared_ptr<void>(), &instance), std::move(id));
    }

    /// One object, made by this container when it is first asked for.
    template <class T>
    Binding<T> BindSingle(std::function<std::shared_ptr<T>(DiContainer&)> factory, std::string id = {}) {
        return {*this, NewProvider(std::move(factory), true), std::move(id)};
    }

    /// A new object for every request, made by the container that was asked.
    template <class T>
    Binding<T> BindPerUse(std::function<std::shared_ptr<T>(DiContainer&)> factory, std::string id = {}) {
        return {*this, NewProvider(std::move(factory), false), std::move(id)};
    }

    /// The same two for an object that `Make<T, Needs...>` can build.
    template <class T, class... Needs>
    Binding<T> BindSingle() {
        return BindSingle<T>([](DiContainer& container) { return container.Make<T, Needs...>(); });
    }

    template <class T, class... Needs>
    Binding<T> BindPerUse() {
        return BindPerUse<T>([](DiContainer& container) { return container.Make<T, Needs...>(); });
    }

    template <class T>
    void Unbind(const std::string& id = {}) {
        _entries.erase({typeid(T), id});
    }

    template <class T>
    bool Has(const std::string& id = {}) const {
        return Find({typeid(T), id}) != nullptr;
    }

    /// A shared service. Throws if it is not bound, or bound per use.
    template <class T>
    T& Resolve(const std::string& id = {}) {
        return *static_cast<T*>(Obtain({typeid(T), id}, false).get());
    }

    template <class T>
    T* TryResolve(const std::string& id = {}) {
        return Has<T>(id) ? &Resolve<T>(id) : nullptr;
    }

    /// Any binding, with a share in its ownership.
    template <class T>
    std::shared_ptr<T> ResolveShared(const std::string& id = {}) {
        return std::static_pointer_cast<T>(Obtain({typeid(T), id}, true));
    }

    /// Sets each `T*` to the shared service, and each `shared_ptr<T>` to what any binding gives.
    template <class... Members>
    void Fill(Members&... members) {
        (FillOne(members), ...);
    }

    /// Constructs a `T` from references to the services `Needs`, followed by `arguments`; then injects it if it asks.
    template <class T, class... Needs, class... Arguments>
    std::shared_ptr<T> Make(Arguments&&... arguments) {
        auto made = std::make_shared<T>(Resolve<Needs>()..., std::forward<Arguments>(arguments)...);
        if constexpr (std::is_base_of_v<IInjectable, T>) {
            static_cast<IInjectable&>(*made).Inject(*this);
        }
        return made;
    }

    /// The objects that this container's own bindings `Join` to the group `T`, in the order of binding.
    /// Start-up and disposal hooks are such groups.
    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> members;
        for (void* member : ObtainGroup(typeid(T))) {
            members.push_back(static_cast<T*>(member));
        }
        return members;
    }

    /// Those of them that have been made already; none is made for asking.
    template <class T>
    std::vector<T*> ResolveAllMade() {
        std::vector<T*> members;
        for (void* member : MadeOfGroup(typeid(T))) {
            members.push_back(static_cast<T*>(member));
        }
        return members;
    }

private:
    using Factory = std::function<std::shared_ptr<void>(DiContainer&)>;

    struct Key {
        const std::type_info& type;
        std::string id;

        bool operator<(const Key& other) const { return type == other.type ? id < other.id : type.before(other.type); }
        [[noreturn]] void Fail(std::string_view problem) const;
    };

    /// One contract of a provider, with the way from the provided object to it.
    struct Entry {
        Provider* provider;
        void* (*convert)(void*);
    };

    struct Provider {
        DiContainer* owner;
        Factory factory;
        bool isShared;
        std::shared_ptr<void> instance = {};
        bool isBeingMade = false;
    };

    template <class T>
    void FillOne(T*& member) {
        member = &Resolve<T>();
    }

    template <class T>
    void FillOne(std::shared_ptr<T>& member) {
        member = ResolveShared<T>();
    }

    Provider& NewProvider(Factory factory, bool isShared);
    Provider& Adopt(std::shared_ptr<void> instance);
    void AddEntry(Key key, Entry entry);
    const Entry* Find(const Key& key) const;
    std::shared_ptr<void> Obtain(const Key& key, bool allowPerUse);
    std::shared_ptr<void> Provide(const Key& key, Entry entry, bool allowPerUse);
    std::vector<void*> ObtainGroup(const std::type_info& group);
    std::vector<void*> MadeOfGroup(const std::type_info& group) const;

    DiContainer* _parent;
    std::vector<std::unique_ptr<Provider>> _providers;
    std::vector<Provider*> _creationOrder;
    std::map<Key, Entry> _entries;
    std::vector<std::pair<std::type_index, Entry>> _groupMembers;
};

/// A binding that has just been made, to which more contracts can be added.
template <class T>
class DiContainer::Binding {
public:
    Binding(DiContainer& container, Provider& provider, std::string id)
        : _container(container), _provider(provider), _id(std::move(id)) {
        As<T>();
    }

    template <class... Interfaces>
    Binding& As() {
        (_container.AddEntry({typeid(Interfaces), _id}, EntryFor<Interfaces>()), ...);
        return *this;
    }

    template <class... Groups>
    Binding& Join() {
        (_container._groupMembers.emplace_back(typeid(Groups), EntryFor<Groups>()), ...);
        return *this;
    }

    /// The bound object, made now if it does not exist yet.
    T& Get() { return _container.Resolve<T>(_id); }

private:
    template <class Contract>
    Entry EntryFor() const {
        return {&_provider, [](void* object) -> void* { return static_cast<Contract*>(static_cast<T*>(object)); }};
    }

    DiContainer& _container;
    Provider& _provider;
    std::string _id;
};

} // namespace Qel::Platform
