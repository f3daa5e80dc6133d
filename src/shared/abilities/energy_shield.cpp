/*
 * Builds an ability entity that is itself a shield with hit points, and runs it on the server. The
 * numbers come either from a balance table through the ability factory or from a template, whose
 * values travel as bytes in its metadata until the init system unpacks them. Both routes meet in
 * SetUpOnServer, so the entity ends up the same whichever made it. While a shield is raised, one
 * system watches its health, switches it off at zero and marks the frame. Another reads the frame
 * marks to add or remove the robot's speed factor.
 */
#include "shared/abilities/energy_shield.h"

#include <utility>

#include "base/fields.h"
#include "base/numbers.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/shield_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/loadout/cooldown.h"
#include "shared/motion/speed_factors.h"
#include "shared/players/player_components.h"
#include "shared/services/time_systems.h"
#include "shared/views/view_components.h"
#include "shared/views/view_systems.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

// Goes both into the regeneration component and into StartTick, so that the two agree on the
// length of a step.
constexpr float RegenerationTickSeconds = 1;

/// What both sides know of a new shield.
void AddShield(Entity& ability, const ShieldAbilitySettings& settings) {
    // Turns a share of the full hit points into a count, with 1 as the whole: 0.25 of 1000 hit
    // points gives 250. SaturatingCast holds a product outside the 32-bit range at the nearest
    // limit instead of letting it wrap.
    const auto share = [&](float percent) {
        return SaturatingCast<std::uint32_t>(Round(percent * static_cast<float>(settings.hitPoints)));
    };
    ability.Replace(ShieldComponent{settings.speedFactor});
    ability.Replace(HealthComponent{settings.hitPoints});
    ability.Replace(MaxHealthComponent{settings.hitPoints});
    // Without regeneration neither component exists, and SetUpOnServer takes that absence as the
    // sign not to start a tick.
    if (settings.hitPointRegeneration != 0) {
        ability.Replace(HealthRegenerationComponent{settings.hitPointRegeneration, RegenerationTickSeconds});
        ability.Replace(HealthRegenerationStartBorderComponent{share(settings.regenerationStartPercent)});
    }
    // At 0 there is no level to regain, and the missing component also counts in the immortality
    // choice of SetUpOnServer.
    if (settings.activationAfterRegenerationPercent > 0) {
        ability.Replace(HealthRegenerationActivateBorderComponent{share(settings.activationAfterRegenerationPercent)});
    }
}

void SetUpOnServer(ServerEntity& ability, const ShieldAbilitySettings& settings) {
    using ReplicationUtils::AddReplication;
    // Has to come first, since the choices below read the components it makes rather than the
    // settings.
    AddShield(ability, settings);
    ability.AddHealthKind({HealthKind::Energy});
    // An empty shield is mortal only if destroyEmpty is set and there is no activation border.
    // With destroyEmpty true and a border share of 0.5 it is still immortal, because it must
    // outlast zero health to recover.
    ability.isImmortal(!settings.destroyEmpty || ability.hasHealthRegenerationActivateBorder());
    if (ability.hasHealthRegeneration()) {
        // The tick starts at creation, before the shield is raised. ServerShieldAbilitySystem
        // stops it while the shield is up.
        TickTimeCompanion::StartTick(ability, RegenerationTickSeconds);
        AddReplication<HealthRegenerationComponent>(ability, ReplicationKind::Public);
        AddReplication<HealthRegenerationStartBorderComponent>(ability, ReplicationKind::Public);
    }
    if (ability.hasHealthRegenerationActivateBorder()) {
        AddReplication<HealthRegenerationActivateBorderComponent>(ability, ReplicationKind::Public);
        // The flag itself is not set here, but IsAbilityCanBeUsed reads it on the client, so it
        // has to be replicated.
        AddReplication<UseHealthRegenerationActivateBorderComponent>(ability, ReplicationKind::Public);
    }
}

// Copies each listed component that the source has. One that it lacks is skipped, not removed from
// the target. The casts to void give both branches of the conditional the same type.
template <class... Records>
void CopyPresent(const Entity& source, Entity& target) {
    ((source.Find<Records>() != nullptr ? void(target.Replace(source.Get<Records>())) : void()), ...);
}

