/*
 * Makes a robot invisible for a limited time and ends that early on a shot or a hit. On the
 * server, activation sets the flag on the parent character and starts a countdown over the delay
 * and both phases; two systems watch shot counts and damage events and request a deactivation once
 * the second phase is reached, and the deactivation clears the flag. The reason given with that
 * request matters on the client, where Manual makes the ability's weapon fire and Interrupted does
 * not. The client also copies the ability's seconds from the server mirror and blocks input during
 * the delay and first phase.
 */
#include "shared/abilities/invisibility.h"

#include <unordered_map>

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/template_abilities.h"
#include "shared/bots/visibility_components.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/ai_companion.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Invisibility");

// The flag sits on the character, not on the ability, so it is reached through the parent id. When
// that entity no longer exists the call does nothing, which lets both callers skip a check of
// their own.
void SetInvisible(ServerContext& server, const ServerEntity& ability, bool isInvisible) {
    if (ServerEntity* character = server.FindEntity(ability.parent().Value)) {
        character->isInvisible(isInvisible);
    }
}

/// In the second phase a shot or a hit ends the invisibility.
bool IsInSecondPhase(const ServerEntity& ability) {
    // The phase is not stored but read from the countdown. With a delay of 1, a first phase of 3
    // and a second of 4, the countdown starts at 8; 4 >= 8 is false, and the test turns true when
    // 4 seconds are left. An ability without a countdown counts as having 0 left, so it is in its
    // second phase for any duration that is not negative.
    const float timeLeft = ability.hasAutoDeactivate() ? ability.autoDeactivate().timeTillDeactivation : 0;
    return ability.invisibilityAbility().secondDuration >= timeLeft;
}

// Gives an ability built from a blueprint its seconds. The base class is told by
// hasInvisibilityAbility which blueprints concern this system, so InitAbility may read the
// component without testing for it.
class ServerInvisibilityInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerInvisibilityInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                        IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasInvisibilityAbility) {}

private:
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        EntityUtils::GetOrAdd<InvisibilityAbilityComponent>(ability, ReplicationKind::Public) =
            blueprint.invisibilityAbility();
    }
};

class ServerInvisibilityAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit ServerInvisibilityAbilityOnActivateSystem(Contexts& contexts)
        : _server(contexts.server()), _activated(_server.GetGroup(ServerMatcher::AllOf(
                                          ServerMatcher::InvisibilityAbility, ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _activated) {
            // The delay is part of the invisible time, not a wait before it.
            const float time =
                InvisibilityAbilityComponentCompanion::TimeTillAutoDeactivation(ability.invisibilityAbility());
            // Both fields start at the full time. With a delay of 0.5, a first phase of 3 and a
            // second of 5 that is 8.5, and IsInSecondPhase relies on secondDuration being the last
            // part of this sum.
            ability.AddAutoDeactivate({time, time});
            SetInvisible(_server, ability, true);
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _activated;
};

// Clears the flag however the invisibility ended, since it asks only for DeactivatedInThisFrame
// and does not look at the reason. The systems that react to shots and hits therefore request a
// deactivation and leave the flag alone.
class ServerInvisibilityAbilityOnDeactivateSystem final : public IExecuteSystem {
public:
    explicit ServerInvisibilityAbilityOnDeactivateSystem(Contexts& contexts)
        : _server(contexts.server()),
          _deactivated(_server.GetGroup(
              ServerMatcher::AllOf(ServerMatcher::InvisibilityAbility, ServerMatcher::DeactivatedInThisFrame))) {}

    void Execute() override {
        for (const ServerEntity& ability : _deactivated) {
            SetInvisible(_server, ability, false);
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _deactivated;
};

/// Ends an invisibility in its second phase in the frame in which a shot of its robot arrives.
class ServerInvisibilityAbilityDeactivateOnShootSystem final : public IExecuteSystem {
public:
    explicit ServerInvisibilityAbilityDeactivateOnShootSystem(Contexts& contexts)
        : _server(contexts.server()),
          _weapons(_server.GetGroup(
              ServerMatcher::AllOf(ServerMatcher::Weapon, ServerMatcher::EntityIdentity, ServerMatcher::Parent))),
          _abilities(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::InvisibilityAbility, ServerMatcher::Parent,
                                                           ServerMatcher::Active))) {}

    void Execute() override {
        // The counts are refreshed even when no invisibility is active. If this waited for an
        // active one, shots fired before it would show up as a difference in its first check and
        // could end it.
        if (!_weapons.IsEmpty()) {
            for (const ServerEntity& weapon : _weapons) {
                Holder& holder = _shots[weapon.entityIdentity().value];
                const std::uint32_t count = weapon.hasShotsCount() ? weapon.shotsCount().value : 0;
                // Compares with the count of the previous run, then stores the new one. Counts of
                // 3, 4, 4 give changed, changed, unchanged for a weapon not seen before, because a
                // new holder starts at 0. The comparison has to come before the assignment, or it
                // would never find a difference.
                holder.changed = holder.value != count;
                holder.value = count;
            }
        }
        if (_abilities.IsEmpty()) {
            return;
        }
        for (ServerEntity& ability : _abilities) {
            if (IsInSecondPhase(ability)) {
                EndOnShot(ability);
            }
        }
    }

private:
    // Last known shot count of a weapon, and whether it differed from the one before. The flag is
    // written anew in each run for each weapon in the group, so it describes one frame only.
    struct Holder {
        std::uint32_t value = 0;
        bool changed = false;
    };

    void EndOnShot(ServerEntity& ability) {
        for (const ServerEntity& weapon : _server.GetEntitiesWithParent(ability.parent().Value)) {
            // The children of a robot are not only weapons, so the type is tested before the
            // identity is read. A weapon that the refresh has not recorded is treated like one
            // that did not fire.
            const auto found = weapon.hasWeapon() ? _shots.find(weapon.entityIdentity().value) : _shots.end();
            if (found == _shots.end() || !found->second.changed) {
                continue;
            }
            // Manual marks this as an exit by choice, the reason for which the client lets the
            // ability's weapon fire. Several weapons may have fired in one frame, and the loop
            // asks again for each; a line is logged only where the request returned true.
            if (ActivationUtils::RequestInternalDeactivation(ability, DeactivationReason::Manual) &&
                Log.IsDebugEnabled()) {
                Log.Debug("Invisibility deactivation requested via shooting (game_id={0},ability_id={1},"
                          "ability_owner_id={2},ability_parent_entity_id={3},trigger_weapon_id={4})",
                          _server.game().id, ability.entityIdentity().value, ability.ownerId().Value,
                          ability.parent().Value, weapon.entityIdentity().value);
            }
        }
    }

    ServerContext& _server;
    Group<ServerEntity>& _weapons;
    Group<ServerEntity>& _abilities;
    std::unordered_map<RukEntityId, Holder> _shots; ///< by weapon; never emptied
};

/// Interrupts an invisibility in its second phase when its robot takes kinetic damage. Poison does not count.
class ServerInvisibilityAbilityDeactivateOnHitSystem final : public IExecuteSystem {
public:
    explicit ServerInvisibilityAbilityDeactivateOnHitSystem(Contexts& contexts)
        : _server(contexts.server()), _damage(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)),
          _abilities(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::InvisibilityAbility, ServerMatcher::Active,
                                                           ServerMatcher::Parent))) {}

    void Execute() override {
        // Empties the map on each way out of Execute, the early return included. The map holds
        // plain pointers to entities, which must not be kept for a later frame, while the map
        // itself stays a member so that it can be reused.
        struct Clear {
            std::unordered_map<RukEntityId, ServerEntity*>& map;
            ~Clear() { map.clear(); }
        } clear{_invisible};

        for (ServerEntity& ability : _abilities) {
            const ServerEntity* character = _server.FindEntity(ability.parent().Value);
            if (character != nullptr && character->isInvisible() && IsInSecondPhase(ability)) {
                // Keyed by the character, because a damage event names its victim and not the
                // ability. Should one character have two such abilities, the later one in the
                // group replaces the earlier.
                _invisible[character->entityIdentity().value] = &ability;
            }
        }
        if (_invisible.empty()) {
            return;
        }
        for (const EventsEntity& event : _damage) {
            const DamageDoneEvent& damage = event.damageDoneEvent();
            // Other kinds of damage are sent straight to end(), so they take the same path as a
            // victim that is not invisible.
            const auto found =
                damage.damageKind == DamageKind::Kinetic ? _invisible.find(damage.victimId) : _invisible.end();
            if (found == _invisible.end()) {
                continue;
            }
            ServerEntity& ability = *found->second;
            // Interrupted, unlike the Manual of the shot system, gives the client no reason to
            // fire the ability's weapon.
            ActivationUtils::RequestInternalDeactivation(ability, DeactivationReason::Interrupted);
            if (Log.IsDebugEnabled()) {
                Log.Debug("Interrupt invisibility deactivation requested (game_id={0},ability_id={1},"
                          "ability_owner_id={2},ability_parent_entity_id={3})",
                          _server.game().id, ability.entityIdentity().value, ability.ownerId().Value,
                          ability.parent().Value);
            }
            // One request for each robot and frame is enough: a second kinetic hit on the same
            // victim no longer finds an entry. The ability reference was taken out of the entry
            // before this, so erasing it does not affect the log call above.
            _invisible.erase(found);
        }
    }

