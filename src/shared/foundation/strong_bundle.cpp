/*
 * Gives typed records access to a bundle held either live or as a snapshot. Reads work on both,
 * while changes go through Writer, which throws for a snapshot.
 */
#include "shared/foundation/strong_bundle.h"

#include "meta_engine/commons/errors.h"

namespace Qel::Lumo::Shared {

const Engine::BundleValue* StrongBundle::TryGet(const Engine::BundleKey& key) const {
    return std::visit([&key](const auto& bundle) { return bundle.TryGet(key); }, _bundle);
}

Engine::BundleValue StrongBundle::GetOrAdd(const Engine::BundleKey& key,
                                           const std::function<Engine::BundleValue()>& make) {
    // Over a snapshot a present key is still returned, but a missing one runs `make` and then
    // throws in Set.
    if (!Contains(key)) {
        Set(key, make());
    }
    return Get(key);
}

Engine::BundleSnapshot StrongBundle::AsBundleSnapshot() const {
    const auto* snapshot = std::get_if<Engine::BundleSnapshot>(&_bundle);
    return snapshot ? *snapshot : Writer().CreateSnapshot();
}

const Engine::Bundle& StrongBundle::Writer() const {
    if (const auto* bundle = std::get_if<Engine::Bundle>(&_bundle)) {
        return *bundle;
    }
    throw Engine::MetaEngineException(Format("{0} is readonly", _className));
}

} // namespace Qel::Lumo::Shared
