/*
 * Takes a healing station from its numbers to the healing of each listed target. The ability
 * factory copies balance values onto the ability entity, while the template description packs its
 * own values into bytes that the asset factory can read back. When the ability is used, the client
 * behaviour checks the navigation mesh and stores activation parameters, and the server's spawn
 * system builds a replicated station from the ability's components. The tracker then compares each
 * station's target list with the one from its previous check and creates or destroys regeneration
 * entities that refer to the station as their pool. On the client, a reactive system completes the
 * twin entity and either replicates it or interpolates it.
 */
#include "shared/abilities/healing_station.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/drop_item_kinds.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/services/time_systems.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.DropItem.DropItemHealingStation."
                 "DropItemHealingStationAbilityDescription");

// The argument serves only to deduce the type, so a caller can write an empty component in place
// of the longer template call. Its value is never read.
const ComponentType& Of(auto record) {
    return ComponentType::Of<decltype(record)>();
}

} // namespace

CooldownDescription
HealingStationAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return MultipleCooldown(context);
}

// Puts both components on the ability that Spawn later reads. Without the
// HealingStationAbilityComponent, Spawn makes no station. GetOrAdd followed by an assignment lets
// this run again on the same ability and simply overwrite the numbers.
void HealingStationAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    EntityUtils::GetOrAdd<DropItemAbilityComponent>(context.Ability, ReplicationKind::Public) =
        DropItemSettings(balance);
    EntityUtils::GetOrAdd<HealingStationAbilityComponent>(context.Ability, ReplicationKind::Public) = {
        .poolAmount = balance.Get([](auto& row) { return row.PoolAmount; }),
        .healingPerTickAmount = balance.Get([](auto& row) { return row.HealingPerTickAmount; }),
        .healingTickInterval = balance.Get([](auto& row) { return row.HealingTickInterval; }),
        .zoneRadius = balance.Get([](auto& row) { return row.ZoneRadius; }),
        .zoneHeight = balance.Get([](auto& row) { return row.ZoneHeight; })};
}

IAbilityBehaviour&
HealingStationAbilityFactory::ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const {
    return DropItemHealingStationAbilityBehavior::Instance();
}

// Copies both components from the server's entity to the client's. IsAbilityCanBeUsed needs the
// drop-item one here for its forward distances and answers no without it.
void HealingStationAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    EntityUtils::AddOrReplaceWith(context.AbilityOnClient, context.AbilityOnServer.healingStationAbility());
    EntityUtils::AddOrReplaceWith(context.AbilityOnClient, context.AbilityOnServer.dropItemAbility());
}

// One instance, built at the first call, serves every robot and ability. State that belongs to a
// single use must therefore live on the entities, as the activation parameters do, and not in this
// object.
DropItemHealingStationAbilityBehavior& DropItemHealingStationAbilityBehavior::Instance() {
    static DropItemHealingStationAbilityBehavior instance;
    return instance;
}

// Two tests must pass: the general drop-item point, and then a point on the navigation mesh ahead
// of the robot's view. The mesh test is skipped once a use is already under way.
bool DropItemHealingStationAbilityBehavior::IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character,
                                                               ClientEntity& ability) const {
    DropPoint point;
    if (!DropItemAbilityBehavior::GetPoint(contexts, character, ability, point)) {
        return false;
    }
    // With parameters or a spawn position already on the ability, the place has been chosen, so
    // turning the view towards a spot without mesh no longer changes the answer.
    if (ability.hasDropItemHealingStationAbilityActivationParameters() || ability.hasDropItemSpawnPosition()) {
        return true;
    }
    const DropItemCasts* casts = DropItemCasts::Of(ability);
    if (casts == nullptr || !ability.hasDropItemAbility()) {
        return false;
    }
    const SceneObject& view = ability.view().Controller->Transform();
    const DropItemAbilityComponent& settings = ability.dropItemAbility();
    // The view direction may be pitched, so the horizontal reach of the desired point can be
    // shorter than forwardDist. GetPoint corrects that with the minimum distance.
    return GetPoint(*casts, view.Position(), view.Position() + view.Forward() * settings.forwardDist,
                    settings.minForwardDist, settings.forwardDist);
}