private:
    ServerContext& _server;
    Group<EventsEntity>& _damage;
    Group<ServerEntity>& _abilities;
    std::unordered_map<RukEntityId, ServerEntity*> _invisible; ///< by character, for one frame
};

/// Notes the invisibilities that reach this client, so that each gets its seconds once it is built.
class ClientInvisibilityAbilityScheduleInitSystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    explicit ClientInvisibilityAbilityScheduleInitSystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::Ability.Added(), &ServerEntity::hasInvisibilityAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddClientInvisibilityAbilityRequest({id}); }, false) {
    }
};

// Second half of the client set-up. It takes up the requests that the schedule system writes and
// uses the id in them to pair the client's ability with its server mirror.
class ClientInvisibilityAbilityInitSystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit ClientInvisibilityAbilityInitSystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(
              contexts, ClientMatcher::ClientInvisibilityAbilityRequest,
              [](const ClientEntity& request) { return request.clientInvisibilityAbilityRequest().abilityEntityId; }) {}

private:
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        // Without a mirror there are no seconds to copy, and the component of the client's ability
        // is left as it was.
        if (mirror != nullptr) {
            ability.ReplaceInvisibilityAbility(mirror->invisibilityAbility());
        }
    }
};

/// Keeps the weapon of an invisibility silent on the client that runs its robot, but for one shot as it is left by
/// choice.
class ClientInvisibilityAbilityShootOnManualExitSystem final : public IExecuteSystem {
public:
    explicit ClientInvisibilityAbilityShootOnManualExitSystem(Contexts& contexts)
        : _contexts(contexts), _client(contexts.client()),
          _abilities(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::InvisibilityAbility, ClientMatcher::Parent))),
          _shootingWeapons(_client.GetGroup(
              ClientMatcher::AllOf(ClientMatcher::Weapon, ClientMatcher::ActivateByAbility, ClientMatcher::Shoot))),
          _deactivated(_client.GetGroup(
              ClientMatcher::AllOf(ClientMatcher::InvisibilityAbility, ClientMatcher::DeactivatedInThisFrame))) {}

    void Execute() override {
        // Silencing has to run before firing. In the other order the shot granted on a manual exit
        // would be cleared again within the same call; as it is, the flag lasts until the next run
        // silences it.
        DeactivateWeaponShooting();
        ActivateWeaponOfDeactivatedAbility();
    }

private:
    bool IsLocal(const ClientEntity& ability) const {
        return AiCompanion::ControlledBy(ability, _contexts, _client.localPlayer().Id);
    }

    void DeactivateWeaponShooting() {
        if (_abilities.IsEmpty() || _shootingWeapons.IsEmpty()) {
            return;
        }
        struct Clear {
            ClientInvisibilityAbilityShootOnManualExitSystem& system;
            ~Clear() {
                system._pairs.clear();
                system._weapons.clear();
            }
        } clear{*this};

        // The group does not ask for Active, so the weapon is held silent for as long as the
        // ability exists, not just while the robot is invisible.
        for (const ClientEntity& ability : _abilities) {
            if (IsLocal(ability)) {
                _pairs.emplace_back(ability.parent().Value, static_cast<int>(ability.characterSlotNumber().value));
            }
        }
        if (_pairs.empty()) {
            return;
        }
        for (ClientEntity& weapon : _shootingWeapons) {
            // Clearing Shoot takes a weapon out of the very group that is being walked, so the
            // weapons are first collected in a list of references and changed from there.
            _weapons.push_back(weapon);
        }
        for (const Ref<ClientEntity>& weapon : _weapons) {
            // The sign of abilitySlot matters here: an ability in slot 2 silences a weapon with
            // -2, while one with 2 is left to shoot. The parent id is part of the pair so that
            // equal slots on different robots do not match.
            const std::pair pair{weapon->parent().Value, -weapon->activateByAbility().abilitySlot};
            if (std::ranges::find(_pairs, pair) != _pairs.end()) {
                weapon->isShoot(false);
            }
        }
    }

    void ActivateWeaponOfDeactivatedAbility() {
        for (const ClientEntity& ability : _deactivated) {
            if (ability.deactivatedInThisFrame().reason == DeactivationReason::Manual && IsLocal(ability)) {
                ShootFromAbilityWeapon(ability, static_cast<int>(ability.characterSlotNumber().value));
            }
        }
    }

    void ShootFromAbilityWeapon(const ClientEntity& ability, int slotNumber) {
        for (ClientEntity& weapon : _client.GetEntitiesWithParent(ability.parent().Value)) {
            // Here the sign is dropped, so 2 and -2 both belong to slot 2. The first match fires
            // and ends the search, which keeps it to one weapon for each exit.
            if (weapon.hasWeapon() && weapon.hasActivateByAbility() &&
                std::abs(weapon.activateByAbility().abilitySlot) == slotNumber) {
                weapon.isShoot(true);
                return;
            }
        }
    }

    Contexts& _contexts;
    ClientContext& _client;
    Group<ClientEntity>& _abilities;
    Group<ClientEntity>& _shootingWeapons;
    Group<ClientEntity>& _deactivated;
    std::vector<std::pair<RukEntityId, int>> _pairs;
    std::vector<Ref<ClientEntity>> _weapons;
};

} // namespace

