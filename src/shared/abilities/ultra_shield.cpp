/*
 * Gives a robot a shield that makes its character invulnerable for a set time. On the server an
 * ability gets its settings either from the balance table through the factory or from a blueprint
 * through the spawn system, and both ways meet in one setup function. Activation then starts the
 * timer and sets the invulnerable flag; deactivation clears the flag and starts the cooldown. The
 * client copies the settings from the server's mirror entity to its own twin, and steers the
 * weapons bound to the shield's slot, one of which fires as the shield ends.
 */
#include "shared/abilities/ultra_shield.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/shield_components.h"
#include "shared/abilities/template_abilities.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/loadout/cooldown.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_slot.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.UltraShield.UltraShieldAbilityFactory");

/// The server's restriction is all that stands in the way of a press.
class UltraShieldAbilityBehaviour final : public IAbilityBehaviour {
public:
    // The behaviour holds no state, so the factory and the template description can hand out this
    // one instance for every robot.
    static UltraShieldAbilityBehaviour& Instance() {
        static UltraShieldAbilityBehaviour instance;
        return instance;
    }
};

class UltraShieldServerActivationRestriction final
    : public WhileActiveRestriction<UltraShieldServerActivationRestriction> {};

// Shared by the factory and the spawn system, so that an ability is equipped alike whichever way
// it came. The component is replicated publicly because the client systems read the duration and
// cooldown from their mirror of this entity.
void SetUpOnServer(ServerEntity& ability, UltraShieldAbilityComponent settings) {
    EntityUtils::GetOrAdd<UltraShieldAbilityComponent>(ability, ReplicationKind::Public) = settings;
    ability.AddActivationRestriction(
        {AnyRef<IActivationRestriction>::Static(UltraShieldServerActivationRestriction::Instance())});
    // Goes with the explicit PutOnCooldown call in the deactivation system, which starts the
    // cooldown when the shield ends.
    ability.isManualCooldown(true);
}

// Returns the first weapon slot whose ability slot matches without regard to sign: for slot number
// 2, both 2 and -2 match. With no match it logs an error and returns the owner itself, so callers
// get a usable object either way.
SceneObject& GetMountPoint(SceneObject& ownerTransform, std::uint32_t slotNumber) {
    for (const auto* slot : ownerTransform.FindAll<WeaponSlotComponent>()) {
        // One side is signed and the other unsigned; cmp_equal compares their real values without
        // converting either.
        if (std::cmp_equal(std::abs(slot->AbilitySlot()), slotNumber)) {
            return slot->Transform();
        }
    }
    Log.Error("Error on get UltraShield pivot. Character position will used as fallback.");
    return ownerTransform;
}

class UltraShieldServerSpawnSystem final : public InitCharacterAbilityBase {
public:
    UltraShieldServerSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                 IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasUltraShieldAbility) {}

private:
    // Reads the shield component from the blueprint without a check, relying on the
    // hasUltraShieldAbility predicate passed to the base. Template numbers are used here in place
    // of a balance table, for the settings and the cooldown description alike.
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        SetUpOnServer(ability, blueprint.ultraShieldAbility());
        ability.ReplaceCooldownDescription({SimpleCooldownDescription{blueprint.ultraShieldAbility().cooldown}});
    }
};

// The flag sits on the character, not on the ability, so the parent has to be looked up first. If
// that character can no longer be found, nothing happens.
void SetInvulnerable(const ServerContext& server, const ServerEntity& ability, bool isInvulnerable) {
    if (ServerEntity* character = server.FindEntity(ability.parent().Value)) {
        character->isInvulnerable(isInvulnerable);
    }
}

class UltraShieldServerAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit UltraShieldServerAbilityOnActivateSystem(Contexts& contexts)
        : _server(contexts.server()), _activated(_server.GetGroup(ServerMatcher::AllOf(
                                          ServerMatcher::UltraShieldAbility, ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _activated) {
            const float duration = ability.ultraShieldAbility().duration;
            // Both values start at the full duration, for example 5 and 5. Replacing the component
            // means a new activation starts afresh, whatever an earlier one left behind.
            ability.ReplaceAutoDeactivate({duration, duration});
            SetInvulnerable(_server, ability, true);
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _activated;
};

// Undoes what activation did and only then starts the cooldown. A shield that runs its full 5
// seconds with a cooldown of 20 is therefore ready again 25 seconds after it began, not 20.
class UltraShieldServerAbilityOnDeactivateSystem final : public IExecuteSystem {
public:
    explicit UltraShieldServerAbilityOnDeactivateSystem(Contexts& contexts)
        : _server(contexts.server()), _deactivated(_server.GetGroup(ServerMatcher::AllOf(
                                          ServerMatcher::UltraShieldAbility, ServerMatcher::DeactivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _deactivated) {
            SetInvulnerable(_server, ability, false);
            Cooldown::PutOnCooldown(ability);
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _deactivated;
};

/// Notes the ultra shields that come from templates, since no factory finishes those.
class UltraShieldClientScheduleSpawnSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit UltraShieldClientScheduleSpawnSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(), ServerMatcher::Ability.Added()), _client(contexts.client()) {}

private:
    // An ability with a kind code is left to ClientEnrichAbility, which copies the settings
    // itself.
    bool Filter(const ServerEntity& mirror) const override {
        return mirror.hasAbility() && mirror.hasUltraShieldAbility() && !mirror.ability().abilityKindCode;
    }

    // Stores only the id in a request entity, since the client's twin may not exist yet and the
    // mirror may be gone by the time the request is served.
    void React(EntityBatch<ServerEntity> mirrors) override {
        for (const ServerEntity& mirror : mirrors) {
            _client.CreateEntity().AddUltraShieldClientSpawnRequest({mirror.entityIdentity().value});
        }
    }

    ClientContext& _client;
};

/// Gives each of them its settings once the client has built it.
class UltraShieldClientSpawnSystem final : public IExecuteSystem {
public:
    explicit UltraShieldClientSpawnSystem(Contexts& contexts)
        : _contexts(contexts), _requests(contexts.client().GetGroup(ClientMatcher::UltraShieldClientSpawnRequest)) {}

    // A request has three outcomes. If the mirror has vanished it is dropped, as it could never be
    // met; if the twin exists the settings are copied and it is dropped; otherwise it stays and is
    // tried again on the next pass.
    void Execute() override {
        for (ClientEntity& request : _requests) {
            const ServerEntity* mirror =
                _contexts.server().FindEntity(request.ultraShieldClientSpawnRequest().abilityEntityId);
            if (mirror == nullptr) {
                request.Destroy();
            } else if (ClientEntity* ability = FindTwin(*mirror, _contexts)) {
                ability->ReplaceUltraShieldAbility(mirror->ultraShieldAbility());
                request.Destroy();
            }
        }
    }

private:
    Contexts& _contexts;
    Group<ClientEntity>& _requests;
};

/// Keeps the weapons of this client's ultra shields silent, but for one shot as a shield ends.
class UltraShieldClientShootOnDeactivationSystem final : public IExecuteSystem {
public:
    explicit UltraShieldClientShootOnDeactivationSystem(Contexts& contexts)
        : _contexts(contexts), _shields(contexts.client().GetGroup(
                                   ClientMatcher::AllOf(ClientMatcher::UltraShieldAbility, ClientMatcher::Parent))) {}

    void Execute() override {
        for (const ClientEntity& shield : _shields) {
            if (AiCompanion::ControlledBy(shield, _contexts, _contexts.client().localPlayer().Id)) {
                DriveWeapons(shield);
            }
        }
    }

private:
    // The sign of a weapon's ability slot matters. For a shield in slot 2, a weapon bound to -2 is
    // silenced on every pass, while one bound to 2 is left alone; either may take the closing
    // shot.
    void DriveWeapons(const ClientEntity& shield) const {
        const auto slot = static_cast<int>(shield.characterSlotNumber().value);
        bool isShotDue = shield.hasDeactivatedInThisFrame();
        for (ClientEntity& weapon : _contexts.client().GetEntitiesWithParent(shield.parent().Value)) {
            if (!weapon.hasWeaponBalance() || !weapon.hasActivateByAbility()) {
                continue;
            }
            const int weaponSlot = weapon.activateByAbility().abilitySlot;
            if (weaponSlot == -slot) {
                weapon.isShoot(false);
            }
            // Must come after the silencing above, or the shot would be wiped out at once. The
            // exchange runs only for a matching weapon and uses up the shot, so with three
            // matching weapons just the first one reached fires.
            if (std::abs(weaponSlot) == slot && std::exchange(isShotDue, false)) {
                Fire(weapon);
            }
        }
    }

    // A weapon with a delay of 0.3 and no pending ShotDelay gets one of 0.3, and its shoot flag is
    // left alone. With a delay of 0 the flag is set at once, and for a weapon on the negative slot
    // the next pass clears it again.
    static void Fire(ClientEntity& weapon) {
        if (const float delay = weapon.weaponBalance().delayBeforeShot; delay > 0 && !weapon.hasShotDelay()) {
            weapon.AddShotDelay({delay});
        } else {
            weapon.isShoot(true);
        }
    }

    Contexts& _contexts;
    Group<ClientEntity>& _shields;
};

} // namespace

CooldownDescription UltraShieldAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return SimpleCooldown(context);
}

void UltraShieldAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    SetUpOnServer(context.Ability, {.duration = balance.Get([](auto& row) { return row.Duration; }),
                                    .cooldown = balance.Get([](auto& row) { return row.CooldownSeconds; })});
}

