/*
 * Decides on the server when abilities start and stop. A client's numbered request is judged once,
 * by veto, cooldown and parameters, and Confirm then activates the ability or switches a toggle
 * off. Endings that come from timers, from ability systems or from a client's stop go through a
 * pending request component instead, which a separate system carries out when the cooldown allows.
 * Both paths meet in Deactivate, which clears the active flag and leaves a mark for the current
 * frame, so the cleanup system has to run after whatever reads those marks.
 */
#include "shared/abilities/server_activation.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/log.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/replication_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/ai_companion.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Activation.ServerConfirmActivationSystem");

std::string Describe(ServerContext& server, const ServerEntity& ability) {
    return Format("game_id={0},ability_id={1},ability_owner_id={2},ability_parent_entity_id={3}", server.game().id,
                  ability.entityIdentity().value, ability.ownerId().Value, ability.parent().Value);
}

/// The one component that a client may send along with a request for this ability, if there is one.
const ComponentType* ParametersTypeOf(const AbilityComponent& ability) {
    using Kind = Model::AbilityKind;
    const Maybe<Kind> kind = AbilityKindOpt(ability);
    if (kind == Kind::WeaponLike) {
        return &ComponentType::Of<WeaponLikeActivationParametersComponent>();
    }
    // An ability qualifies by its kind or by its id, so a drop item whose kind says nothing still
    // finds its parameters here.
    if (kind == Kind::Turret || ability.abilityId == Abilities::DropItemTurret) {
        return &ComponentType::Of<DropItemTurretAbilityActivationParametersComponent>();
    }
    if (kind == Kind::WallShield || ability.abilityId == Abilities::DropItemWallShield) {
        return &ComponentType::Of<DropItemWallShieldAbilityActivationParametersComponent>();
    }
    if (kind == Kind::HealingStation || ability.abilityId == Abilities::DropItemHealingStation) {
        return &ComponentType::Of<DropItemHealingStationAbilityActivationParametersComponent>();
    }
    return nullptr;
}

} // namespace

// The first reason wins: while a request is pending, a later one is turned down and does not
// overwrite it.
bool ActivationUtils::RequestInternalDeactivation(ServerEntity& entity, DeactivationReason reason) {
    if (!entity.isActive() || entity.hasDeactivationInternalRequest()) {
        return false;
    }
    entity.AddDeactivationInternalRequest({reason});
    return true;
}

void ActivationUtils::RequestDeactivationByClient(Contexts& contexts, ServerEntity& ability, const PlayerId& sender,
                                                  std::uint32_t activationNumber) {
    // With an activation number of 5, a stop that names 4 was meant for an earlier run and is
    // dropped, while one that names 5 goes on to the check of who controls the robot.
    if (!ability.hasActivation() || activationNumber < ability.activation().activationNumber) {
        return;
    }
    if (const ServerEntity* character = contexts.server().FindEntity(ability.parent().Value);
        character != nullptr && AiCompanion::ControlledBy(*character, contexts, sender)) {
        RequestInternalDeactivation(ability, DeactivationReason::Interrupted);
    }
}

bool ActivationUtils::Deactivate(ServerEntity& entity, DeactivationReason reason) {
    if (!entity.isActive()) {
        return false;
    }
    entity.isActive(false);
    entity.ReplaceDeactivatedInThisFrame({reason});
    entity.ReplaceLastDeactivationReason({reason});
    // A timer or request left over from this run could otherwise cut the next activation short.
    EntityUtils::SafeRemoveComponent<AutoDeactivateComponent>(entity);
    EntityUtils::SafeRemoveComponent<DeactivationInternalRequestComponent>(entity);
    return true;
}

void ActivatedEventCompanion::RaiseActivated(Contexts& contexts, RukEntityId entityId) {
    CreateEvent(contexts, ActivatedEvent{entityId});
}

ServerInternalDeactivationRequestsSystem::ServerInternalDeactivationRequestsSystem(Contexts& contexts)
    : _server(contexts.server()), _requests(_server.GetGroup(ServerMatcher::DeactivationInternalRequest)) {}