// The sum includes the delay as well as the two phases: 0.5, 3 and 5 give 8.5. The activation
// system uses it as the whole invisible time.
float InvisibilityAbilityComponentCompanion::TimeTillAutoDeactivation(
    const InvisibilityAbilityComponent& invisibilityAbility) {
    return invisibilityAbility.activationDelay + invisibilityAbility.firstDuration + invisibilityAbility.secondDuration;
}

InvisibilityAbilityBehaviour& InvisibilityAbilityBehaviour::Instance() {
    static InvisibilityAbilityBehaviour instance;
    return instance;
}

void InvisibilityAbilityBehaviour::Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) {
    // The seconds are read from the server mirror, not from the client's ability. Until the mirror
    // has arrived with its component, no input is blocked.
    const ServerEntity* mirror = FindTwin(ability, contexts);
    if (mirror == nullptr || !mirror->hasInvisibilityAbility()) {
        return;
    }
    const InvisibilityAbilityComponent& settings = mirror->invisibilityAbility();
    // With no first phase nothing is blocked, not even for the length of the delay.
    if (settings.firstDuration <= 0) {
        return;
    }
    // One separate entity carries both blocks, so they begin and end together and the character
    // itself needs no clean-up.
    ClientEntity& block = contexts.client().CreateEntity();
    block.AddBlockWeaponInputOf({character.entityIdentity().value});
    block.AddBlockAbilityInputOf({character.entityIdentity().value});
    // Delay plus first phase is the point at which the second phase begins. With 0.5, 3 and 5 the
    // block lasts 3.5 seconds and leaves 5 on the countdown, which is where IsInSecondPhase turns
    // true.
    DestroyCompanion::DestroyAfter(block, settings.activationDelay + settings.firstDuration);
}

CooldownDescription InvisibilityAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return CreateToggleCooldown(context);
}

void InvisibilityAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // Assigns the whole component, so a repeated call overwrites the seconds and does not add to
    // them. The init system fills the same component for abilities that come from a blueprint.
    EntityUtils::GetOrAdd<InvisibilityAbilityComponent>(context.Ability, ReplicationKind::Public) = {
        .activationDelay = balance.Get([](auto& row) { return row.ActivationDelay; }),
        .firstDuration = balance.Get([](auto& row) { return row.FirstDuration; }),
        .secondDuration = balance.Get([](auto& row) { return row.SecondDuration; }),
    };
}

void InvisibilityAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    context.AbilityOnClient.ReplaceInvisibilityAbility(context.AbilityOnServer.invisibilityAbility());
}

void InvisibilityEngineAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("activationDelay", activationDelay);
    fields("firstDuration", firstDuration);
    fields("secondDuration", secondDuration);
}

const AbilityId& InvisibilityEngineAbilityDescription::Id() const {
    return Abilities::Invisibility;
}

const ComponentType* InvisibilityEngineAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    // The values are matched by position. All three are floats, so a changed order in the
    // component would still compile and swap the phases silently.
    metaDataHolder.ReplaceInvisibilityAbility({activationDelay, firstDuration, secondDuration});
    return &ComponentType::Of<InvisibilityAbilityComponent>();
}

void ServerInvisibilityAbilityGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                               IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerInvisibilityInitAbilitySystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerInvisibilityAbilityOnActivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerInvisibilityAbilityOnDeactivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerInvisibilityAbilityDeactivateOnShootSystem>(contexts);
    // The hit system joins the damage stage, as its input is the DamageDoneEvent entities; the
    // other three work on the ability and weapon state of the ability stage.
    pipeline.onDamage.Add<ServerInvisibilityAbilityDeactivateOnHitSystem>(contexts);
}

void ClientInvisibilityAbilityGameModule::Init(Contexts& contexts, ClientGameBuilder& gameBuilder) {
    gameBuilder.initAbilities.Add<ClientInvisibilityAbilityInitSystem>(contexts);
    gameBuilder.initAbilities.Add<ClientInvisibilityAbilityScheduleInitSystem>(contexts);
    gameBuilder.execAbilities.Add<ClientInvisibilityAbilityShootOnManualExitSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