// Measures the desired point on the ground plane only and brings that distance into the allowed
// range. With limits of 4 and 10, a steep view that reaches 3 metres horizontally is sampled at 4,
// while one that reaches 7 stays at 7. The minimum must not exceed the maximum, as std::clamp
// requires.
bool DropItemHealingStationAbilityBehavior::GetPoint(const DropItemCasts& casts, Vector3 charPosition,
                                                     Vector3 desiredPosition, float minForwardDist,
                                                     float maxForwardDist) {
    const float distance =
        std::clamp(Length((desiredPosition - charPosition).WithY(0)), minForwardDist, maxForwardDist);
    return FindPositionOnHorizontalSurface(casts, desiredPosition, charPosition, distance);
}

bool DropItemHealingStationAbilityBehavior::FindPositionOnHorizontalSurface(const DropItemCasts& casts,
                                                                            Vector3 desiredPos, Vector3 charPos,
                                                                            float distance) {
    const Vector3 along = desiredPos - charPos;
    const float horizontal = Length(along.WithY(0));
    // A view straight up or down has no horizontal direction to follow, and the division below
    // would be by almost zero. Such a view yields no point, whatever the minimum distance.
    if (horizontal <= 1e-5F) {
        return false;
    }
    // Scales the whole vector, height included, so that its horizontal length becomes `distance`
    // and the sample stays on the line of view. For an offset of (3, -4, 0) and a distance of 6,
    // the factor is 2 and the sample lies at (6, -8, 0) from the character.
    const Vector3 sample = charPos + along * (distance / horizontal);
    // The search has to span the height between the sample and both the character and the desired
    // point, and is never smaller than MaxNavMeshSearchDistance. In the example above the
    // differences are 8 and 4, so the radius is 10; a sample 18 metres below the character would
    // raise it to 18.
    const float radius =
        std::max({std::abs(sample.y - charPos.y), std::abs(sample.y - desiredPos.y), MaxNavMeshSearchDistance});
    return casts.Navigation().NearestPoint(sample, radius).has_value();
}

// Fixes the place of this use: the point is taken first, then the ability's spawn position is
// reset, and the point goes into the activation parameters. The returned type is the same one that
// the server's spawn system for stations is constructed with.
const ComponentType* DropItemHealingStationAbilityBehavior::EnrichActivationParameters(Contexts& contexts,
                                                                                       ClientEntity& character,
                                                                                       ClientEntity& ability) const {
    DropPoint point;
    DropItemAbilityBehavior::GetPoint(contexts, character, ability, point);
    ResetSpawnPosition(ability);
    EntityUtils::GetOrAdd<DropItemHealingStationAbilityActivationParametersComponent>(ability) = {point.position,
                                                                                                  point.direction};
    return &ComponentType::Of<DropItemHealingStationAbilityActivationParametersComponent>();
}

// Writes the shared drop-item part first and then five station values without any tags.
// CreateServer reads them purely by position, so a change to the order or to a type here must be
// made there too. Settings of another kind give an empty result.
Bytes DropItemHealingStationAbilityAssetFactory::SerializeForServer(const IAbilitySettings& settings) const {
    FillBaseBitBuffer(settings);
    const auto* station = dynamic_cast<const IDropItemHealingStationAbilitySettings*>(&settings);
    if (station == nullptr) {
        return {};
    }
    _writer.WriteUInt(station->PoolAmount());
    _writer.WriteUInt(station->HealingPerTickAmount());
    _writer.WriteFloat(station->HealingTickInterval());
    _writer.WriteFloat(station->ZoneRadius());
    _writer.WriteFloat(station->ZoneHeight());
    return TakeBytes();
}

// Mirrors SerializeForServer: the base part must be read first, because it leaves the reader at
// the first station value. Then come two unsigned integers and three floats, in the order they
// were written.
void DropItemHealingStationAbilityAssetFactory::CreateServer(ServerContext&, ServerEntity& abilityEntity,
                                                             ReplicationComponent&, ByteSpan settingsBuffer) const {
    BitBufferSerializer reader(settingsBuffer);
    ReadBase(reader, abilityEntity);
    auto& spawner = EntityUtils::GetOrAdd<HealingStationSpawnerComponent>(abilityEntity, ReplicationKind::Public);
    spawner.poolAmount = reader.ReadUInt();
    spawner.healingPerTickAmount = reader.ReadUInt();
    spawner.healingTickInterval = reader.ReadFloat();
    spawner.zoneRadius = reader.ReadFloat();
    spawner.zoneHeight = reader.ReadFloat();
}

void DropItemHealingStationAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    _fields.Describe(fields);
    fields("poolAmount", _poolAmount);
    fields("healingPerTickAmount", _healingPerTickAmount);
    fields("healingTickInterval", _healingTickInterval);
    fields("zoneRadius", _zoneRadius);
    fields("zoneHeight", _zoneHeight);
}