class ShieldAbilityAssetFactory final : public IAbilityAssetFactory {
public:
    void CreateClient(ClientEntity& abilityEntity, const std::string& assetName,
                      const IAbilityDescription& abilityDescription) const override {
        // A description of another kind fails the cast and leaves the entity as it was, without
        // even the asset.
        if (const auto* shield = dynamic_cast<const ShieldAbilityDescription*>(&abilityDescription)) {
            abilityEntity.AddAsset({assetName});
            AddShield(abilityEntity, *shield->AbilitySettings());
            abilityEntity.isPhysicalDamageAcceptor(true);
        }
    }

    void CreateServer(ServerContext&, ServerEntity& abilityEntity, ReplicationComponent&,
                      ByteSpan settingsBuffer) const override {
        // The values carry no names, so these reads must keep the order and types of the writes in
        // SerializeForServer. With the two ReadUInt calls swapped, 1000 hit points and 50
        // regeneration would come out as 50 and 1000 without an error.
        BitBufferSerializer reader(settingsBuffer);
        ShieldAbilitySettings settings;
        settings.speedFactor = reader.ReadFloat();
        settings.hitPoints = reader.ReadUInt();
        settings.hitPointRegeneration = reader.ReadUInt();
        settings.regenerationStartPercent = reader.ReadFloat();
        settings.activationAfterRegenerationPercent = reader.ReadFloat();
        settings.destroyEmpty = reader.ReadBool();
        SetUpOnServer(abilityEntity, settings);
    }

    Bytes SerializeForServer(const IAbilitySettings& settings) const override {
        const auto* shield = dynamic_cast<const ShieldAbilitySettings*>(&settings);
        // Settings of another type give an empty buffer, not an exception.
        if (shield == nullptr) {
            return {};
        }
        BitBufferSerializer writer;
        writer.WriteFloat(shield->speedFactor);
        writer.WriteUInt(shield->hitPoints);
        writer.WriteUInt(shield->hitPointRegeneration);
        writer.WriteFloat(shield->regenerationStartPercent);
        writer.WriteFloat(shield->activationAfterRegenerationPercent);
        writer.WriteBool(shield->destroyEmpty);
        const auto bytes = writer.PrepareByteBuffer();
        return {bytes.begin(), bytes.end()};
    }
};

// AssetFactory hands out its address, so it needs static lifetime.
const ShieldAbilityAssetFactory ShieldAssets;

} // namespace

// Created on the first call and shared by table and template shields, so it must not keep anything
// about a single character or ability.
ShieldAbilityBehavior& ShieldAbilityBehavior::Instance() {
    static ShieldAbilityBehavior instance;
    return instance;
}

bool ShieldAbilityBehavior::IsAbilityCanBeUsed(Contexts& contexts, ClientEntity&, ClientEntity& ability) const {
    // The recovery flag is read from the server's twin of the ability. Without a twin nothing
    // forbids the use, so the answer is yes.
    const ServerEntity* mirror = FindTwin(ability, contexts);
    return mirror == nullptr || !mirror->isUseHealthRegenerationActivateBorder();
}

CooldownDescription
ActivatedEnergyShieldAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    return ToggleCooldownDescription{balance.Get([](auto& row) { return row.CooldownTimeOnEnable; }),
                                     balance.Get([](auto& row) { return row.CooldownTimeOnDisable; })};
}

void ActivatedEnergyShieldAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // Negative table values become 0 before the cast. Without that floor, -5 would wrap to
    // 4294967291.
    const auto amount = [&](auto field) { return static_cast<std::uint32_t>(std::max(balance.Get(field), 0)); };
    ShieldAbilitySettings settings;
    settings.speedFactor = balance.Get([](auto& row) { return row.SpeedFactor; });
    settings.hitPoints = amount([](auto& row) { return row.HitPoints; });
    settings.hitPointRegeneration = amount([](auto& row) { return row.HitPointRegeneration; });
    settings.regenerationStartPercent = balance.Get([](auto& row) { return row.RegenerationStartPercent; });
    settings.activationAfterRegenerationPercent =
        balance.Get([](auto& row) { return row.ActivationAfterRegenerationPercent; });
    settings.destroyEmpty = balance.Get([](auto& row) { return row.DestroyEmpty; });
    SetUpOnServer(context.Ability, settings);
}

