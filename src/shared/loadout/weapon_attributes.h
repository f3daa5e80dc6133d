#pragma once

#include <cstdint>

#include "meta_model/items/descriptions.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

struct WeaponComponent;

using WeaponKeys = Model::MetaPredefinedAttributes::WeaponKeys;

/// Reads the configured attributes of one weapon at its level and perks. It borrows both of its arguments.
class WeaponAttributes {
public:
    WeaponAttributes(const Model::WeaponDescription& description, const WeaponComponent& weapon)
        : _description(description), _weapon(weapon) {}

    const Model::WeaponDescription& Description() const { return _description; }

    Maybe<Engine::BundleValue> Find(const Engine::BundleKey& key) const;
    /// Throws when the attribute is not set.
    Engine::BundleValue GetRequired(const Engine::BundleKey& key) const;

    // The default stands in for a value that is not set and, with a logged error, for one of the wrong type.
    int GetInt(const Engine::BundleKey& key, int defaultValue) const;
    std::uint32_t GetUInt(const Engine::BundleKey& key, std::uint32_t defaultValue) const;
    float GetFloat(const Engine::BundleKey& key, float defaultValue) const;
    bool GetBool(const Engine::BundleKey& key, bool defaultValue) const;
    float Get(const Model::AttributeValueDefinition<float>& definition) const;

private:
    template <class T>
    T GetFrom(const Model::AttributeValueDefinition<T>& definition) const;

    const Model::WeaponDescription& _description;
    const WeaponComponent& _weapon;
};

} // namespace Qel::Lumo::Shared
