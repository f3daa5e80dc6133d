#include "platform/services/di_container.h"

#include "base/format.h"
#include "platform/scene/ref.h"

namespace Qel::Platform {

void DiContainer::Key::Fail(std::string_view problem) const {
    throw InjectionException(Format("{0}{1} {2}", ReadableName(type), id.empty() ? "" : " '" + id + "'", problem));
}

DiContainer::~DiContainer() {
    // A service was made after the ones it needs, so it goes before them.
    while (!_creationOrder.empty()) {
        const std::shared_ptr<void> last = std::move(_creationOrder.back()->instance);
        _creationOrder.pop_back();
    }
}

DiContainer::Provider& DiContainer::NewProvider(Factory factory, bool isShared) {
    return *_providers.emplace_back(std::make_unique<Provider>(Provider{this, std::move(factory), isShared}));
}

DiContainer::Provider& DiContainer::Adopt(std::shared_ptr<void> instance) {
    if (!instance) {
        throw ArgumentNullException("Cannot bind a null instance");
    }
    Provider& provider = NewProvider({}, true);
    provider.instance = std::move(instance);
    _creationOrder.push_back(&provider);
    return provider;
}

void DiContainer::AddEntry(Key key, Entry entry) {
    if (!_entries.try_emplace(key, entry).second) {
        key.Fail("is already bound");
    }
}

const DiContainer::Entry* DiContainer::Find(const Key& key) const {
    if (const auto found = _entries.find(key); found != _entries.end()) {
        return &found->second;
    }
    return _parent != nullptr ? _parent->Find(key) : nullptr;
}

std::shared_ptr<void> DiContainer::Obtain(const Key& key, bool allowPerUse) {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        key.Fail("is not bound");
    }
    return Provide(key, *entry, allowPerUse);
}

std::shared_ptr<void> DiContainer::Provide(const Key& key, Entry entry, bool allowPerUse) {
    Provider& provider = *entry.provider;
    if (!provider.isShared && !allowPerUse) {
        key.Fail("is made per use: take it as a shared_ptr");
    }
    std::shared_ptr<void> object = provider.instance;
    if (!object) {
        if (std::exchange(provider.isBeingMade, true)) {
            key.Fail("depends on itself");
        }
        try {
            object = provider.factory(provider.isShared ? *provider.owner : *this);
        } catch (...) {
            provider.isBeingMade = false;
            throw;
        }
        provider.isBeingMade = false;
        if (!object) {
            key.Fail("has a factory that made nothing");
        }
        if (provider.isShared) {
            provider.instance = object;
            provider.owner->_creationOrder.push_back(&provider);
        }
    }
    return {object, entry.convert(object.get())};
}

std::vector<void*> DiContainer::ObtainGroup(const std::type_info& group) {
    std::vector<void*> members;
    for (const auto& [type, entry] : std::vector(_groupMembers)) {
        if (type == group) {
            members.push_back(Provide({group, {}}, entry, false).get());
        }
    }
    return members;
}

std::vector<void*> DiContainer::MadeOfGroup(const std::type_info& group) const {
    std::vector<void*> members;
    for (const auto& [type, entry] : _groupMembers) {
        if (type == group && entry.provider->instance) {
            members.push_back(entry.convert(entry.provider->instance.get()));
        }
    }
    return members;
}

} // namespace Qel::Platform
