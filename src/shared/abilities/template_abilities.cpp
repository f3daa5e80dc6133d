#include "shared/abilities/template_abilities.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/players/player_components.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/entity_utils.h"

namespace Qel::Lumo::Shared {
namespace {

bool IsHaveAbilityFromGameConfig(const ServerContext& server, const ServerEntity& character,
                                 const ClientEntity& blueprint) {
    return blueprint.hasCharacterSlotNumber() &&
           std::ranges::any_of(server.GetEntitiesWithParent(character.entityIdentity().value),
                               [&](const ServerEntity& child) {
                                   return child.hasAbility() && child.hasCharacterSlotNumber() &&
                                          child.characterSlotNumber().value == blueprint.characterSlotNumber().value;
                               });
}

} // namespace

void InitCharacterAbilityBase::CreatePart(Contexts& contexts, ServerEntity& character, const ClientEntity& blueprint) {
    if (IsHaveAbilityFromGameConfig(contexts.server(), character, blueprint)) {
        return;
    }
    ServerEntity& ability =
        ContextCompanion::CreateWithParent(contexts.server(), _idFactory, character, {.team = true, .ai = true});
    AbilityUtils::CopyAbilityEssentialsTo(blueprint, ability);
    InitAbility(contexts, character, ability, blueprint);
}

InitClientOnlyBehaveAbilitiesSystem::InitClientOnlyBehaveAbilitiesSystem(Contexts& contexts,
                                                                         const Model::LumoGameConfig& gameConfig,
                                                                         IEntityIdentityFactory& idFactory)
    : InitCharacterAbilityBase(contexts, gameConfig, idFactory,
                               [](const ClientEntity& blueprint) { return blueprint.isClientOnlyAbility(); }) {}

} // namespace Qel::Lumo::Shared