// A missing model is only logged. Loading goes on and the description keeps its other values.
void DropItemHealingStationAbilityDescription::OnLoaded() {
    if (!_fields.model) {
        Log.Error("{0} does not have a valid model", Object().Name());
    }
}

const AbilityId& DropItemHealingStationAbilityDescription::Id() const {
    return Abilities::DropItemHealingStation;
}

IAbilityBehaviour& DropItemHealingStationAbilityDescription::Behaviour() const {
    return DropItemHealingStationAbilityBehavior::Instance();
}

// Refills one mutable settings object at each call and returns its address. The pointer stays
// valid as long as this description, but a later call overwrites what it points to, so a caller
// that needs the old values must copy them.
const IAbilitySettings* DropItemHealingStationAbilityDescription::AbilitySettings() const {
    _fields.Fill(_settings.values);
    // Set after Fill, so that it holds whatever the shared fields put there.
    _settings.values.canBeAttackedByAlly = false;
    _settings.poolAmount = _poolAmount;
    _settings.healingPerTickAmount = _healingPerTickAmount;
    _settings.healingTickInterval = _healingTickInterval;
    _settings.zoneRadius = _zoneRadius;
    _settings.zoneHeight = _zoneHeight;
    return &_settings;
}

// Stores the settings as bytes, in the layout that CreateServer reads. AbilitySettings returns the
// address of a member and so is never null here.
const ComponentType* DropItemHealingStationAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.ReplaceDropItemHealingStationAbilitySettings({_assets.SerializeForServer(*AbilitySettings())});
    return &ComponentType::Of<DropItemHealingStationAbilitySettingsComponent>();
}

ServerSpawnDropItemHealingStationSystem::ServerSpawnDropItemHealingStationSystem(Contexts& contexts,
                                                                                 IEntityIdentityFactory& entityIdentity,
                                                                                 const ITimeService& timeService)
    : ServerSpawnDropItemKindSystem(contexts, entityIdentity, timeService,
                                    ComponentType::Of<DropItemHealingStationAbilityActivationParametersComponent>()) {}

void ServerSpawnDropItemHealingStationSystem::RemoveOldStation(RukActorId actorId) const {
    for (ServerEntity& owned : _contexts.server().GetEntitiesWithOwnerId(actorId)) {
        // The actor's id is also the owner id of the regeneration entities that AddNewTargets
        // creates, so the component check is what limits the removal to stations.
        if (owned.hasHealingStation()) {
            DestroyCompanion::DestroyImmediately(owned);
        }
    }
}

// Removes the actor's earlier station first, and that happens even if the checks after it stop the
// new one. A new station needs a spawned character that can still be found, and an ability that
// carries the station's numbers.
void ServerSpawnDropItemHealingStationSystem::Spawn(const ServerEntity& actor, const ServerEntity& ability,
                                                    const SpawnRequest& request) {
    RemoveOldStation(actor.actor().ActorId);
    const ServerEntity* character =
        actor.hasSpawnedCharacter() ? _contexts.server().FindEntity(actor.spawnedCharacter().CharacterId) : nullptr;
    if (character == nullptr || !ability.hasHealingStationAbility()) {
        return;
    }
    const HealingStationAbilityComponent& healing = ability.healingStationAbility();
    // Read without a check of its own: ServerEnrichAbility adds this component together with the
    // one tested above.
    const DropItemAbilityComponent& settings = ability.dropItemAbility();
    ServerEntity& station = CreateItem(actor, *character, ability, request, Abilities::DropItemHealingStation);
    station.AddHealingStationAbility(healing);
    station.isCanBeAttackedByAlly(settings.canBeAttackedByAlly);
    station.isVisibilityTrackAbility(true);
    // The amounts are copied bit for bit.
    station.AddHealingStation({settings.assetName, static_cast<std::uint32_t>(healing.poolAmount),
                               static_cast<std::uint32_t>(healing.healingPerTickAmount), healing.healingTickInterval,
                               healing.zoneRadius, healing.zoneHeight});
    // Starts empty, but has to be there: the tracker's group matches only stations that have a
    // target list.
    station.AddHealingStationTargetList({});
    const auto pool = static_cast<std::uint32_t>(healing.poolAmount);
    // Both values begin at the full pool amount.
    EntityUtils::GetOrAdd<HealthRegenerationPoolComponent>(station) = {pool, pool};
    // A bot's station is reported on by the client that runs the bot.
    if (character->hasAiBrain()) {
        station.AddAiBrain(character->aiBrain());
    }
    ReplicationUtils::AddReplication(station);
    // The list names component types, not what this station happens to hold: AiBrainComponent is
    // in it although only a bot's station gets one.
    Publish(station,
            {&Of(OwnerIdComponent{}), &Of(ParentComponent{}), &Of(PositionComponent{}), &Of(DirectionComponent{}),
             &Of(RelatedToAbilityComponent{}), &Of(EntityIdentityComponent{}), &Of(DropItemComponent{}),
             &Of(CanBeAttackedByAllyComponent{}), &Of(HealthComponent{}), &Of(MaxHealthComponent{}),
             &Of(TeamComponent{}), &ComponentType::Of<VisibilityTrackAbility>(), &Of(HealingStationComponent{}),
             &Of(HealingStationAbilityComponent{}), &Of(HealingStationTargetListComponent{}), &Of(AiBrainComponent{})});
}

