#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/bundle.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// The configured numbers of a robot's passive abilities, at its level and perks. Its faction's hold over its own.
class PassiveAttributes {
public:
    PassiveAttributes(const Model::LumoGameConfig& gameConfig, const ServerEntity& character)
        : _gameConfig(gameConfig), _character(character) {}

    /// These leave the template's value in `field` when the attribute is not configured.
    void Read(const Engine::BundleKey& attribute, float& field) const;
    void Read(const Engine::BundleKey& attribute, std::uint32_t& field) const;

private:
    Maybe<Engine::BundleValue> Find(const Engine::BundleKey& attribute) const;

    const Model::LumoGameConfig& _gameConfig;
    const ServerEntity& _character;
};

} // namespace Qel::Lumo::Shared
