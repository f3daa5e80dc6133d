#pragma once

#include <utility>

#include "meta_engine/model/bundle.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// One key of a bundle as a typed value. Over a snapshot it is read-only, and converts its value only once.
template <class TValue>
class MetaField {
public:
    using Converter = TValue (BundleValue::*)() const;

    MetaField(BundleKey key, const Bundle& bundle, Converter fromBundleValue)
        : _key(std::move(key)), _write(bundle), _fromBundleValue(fromBundleValue) {}
    MetaField(BundleKey key, BundleSnapshot bundle, Converter fromBundleValue)
        : _key(std::move(key)), _read(std::move(bundle)), _fromBundleValue(fromBundleValue) {}

    TValue Get() {
        if (_write) {
            return (_write->Get(_key).*_fromBundleValue)();
        }
        if (!_cachedValue) {
            _cachedValue = (_read.Get(_key).*_fromBundleValue)();
        }
        return *_cachedValue;
    }

    void Set(TValue value) const {
        if (!_write) {
            throw MetaEngineException("MetaField is readonly");
        }
        _write->Set(_key, std::move(value));
    }

private:
    BundleKey _key;
    BundleSnapshot _read;
    Maybe<Bundle> _write;
    Converter _fromBundleValue;
    Maybe<TValue> _cachedValue;
};

/// `bundle` is a `Bundle` or a `BundleSnapshot`.
namespace MetaFields {

MetaField<int> Int(const BundleKey& key, const auto& bundle) {
    return {key, bundle, &BundleValue::AsInt};
}

MetaField<Engine::BlueprintId> BlueprintId(const BundleKey& key, const auto& bundle) {
    return {key, bundle, &BundleValue::AsBlueprintId};
}

} // namespace MetaFields

} // namespace Qel::Lumo::Meta::Model