// The group asks for an identity as well, because UpdateStation uses the id both to find a
// station's regenerations and as the key of its previous list.
ServerHealingStationTargetTrackerSystem::ServerHealingStationTargetTrackerSystem(Contexts& contexts,
                                                                                 const ITimeService& timeService)
    : _server(contexts.server()), _time(timeService),
      _stations(_server.GetGroup(ServerMatcher::AllOf(
          ServerMatcher::HealingStation, ServerMatcher::HealingStationTargetList, ServerMatcher::EntityIdentity))) {}

// Counts down by frame time and checks all stations in the same frame. With no stations it returns
// before the countdown, so the delay stands still and old lists wait until a later check with a
// station.
void ServerHealingStationTargetTrackerSystem::Execute() {
    if (_stations.IsEmpty()) {
        return;
    }
    _delay -= _time.TimeSinceLastFrameSeconds();
    if (_delay > 0) {
        return;
    }
    // Starts a full delay again and drops the overshoot. With frames of 0.3 seconds, a delay of 1
    // runs out at the fourth frame, so checks come 1.2 seconds apart.
    _delay = Delay;
    for (const ServerEntity& station : _stations) {
        UpdateStation(station);
    }
    ForgetRemovedStations();
}

// Brings a station's regenerations in line with its list. If the previous list was {1, 2} and the
// current one is {2, 3}, target 3 gains a regeneration, target 2 keeps its own and those of target
// 1 are destroyed. The helpers work on the member vectors filled here, so these must be set before
// the helpers are called.
void ServerHealingStationTargetTrackerSystem::UpdateStation(const ServerEntity& station) {
    const HealingStationComponent& settings = station.healingStation();
    const RukEntityId stationId = station.entityIdentity().value;
    _currentTargets = station.healingStationTargetList().targetList;
    // A station seen for the first time gets an empty list here, so its first check can only add
    // targets. The reference is written through at the end, so nothing in between may erase from
    // _lastLists.
    std::vector<std::uint32_t>& last = GetLastTargetList(stationId);
    _lastTargets = last;

    // The set is walked whole before anything is made or destroyed, so that it does not change under the walk.
    _entities.clear();
    for (ServerEntity& regeneration : _server.GetEntitiesWithHealthRegenerationFromPool(stationId)) {
        _entities.push_back(&regeneration);
    }
    AddNewTargets(station.ownerId().Value, stationId, settings.healingPerTickAmount, settings.healingTickInterval);
    RemoveLostTargets();
    // Stored only after both steps, as the list that the next check will find lost targets from.
    last = _currentTargets;
}

// Compares the list with the regenerations that exist, not with the previous list. A target that
// is still listed but has lost its regeneration in some other way therefore gets a new one at the
// next check.
void ServerHealingStationTargetTrackerSystem::AddNewTargets(RukActorId stationOwnerId, RukEntityId stationId,
                                                            std::uint32_t healingPerTickAmount, float interval) {
    for (const std::uint32_t targetId : _currentTargets) {
        if (HasRegenerationTarget(targetId)) {
            continue;
        }
        _log.Info("Healing station add target {0}", targetId);
        ServerEntity& regeneration = _server.CreateEntity();
        regeneration.AddOwnerId({stationOwnerId});
        regeneration.AddHealthRegenerationTarget({RukEntityId(targetId)});
        regeneration.AddHealthRegeneration({healingPerTickAmount, interval});
        // This link to the station is what UpdateStation looks regenerations up by. Without it,
        // the next check would not find this one and would create another.
        regeneration.AddHealthRegenerationFromPool({stationId});
        TickTimeCompanion::StartTick(regeneration, interval);
    }
}

