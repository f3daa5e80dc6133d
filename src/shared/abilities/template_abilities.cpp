/*
 * Builds abilities from a robot's template on the server and completes them on the client. On the
 * server, CreatePart makes the entity, copies what abilities have in common and leaves the rest to
 * the derived class. On the client, one system answers an arriving ability with a request entity,
 * and the other holds on to that request until the client's own entity exists. The request is the
 * sole link between the two, so the entities may appear in either order.
 */
#include "shared/abilities/template_abilities.h"

#include "ecs_world/client_context.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Slots decide, not kinds: a child ability of another kind in the same slot also counts. A
// blueprint without a slot number matches nothing and is therefore built.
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
    // Comes last, so that the derived class finds id, parent and essentials in place and can
    // overwrite them.
    InitAbility(contexts, character, ability, blueprint);
}

InitClientOnlyBehaveAbilitiesSystem::InitClientOnlyBehaveAbilitiesSystem(Contexts& contexts,
                                                                         const Model::LumoGameConfig& gameConfig,
                                                                         IEntityIdentityFactory& idFactory)
    : InitCharacterAbilityBase(contexts, gameConfig, idFactory,
                               [](const ClientEntity& blueprint) { return blueprint.isClientOnlyAbility(); }) {}

ClientScheduleTemplateAbilityInitSystem::ClientScheduleTemplateAbilityInitSystem(
    Contexts& contexts, const TriggerOnEvent<ServerEntity>& trigger, Has has, MakeRequest makeRequest, bool legacyOnly)
    : ReactiveSystem(contexts.server(), trigger), _client(contexts.client()), _has(has), _makeRequest(makeRequest),
      _legacyOnly(legacyOnly) {}

// With `_legacyOnly` set, an ability that carries a kind code is passed over; without it the code
// doesn't matter.
bool ClientScheduleTemplateAbilityInitSystem::Filter(const ServerEntity& mirror) const {
    return mirror.hasAbility() && (mirror.*_has)() && (!_legacyOnly || !mirror.ability().abilityKindCode);
}

void ClientScheduleTemplateAbilityInitSystem::React(EntityBatch<ServerEntity> mirrors) {
    for (const ServerEntity& mirror : mirrors) {
        _makeRequest(_client.CreateEntity(), mirror.entityIdentity().value);
    }
}

ClientTemplateAbilityInitSystem::ClientTemplateAbilityInitSystem(Contexts& contexts,
                                                                 const Matcher<ClientEntity>& requests,
                                                                 AbilityIdOf abilityIdOf)
    : _contexts(contexts), _requests(contexts.client().GetGroup(requests)), _abilityIdOf(abilityIdOf) {}

void ClientTemplateAbilityInitSystem::Execute() {
    for (ClientEntity& request : _requests) {
        const RukEntityId id = _abilityIdOf(request);
        // A request whose ability isn't there yet stays in the group and is tried again on the
        // next call.
        if (ClientEntity* ability = _contexts.client().FindEntity(id)) {
            // Noted before Complete runs, so a request is used up even when Complete gives up
            // early.
            _handled.push_back(request);
            Complete(*ability, _contexts.server().FindEntity(id));
        }
    }
    // Destroyed after the loop, because destroying a request changes the group that the loop goes
    // through.
    for (const Ref<ClientEntity>& request : _handled) {
        request->Destroy();
    }
    _handled.clear();
}

} // namespace Qel::Lumo::Shared