// Reads only the asset name from the table and takes the numbers from the server entity, so that
// the client holds the borders as the server worked them out. The server entity must already be
// set up, as CopyPresent passes over what is not there.
void ActivatedEnergyShieldAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    ClientEntity& ability = context.AbilityOnClient;
    ability.AddAsset({GetAbilityProgression(context).Get([](auto& row) { return row.Asset; })});
    CopyPresent<HealthComponent, MaxHealthComponent, ShieldComponent, HealthRegenerationComponent,
                HealthRegenerationStartBorderComponent, HealthRegenerationActivateBorderComponent>(
        context.AbilityOnServer, ability);
    MountRequestCompanion::RequestMountToParentSlot(ability, ability.characterSlotNumber().value,
                                                    HierarchyNodeTag::Ability);
    ability.isPhysicalDamageAcceptor(true);
}

// A new setting belongs here and also in SerializeForServer, CreateServer and ServerEnrichAbility,
// or one of the routes would leave it at its default.
void ShieldAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("speedFactor", _settings.speedFactor);
    fields("hitPoints", _settings.hitPoints);
    fields("hitPointRegeneration", _settings.hitPointRegeneration);
    fields("regenerationStartPercent", _settings.regenerationStartPercent);
    fields("activationAfterRegenerationPercent", _settings.activationAfterRegenerationPercent);
    fields("destroyEmpty", _settings.destroyEmpty);
}

const AbilityId& ShieldAbilityDescription::Id() const {
    return Abilities::ActiveShield;
}

const IAbilityAssetFactory* ShieldAbilityDescription::AssetFactory() const {
    return &ShieldAssets;
}

// The buffer added here is what InitAbility unpacks later, and its component is the one that
// ServerShieldInitAbilitySystem looks for on a blueprint.
const ComponentType* ShieldAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.AddShieldAbilitySettings({ShieldAssets.SerializeForServer(_settings)});
    return &ComponentType::Of<ShieldAbilitySettingsComponent>();
}

ServerShieldInitAbilitySystem::ServerShieldInitAbilitySystem(Contexts& contexts,
                                                             const Model::LumoGameConfig& gameConfig,
                                                             IEntityIdentityFactory& idFactory)
    : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasShieldAbilitySettings) {}

void ServerShieldInitAbilitySystem::InitAbility(Contexts& contexts, ServerEntity&, ServerEntity& ability,
                                                const ClientEntity& blueprint) {
    ShieldAssets.CreateServer(contexts.server(), ability, ReplicationUtils::AddReplication(ability),
                              blueprint.shieldAbilitySettings().settingsBuffer);
}

// Active in the matcher keeps lowered shields out, so Execute does not stop their regeneration
// tick.
ServerShieldAbilitySystem::ServerShieldAbilitySystem(Contexts& contexts)
    : _raised(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Shield, ServerMatcher::Active, ServerMatcher::Health))) {}

void ServerShieldAbilitySystem::Execute() {
    for (ServerEntity& shield : _raised) {
        if (std::as_const(shield).health().value == 0) {
            shield.isActive(false);
            // The mark tells ServerShieldAbilitySpeedChangeSystem to drop the factor. GetOrAdd
            // allows for a shield that already has it.
            EntityUtils::GetOrAdd<DeactivatedInThisFrameComponent>(shield);
            Cooldown::PutOnCooldown(shield);
        } else {
            TickTimeCompanion::StopTick(shield);
        }
    }
}

// The group comes from _server, which is initialised first because the class declares it first.
// Keep that order.
ServerShieldAbilitySpeedChangeSystem::ServerShieldAbilitySpeedChangeSystem(Contexts& contexts)
    : _server(contexts.server()), _shields(_server.GetGroup(ServerMatcher::Shield)) {}

void ServerShieldAbilitySpeedChangeSystem::Execute() {
    using namespace PhysicsMoveSpeedFactorComponentHelper;
    // Goes over lowered shields too, because the factor has to be removed after a shield has left
    // the active state.
    for (const ServerEntity& shield : _shields) {
        const RukEntityId robotId = shield.parent().Value;
        const RukEntityId shieldId = shield.entityIdentity().value;
        const ServerEntity* robot = _server.FindEntity(robotId);
        // Removal is tested first, so a shield raised and dropped within one frame ends without a
        // factor. An empty shield comes through here on each run, so removal must also work when
        // the factor has already gone. The shield's id as key leaves factors from other sources in
        // place.
        if (shield.hasDeactivatedInThisFrame() || shield.health().value == 0 || robot == nullptr || robot->hasDead()) {
            RemoveSpeedFactor(_server, robotId, shieldId);
        } else if (shield.hasActivatedInThisFrame()) {
            AddSpeedFactor(_server, robotId, shieldId, shield.shield().speedFactor);
        }
    }
}

} // namespace Qel::Lumo::Shared