// Goes through the previous list, because a target that has left is no longer in the current one.
// A lost target whose regeneration has already gone is passed over without a log entry.
void ServerHealingStationTargetTrackerSystem::RemoveLostTargets() {
    for (const std::uint32_t targetId : _lastTargets) {
        if (IsCurrentTargetContains(targetId)) {
            continue;
        }
        FillRegenerationList(targetId);
        if (_regeneration.empty()) {
            continue;
        }
        _log.Info("Healing station remove target {0}", targetId);
        for (ServerEntity* regeneration : _regeneration) {
            DestroyCompanion::DestroyImmediately(*regeneration);
        }
    }
}

bool ServerHealingStationTargetTrackerSystem::HasRegenerationTarget(std::uint32_t targetId) const {
    return std::ranges::any_of(_entities, [&](const ServerEntity* regeneration) {
        return regeneration->hasHealthRegenerationTarget() &&
               regeneration->healthRegenerationTarget().targetId == RukEntityId(targetId);
    });
}

bool ServerHealingStationTargetTrackerSystem::IsCurrentTargetContains(std::uint32_t target) const {
    return std::ranges::find(_currentTargets, target) != _currentTargets.end();
}

// Collects every regeneration of the target, not just the first, so that none is left behind when
// the target goes.
void ServerHealingStationTargetTrackerSystem::FillRegenerationList(std::uint32_t targetId) {
    _regeneration.clear();
    for (ServerEntity* regeneration : _entities) {
        if (regeneration->hasHealthRegenerationTarget() &&
            regeneration->healthRegenerationTarget().targetId == RukEntityId(targetId)) {
            _regeneration.push_back(regeneration);
        }
    }
}

// Drops the previous lists of stations that no longer exist, which would otherwise pile up as
// stations are replaced.
void ServerHealingStationTargetTrackerSystem::ForgetRemovedStations() {
    // Execute has just given each station in the group a list, so equal counts mean that there is
    // no leftover. Three lists for two stations mean one is stale, and the walk below finds it.
    // The cmp_equal call compares correctly even if the two counts differ in signedness.
    if (std::cmp_equal(_lastLists.size(), _stations.Count())) {
        return;
    }
    // The ids are gathered first, since erasing from the map while walking it could invalidate the
    // iteration.
    std::vector<RukEntityId> gone;
    for (const auto& [stationId, list] : _lastLists) {
        const ServerEntity* station = _server.FindEntity(stationId);
        if (station == nullptr || !station->hasHealingStation()) {
            gone.push_back(stationId);
        }
    }
    for (const RukEntityId stationId : gone) {
        _lastLists.erase(stationId);
    }
}

ClientSpawnDropItemHealingStationSystem::ClientSpawnDropItemHealingStationSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::HealingStation.Added()), _contexts(contexts) {}

bool ClientSpawnDropItemHealingStationSystem::IsControlledBy(const ServerEntity& station, const Contexts&,
                                                             RukActorId actorId) {
    return AiCompanion::OwnerIs(station, actorId);
}

// Lets a mirror through only if it still has its station component and its twin exists without
// one. This keeps React from adding the component twice, and lets it use the twin without a null
// check.
bool ClientSpawnDropItemHealingStationSystem::Filter(const ServerEntity& mirror) const {
    const ClientEntity* twin = mirror.hasHealingStation() ? FindTwin(mirror, _contexts) : nullptr;
    return twin != nullptr && !twin->hasHealingStation();
}

void ClientSpawnDropItemHealingStationSystem::React(EntityBatch<ServerEntity> mirrors) {
    const RukActorId localPlayer = _contexts.client().localPlayer().Id;
    for (const ServerEntity& mirror : mirrors) {
        ClientEntity& station = *FindTwin(mirror, _contexts);
        station.AddHealingStation(mirror.healingStation());
        // The client's list starts empty and is not copied from the mirror.
        station.AddHealingStationTargetList({});
        station.isAlwaysShowHpBar(true);
        // The controlling client replicates its copy, since the target list originates there.
        // Every other client only follows the station, so it interpolates instead.
        if (IsControlledBy(mirror, _contexts, localPlayer)) {
            ReplicationUtils::AddReplication(station);
        } else {
            ClientInterpolationUtils::AddInterpolation(station);
        }
    }
}

} // namespace Qel::Lumo::Shared
