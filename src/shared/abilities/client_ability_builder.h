#pragma once

#include <span>

#include "ecs_world/fwd.h"
#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Shared {

class IAbilitiesRegistry;
class IAbilityFactory;

/// Makes the client's entities of a robot's abilities, once the robot has its view.
class ClientAbilityBuilder {
public:
    ClientAbilityBuilder(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                         const IAbilitiesRegistry& registry)
        : _contexts(contexts), _gameConfig(gameConfig), _registry(registry) {}

    /// Also gives the robot its `CharacterAbilityIndex`. Throws when the template lacks the slot of an ability.
    void Build(ClientEntity& character, std::span<const CharacterAbilitySlot> slots) const;

private:
    void CreateAbilityOnClient(ClientEntity& character, ServerEntity& mirror, const CharacterAbilitySlot& slot) const;
    void BuildWithFactory(ClientEntity& character, ServerEntity& mirror, ClientEntity& ability,
                          const CharacterAbilitySlot& slot, const IAbilityFactory& factory) const;
    void BuildFromTemplate(ClientEntity& character, ClientEntity& ability, const CharacterAbilitySlot& slot) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    const IAbilitiesRegistry& _registry;
};

} // namespace Qel::Lumo::Shared