void ServerInternalDeactivationRequestsSystem::Execute() {
    for (ServerEntity& ability : _requests) {
        // The ability has stopped in some other way, so the request has nothing left to end and
        // must not linger until the next activation.
        if (!ability.isActive()) {
            ability.RemoveDeactivationInternalRequest();
            continue;
        }
        // An ability with this flag ends without looking at its cooldown or restarting it. For the
        // others a running cooldown postpones the end: the request stays on the ability and is
        // tried again at the next Execute.
        if (!ability.isDisableResetCooldownOnDeactivation()) {
            if (Cooldown::IsRestrictedWithCooldown(ability)) {
                continue;
            }
            Cooldown::PutOnCooldown(ability);
        }
        // The reason is passed by value, so it outlives the request component that Deactivate
        // removes.
        ActivationUtils::Deactivate(ability, ability.deactivationInternalRequest().reason);
        if (Log.IsDebugEnabled()) {
            Log.Debug("Deactivate ability via internal request ({0})", Describe(_server, ability));
        }
    }
}

ServerConfirmActivationSystem::ServerConfirmActivationSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _requests(contexts.server().GetGroup(ServerMatcher::ActivationRequest)),
      _changedBrains(contexts.server(),
                     ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::AiBrain).AddedOrRemoved()),
      _time(time) {}

// Changes of control are handled before requests. If the last number from the previous client was
// 7, request 1 from the new one would otherwise count as old and be skipped. Characters without an
// identity are filtered out because their children are looked up by it.
void ServerConfirmActivationSystem::Execute() {
    _changedBrains.Drain([](const ServerEntity& character) { return character.hasEntityIdentity(); },
                         [this](EntityBatch<ServerEntity> characters) {
                             for (const ServerEntity& character : characters) {
                                 ForgetRequestsOf(character);
                             }
                         });

    for (ServerEntity& ability : _requests) {
        // A client uploads its request again and again until it has seen the outcome.
        const std::uint32_t number = ability.activationRequest().requestNumber;
        if (ability.hasActivationRequestsHistory() && ability.activationRequestsHistory().lastRequestNumber >= number) {
            continue;
        }
        // Recorded before the verdict, so a refused request is not judged again when its upload
        // repeats. With 3 recorded, requests 2 and 3 are skipped and 4 is the next to be judged.
        ability.ReplaceActivationRequestsHistory({number});
        // Parameters are taken only after the checks have passed, so a vetoed request cannot
        // overwrite those already on the ability.
        if (IsAllowed(ability) && TakeParameters(ability)) {
            Confirm(ability);
        }
    }
}

void ServerConfirmActivationSystem::ForgetRequestsOf(const ServerEntity& character) const {
    for (ServerEntity& child : _contexts.server().GetEntitiesWithParent(character.entityIdentity().value)) {
        EntityUtils::SafeRemoveComponent<ActivationRequestComponent>(child);
        EntityUtils::SafeRemoveComponent<ActivationRequestsHistoryComponent>(child);
    }
}

// Applies to both directions of a toggle: switching it off is refused during a cooldown just as
// switching it on is.
bool ServerConfirmActivationSystem::IsAllowed(const ServerEntity& ability) const {
    const bool isVetoed =
        ability.hasActivationRestriction() && ability.activationRestriction().logic->IsRestricted(_contexts, ability);
    return !isVetoed && !Cooldown::IsRestrictedWithCooldown(ability);
}

bool ServerConfirmActivationSystem::TakeParameters(ServerEntity& ability) const {
    const std::uint32_t index = ability.activationRequest().activationParameters;
    // Zero means that the request brings no parameters. It is accepted, and parameters already on
    // the ability stay as they are.
    if (index == 0) {
        return true;
    }
    const ComponentType* type = ability.hasAbility() ? ParametersTypeOf(ability.ability()) : nullptr;
    // The number from the client is only compared with the one type that this ability takes. The
    // lookups below use the type's own index, so a client cannot choose which component gets
    // copied.
    if (type == nullptr || std::cmp_not_equal(index, type->ClientIndex())) {
        return false;
    }
    // The uploaded values sit in the client context, on the entity that shares the ability's
    // replication id.
    const ClientEntity* uploaded = _contexts.client().GetEntityWithReplicationId(ability.replicationId().Value);
    if (uploaded == nullptr || !uploaded->HasComponent(type->ClientIndex())) {
        return false;
    }
    EntityUtils::AddOrReplaceWith(ability, *type, uploaded->GetComponent(type->ClientIndex()));
    return true;
}

