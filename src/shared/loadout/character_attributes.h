#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct CharacterDescription;
struct LumoGameConfig;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Shared {

/// A robot's configured attributes at its level and perks, for a view part that is being prepared.
class CharacterAttributes {
public:
    /// None for an entity that is no robot and, with a warning, for a robot that the configuration lacks.
    static Maybe<CharacterAttributes> Find(const Model::LumoGameConfig& config, const Engine::BlueprintId& characterId,
                                           const ClientEntity& entity);

    /// Leaves the template's value in `field` when the attribute is not configured.
    void Read(const Engine::BundleKey& attribute, float& field) const;

private:
    CharacterAttributes(const Model::CharacterDescription& description, const ClientEntity& entity)
        : _description(&description), _entity(&entity) {}

    const Model::CharacterDescription* _description;
    const ClientEntity* _entity;
};

} // namespace Qel::Lumo::Shared