IAbilityBehaviour& UltraShieldAbilityFactory::ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const {
    return UltraShieldAbilityBehaviour::Instance();
}

// Needs the character's view and the ability's slot number to be in place already. The mount point
// is added only if the robot carries a shield description with the same slot number; descriptions
// without a slot number are passed over, and the first match ends the search.
void UltraShieldAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    ClientEntity& ability = context.AbilityOnClient;
    ability.ReplaceUltraShieldAbility(context.AbilityOnServer.ultraShieldAbility());

    SceneObject& robot = context.CharacterOnClient.view().Controller->Transform();
    const std::uint32_t slotNumber = ability.characterSlotNumber().value;
    for (const auto* description : robot.FindAllInChildren<UltraShieldAbility>()) {
        if (const auto* slot = description->Object().Find<AbilityEngineSlotNumber>();
            slot != nullptr && slot->slotNumber == slotNumber) {
            ability.AddMountPoint({GetMountPoint(robot, slotNumber)});
            return;
        }
    }
}

void UltraShieldAbility::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("duration", duration);
    fields("cooldown", cooldown);
}

const AbilityId& UltraShieldAbility::Id() const {
    return Abilities::UltraShield;
}

IAbilityBehaviour& UltraShieldAbility::Behaviour() const {
    return UltraShieldAbilityBehaviour::Instance();
}

void UltraShieldClientLoadMetaSystem::LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId,
                                                     MetaEntity& rootEntity, SceneObject& rootSource) {
    // The character check comes first because the description below reads the root's character id.
    // One shield is taken per robot, and a root without any is left unchanged.
    const auto* shield = rootEntity.hasCharacter() ? rootSource.FindInChildren<UltraShieldAbility>() : nullptr;
    if (shield == nullptr) {
        return;
    }
    const auto* slot = shield->Object().Find<AbilityEngineSlotNumber>();
    MetaEntity& description = CreateRootDescription(contexts.meta(), metaIdProvider, shield->Object());
    description.AddMetaParentId({rootId});
    description.AddAbility({shield->Id(), rootEntity.character().id, {}});
    description.AddCharacterSlotNumber(
        {slot != nullptr ? slot->slotNumber : AbilityEngineSlotNumber::DefaultSlotNumber});
    description.AddUltraShieldAbility({shield->duration, shield->cooldown});
    CooldownUtils::AddCooldown(description, *shield);
}

void UltraShieldServerGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                       IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<UltraShieldServerSpawnSystem>(contexts, gameConfig, idFactory);
    // Activation is added before deactivation: run in that order, an ability flagged both ways in
    // one frame ends up vulnerable and on cooldown.
    pipeline.serviceAbility.Add<UltraShieldServerAbilityOnActivateSystem>(contexts);
    pipeline.serviceAbility.Add<UltraShieldServerAbilityOnDeactivateSystem>(contexts);
}

void UltraShieldClientGameModule::Init(Contexts& contexts, ClientGameBuilder& gameBuilder) {
    // Added ahead of the scheduling system, so that, run in this order, a fresh request is first
    // tried on the following pass.
    gameBuilder.initAbilities.Add<UltraShieldClientSpawnSystem>(contexts);
    gameBuilder.initAbilities.Add<UltraShieldClientScheduleSpawnSystem>(contexts);
    gameBuilder.execAbilities.Add<UltraShieldClientShootOnDeactivationSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