// Expects a request that has passed IsAllowed and TakeParameters, since it checks nothing itself.
// The cooldown starts for a toggle's switch-off too, unless the ability manages its cooldown
// manually.
void ServerConfirmActivationSystem::Confirm(ServerEntity& ability) const {
    if (!ability.isManualCooldown()) {
        Cooldown::PutOnCooldown(ability);
    }

    auto& counters = EntityUtils::GetOrAdd<ActivationComponent>(ability);
    const bool isToggle = Cooldown::IsToggleActivation(ability);
    // Settled before Deactivate clears the flag, because the log line below needs it as well. A
    // toggle with counters 3 and 2 that is active goes to 3 and 3 and stops; its next request
    // makes them 4 and 3 and starts it.
    const bool switchesOff = isToggle && ability.isActive();
    if (switchesOff) {
        ++counters.deactivationNumber;
        counters.deactivationTime = _time.TimeSinceStart();
        // Called directly instead of through a pending request: the stop takes effect at once, and
        // no second cooldown is started for it.
        ActivationUtils::Deactivate(ability, DeactivationReason::Manual);
    } else {
        ++counters.activationNumber;
        counters.activationTime = _time.TimeSinceStart();
        // Any other ability is instant, or is made active by its own systems.
        if (isToggle || ability.hasActivationRestriction()) {
            ability.isActive(true);
        }
        ability.ReplaceActivatedInThisFrame({counters.activationNumber});
        ActivatedEventCompanion::RaiseActivated(_contexts, ability.entityIdentity().value);
    }
    if (Log.IsDebugEnabled()) {
        Log.Debug("{0} ability ({1},ability_activation_number={2},ability_deactivation_number={3})",
                  switchesOff ? "Deactivate" : "Activate", Describe(_contexts.server(), ability),
                  counters.activationNumber, counters.deactivationNumber);
    }
}

ServerAutoDeactivationAbilitySystem::ServerAutoDeactivationAbilitySystem(Contexts& contexts, const ITimeService& time)
    : _server(contexts.server()), _timed(_server.GetGroup(ServerMatcher::AutoDeactivate)), _time(time) {}

void ServerAutoDeactivationAbilitySystem::Execute() {
    for (ServerEntity& ability : _timed) {
        if (!ability.isActive()) {
            ability.RemoveAutoDeactivate();
            continue;
        }
        float& timeLeft = ability.autoDeactivate().timeTillDeactivation;
        timeLeft -= _time.TimeSinceLastFrameSeconds();
        // The timer is not removed here but by Deactivate. If a cooldown delays the end, the time
        // keeps falling below zero, and the pending request makes further calls return false, so
        // the line is logged once per request.
        if (timeLeft <= 0 && ActivationUtils::RequestInternalDeactivation(ability, DeactivationReason::Auto) &&
            Log.IsDebugEnabled()) {
            Log.Debug("Ability auto deactivation requested ({0})", Describe(_server, ability));
        }
    }
}

ServerCleanupJustActivatedFlagSystem::ServerCleanupJustActivatedFlagSystem(Contexts& contexts)
    : _marked(contexts.server().GetGroup(
          ServerMatcher::AnyOf(ServerMatcher::ActivatedInThisFrame, ServerMatcher::DeactivatedInThisFrame))) {}

void ServerCleanupJustActivatedFlagSystem::Execute() {
    for (ServerEntity& ability : _marked) {
        // The group matches either mark, so one of the two may be absent. An ability that stops
        // and starts within one frame can carry both.
        EntityUtils::SafeRemoveComponent<ActivatedInThisFrameComponent>(ability);
        EntityUtils::SafeRemoveComponent<DeactivatedInThisFrameComponent>(ability);
    }
}

} // namespace Qel::Lumo::Shared
