#pragma once

#include <string_view>
#include <variant>

#include "meta_engine/model/bundle.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Shared {

/// Base of the typed records that live in a meta bundle. Copies share the bundle. Over a snapshot it is read-only.
class StrongBundle : public Engine::IBundleValueProvider {
public:
    const Engine::BundleValue* TryGet(const Engine::BundleKey& key) const final;

    Engine::BundleValue GetOrAdd(const Engine::BundleKey& key, const std::function<Engine::BundleValue()>& make);
    void Set(const Engine::BundleKey& key, Engine::BundleValue value) { Writer().Set(key, std::move(value)); }

    /// An absent value removes the key.
    template <class T>
    void Set(const Engine::BundleKey& key, const Maybe<T>& value) {
        if (value) {
            Set(key, *value);
        } else {
            Remove(key);
        }
    }

    void Remove(const Engine::BundleKey& key) { Writer().Remove(key); }
    Engine::BundleSnapshot AsBundleSnapshot() const;

protected:
    /// `className` is for messages and must outlive the record.
    StrongBundle(std::string_view className, std::variant<Engine::Bundle, Engine::BundleSnapshot> bundle)
        : _className(className), _bundle(std::move(bundle)) {}

    Maybe<int> FindInt(const Engine::BundleKey& key) const { return Find(key).Map(&Engine::BundleValue::AsInt); }

private:
    const Engine::Bundle& Writer() const;

    std::string_view _className;
    std::variant<Engine::Bundle, Engine::BundleSnapshot> _bundle;
};

} // namespace Qel::Lumo::Shared
