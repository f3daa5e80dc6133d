/*
 * Makes damage zones where shots hit, keeps them alike on all clients and reports who stands in
 * them. Meta loading first stores zone definitions under a link of source type and asset name.
 * When a locally controlled weapon hits, the tracker looks up that link, creates the zone entity
 * and queues a request, which a second system sends in batches; a third creates the zones that
 * other clients ask for. On each zone entity a view controller turns trigger touches into entries
 * in the local player's beholder, using a table of damage acceptors that the zones share within a
 * frame.
 */
#include "client/battle/combat_views/damage_zones/client_damage_zones.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "base/fields.h"
#include "client/battle/combat_views/weapons/weapon_view_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "platform/assets/assets.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/shield_components.h"
#include "shared/combat/damage_acceptors.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/loadout/weapon_attributes.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/rpc.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("ClientDamageZoneUtils");
const Symbol ProcessName = Symbol::ValueOf("Process.ClientDamageZoneViewController");

// The team is read from the owner's entity in the server context. An owner without an entity or a
// team gives no value, which Accepts treats differently from a known team.
Maybe<Team> TeamOfOwner(const Contexts& contexts, RukActorId owner) {
    const ServerEntity* actor = contexts.server().GetEntityWithActor(owner);
    return actor != nullptr && actor->hasTeam() ? Some(actor->team().value) : std::nullopt;
}

/// The entities that take the damage of the colliders that the zones touched in a frame, and what the zones ask of
/// them, which the zones around a robot share. The touches of a frame are told at once, and telling them changes
/// nothing that this reads. The answers lie in an open table whose slots hold the frame they were found in, so a new
/// frame empties it without a pass or a free.
struct DamageAcceptorsOfTheFrame {
    struct Found {
        const Collider* collider = nullptr;
        DamageZoneTarget acceptor;
        // The starting value marks a slot that no frame has filled yet, on the understanding that
        // frame numbers are not negative.
        std::int64_t frame = -1;
    };

    // The size is zero or a power of two: it starts at 32 and doubles. SlotOf depends on this for
    // both its mask and its shift.
    std::vector<Found> found;
    std::size_t count = 0;
    std::int64_t frame = -1;

    // The returned reference points into the table, and a later call may grow the table and move
    // it, so use the answer before asking again.
    const DamageZoneTarget& Of(const Collider& collider, std::int64_t now, const Contexts& contexts) {
        if (now != frame) {
            // Has to be set before SlotOf runs, because SlotOf compares slots with this member to
            // tell free ones from taken ones.
            frame = now;
            count = 0;
        }
        // Keeps the table at most half full, so a probe always meets a free slot. With 32 slots
        // the sixteenth answer still fits, as 2 * 16 is not above 32, and the seventeenth makes it
        // grow to 64. An empty table grows here too, before SlotOf could index it.
        if (2 * (count + 1) > found.size()) {
            // Larger, with this frame's answers alone.
            std::vector<Found> former(std::max<std::size_t>(32, 2 * found.size()));
            // After the swap SlotOf probes the new, larger table, while `former` holds the old
            // answers to copy over. The count stays as it is, since the same answers go back in.
            std::swap(former, found);
            for (const Found& entry : former) {
                if (entry.frame == now) {
                    *SlotOf(*entry.collider) = entry;
                }
            }
        }
        Found* slot = SlotOf(collider);
        if (slot->frame != now) {
            *slot = {&collider, Find(collider, contexts), now};
            ++count;
        }
        return slot->acceptor;
    }

    // A collider with no acceptor gives an empty target, and Of stores that as well, so a wall
    // under several zones is searched once a frame. An acceptor without an identity counts as
    // none, because the zones report by identity.
    static DamageZoneTarget Find(const Collider& collider, const Contexts& contexts) {
        ClientEntity* entity = PhysicalDamageAcceptorCompanion::FindDamageAcceptor(collider.Object());
        if (entity == nullptr || !entity->hasEntityIdentity()) {
            return {};
        }
        // An owned target may still have no team. Both facts are kept because Accepts lets unowned
        // targets through before it compares teams.
        const bool owned = entity->hasOwnerId();
        return {entity, entity->isIgnoreFloorDamageZone(), entity->hasShield(), owned,
                owned ? TeamOfOwner(contexts, entity->ownerId().Value) : std::nullopt};
    }

    Found* SlotOf(const Collider& collider) {
        // Addresses end in zeros, which the product moves into the top bits that are kept.
        const std::size_t mask = found.size() - 1;
        // Linear probing from a hashed start. For 32 slots the shift is 64 - 5 = 59, which leaves
        // the top five bits, a number from 0 to 31. The walk wraps round with the mask and stops
        // at this collider's slot or at one left from another frame, which counts as free.
        for (std::size_t slot = (reinterpret_cast<std::uintptr_t>(&collider) * 0x9E3779B97F4A7C15U) >>
                                (64 - std::countr_zero(found.size()));
             ; slot = (slot + 1) & mask) {
            Found& entry = found[slot];
            if (entry.frame != frame || entry.collider == &collider) {
                return &entry;
            }
        }
    }
};

/// The local player's robot or one of the bots that this client runs.
bool IsControlledLocally(const ClientEntity& weapon, const Contexts& contexts, RukActorId localPlayerId) {
    return AiCompanion::ControlledBy(weapon, contexts, localPlayerId);
}

/// Makes the zones of the hits of weapons that this client controls, and asks the room to have the others make them.
class ClientDamageZoneHitTrackerSystem final : public ReactiveSystem<ClientEntity> {
public:
    ClientDamageZoneHitTrackerSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                     RukActorId localPlayerId,
                                     std::shared_ptr<DamageZoneRequestsAggregator> damageZoneRequestsAggregator)
        : ReactiveSystem(contexts.client(), ClientMatcher::Hit.Added()), _contexts(contexts), _gameConfig(gameConfig),
          _localPlayerId(localPlayerId), _damageZoneRequestsAggregator(std::move(damageZoneRequestsAggregator)) {}

private:
    // React reads the hit of whatever passes here, so an entity without one must be dropped first.
    bool Filter(const ClientEntity& entity) const override { return entity.hasHit(); }

    void React(EntityBatch<ClientEntity> hits) override {
        for (const ClientEntity& hit : hits) {
            Track(hit.hit());
        }
    }

    void Track(const HitComponent& hit) {
        const ClientEntity* weapon = _contexts.client().GetEntityWithEntityIdentity(hit.sourceId);
        // The asset is required because its name forms the fallback link at the end, and local
        // control because every other client makes its zones from requests instead.
        if (weapon == nullptr || !weapon->hasWeapon() || !weapon->IsEnabled() || !weapon->hasAsset() ||
            !IsControlledLocally(*weapon, _contexts, _localPlayerId)) {
            return;
        }
        // The trigger's own link goes first, so a projectile can bring its own zone. If it has no
        // link, or the link yields no zone, the weapon's link is tried next; at most one zone
        // comes from a hit.
        if (const ClientEntity* trigger = hit.trigger.Get(); trigger != nullptr && trigger->hasMetaSourceLink() &&
                                                             TryCreate(*weapon, trigger->metaSourceLink().link, hit)) {
            return;
        }
        TryCreate(*weapon, MetaSourceLink(MetaSourceType::Weapon, weapon->asset().Name), hit);
    }

    bool TryCreate(const ClientEntity& weapon, const MetaSourceLink& link, const HitComponent& hit) {
        // Nothing is asked of the other clients unless the zone could be made here, and the false
        // result lets Track move on to the next link.
        if (!ClientDamageZoneUtils::CreateDamageZoneFromMeta(_contexts, _gameConfig, weapon, link, hit.position)) {
            return false;
        }
        _damageZoneRequestsAggregator->RequestDamageZoneOnOtherClients(weapon, link, hit.position);
        return true;
    }

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    const RukActorId _localPlayerId;
    std::shared_ptr<DamageZoneRequestsAggregator> _damageZoneRequestsAggregator;
};

/// Sends the zones made here on the fourth frame that has any.
class ClientDamageZoneSendRequestsToServerSystem final : public IExecuteSystem {
public:
    static constexpr int AggregationPeriod = 4;

    ClientDamageZoneSendRequestsToServerSystem(Contexts& contexts,
                                               std::shared_ptr<DamageZoneRequestsAggregator> aggregator)
        : _contexts(contexts), _aggregator(std::move(aggregator)) {}

    void Execute() override {
        // Frames without requests end at the first test and do not count. With requests waiting,
        // the counter goes 4, 3, 2 and returns each time; on the fourth such frame it is 1, the
        // batch goes out and the counter starts over at 4. A zone can therefore wait up to three
        // frames for others to join its message.
        if (_aggregator->RequestsCount() == 0 || _framesToSend-- != 1) {
            return;
        }
        // The list is moved out, which leaves its contents unspecified, so Clean must follow
        // before anything is counted or added again.
        Rpc::ScheduleRpcCall(_contexts, SpawnDamageZoneRPC{std::move(_aggregator->GetRequests())});
        _aggregator->Clean();
        _framesToSend = AggregationPeriod;
    }

private:
    Contexts& _contexts;
    int _framesToSend = AggregationPeriod;
    std::shared_ptr<DamageZoneRequestsAggregator> _aggregator;
};

/// Makes the zones that other clients made, which the room relays.
class ClientDamageZoneHandleRemoteSpawnRequestSystem final : public NetworkMessageHandlerBase<SpawnDamageZoneRPC> {
public:
    ClientDamageZoneHandleRemoteSpawnRequestSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                   RukActorId localPlayerId)
        : NetworkMessageHandlerBase(contexts), _contexts(contexts), _gameConfig(gameConfig),
          _localPlayerId(localPlayerId) {}

private:
    void Handle(const SpawnDamageZoneRPC& message) override {
        for (const SpawnDamageZoneRequest& request : message.SpawnRequests) {
            const ClientEntity* weapon =
                _contexts.client().GetEntityWithEntityIdentity(RukEntityId(request.ZoneParentId));
            // This client made the zones of the weapons that it controls already.
            if (weapon == nullptr || IsControlledLocally(*weapon, _contexts, _localPlayerId)) {
                continue;
            }
            const MetaSourceLink link(static_cast<MetaSourceType>(request.ZoneMetaLinkType), request.ZoneMetaLinkName);
            // Calls the creating function directly and not through the aggregator, so a relayed
            // zone is not requested again and messages do not bounce between clients.
            ClientDamageZoneUtils::CreateDamageZoneFromMeta(_contexts, _gameConfig, *weapon, link,
                                                            request.SpawnPosition);
            if (Log.IsDebugEnabled()) {
                Log.Debug("Create damage zone remotely (weapon_id={0},meta_source_type={1},meta_source_asset={2},"
                          "position={3})",
                          request.ZoneParentId, static_cast<int>(link.SourceType), link.AssetName,
                          request.SpawnPosition);
            }
        }
    }

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    const RukActorId _localPlayerId;
};

/// The battle begins on a clean field: the zones of the warm-up go.
class ClientRemoveDamageZonesOnFinishWarmUpSystem final : public ReactiveSystem<EventsEntity> {
public:
    explicit ClientRemoveDamageZonesOnFinishWarmUpSystem(Contexts& contexts)
        : ReactiveSystem(contexts.events(), EventsMatcher::EnterGameState.Added()),
          _zones(contexts.client().GetGroup(ClientMatcher::DamageZoneDescription)) {}

private:
    bool Filter(const EventsEntity& event) const override {
        // Entering any other game state leaves the zones alone.
        return event.hasEnterGameState() && event.enterGameState().state == GameStates::Battle;
    }

    void React(EntityBatch<EventsEntity>) override {
        // The pointers are gathered first because destroying a zone takes it out of the group,
        // which must not happen while the group is being walked. Clearing the list afterwards
        // leaves no pointers to destroyed entities.
        for (ClientEntity& zone : _zones) {
            _reusable.push_back(&zone);
        }
        for (ClientEntity* zone : _reusable) {
            zone->Destroy();
        }
        _reusable.clear();
    }

    Group<ClientEntity>& _zones;
    std::vector<ClientEntity*> _reusable;
};

ClientEntity* FindLocalActor(Contexts& contexts) {
    ClientContext& client = contexts.client();
    return client.hasLocalPlayer() ? client.GetEntityWithActor(client.localPlayer().Id) : nullptr;
}

} // namespace

void DamageZoneDescriptionBase::Describe(Fields& fields) {
    fields("damageZoneGroupType", damageZoneGroupType);
    fields("damage", damage);
    fields("damageShields", damageShields);
}

// GetOrAdd reuses a component that the entity has already, and the values are overwritten either
// way.
void DamageZoneDescriptionBase::CreateMeta(MetaEntity& zoneMeta) const {
    auto& description = EntityUtils::GetOrAdd<DamageZoneDescriptionComponent>(zoneMeta);
    description.damage = damage;
    description.damageGroupType = damageZoneGroupType;
    description.damageShields = damageShields;
}

void HexagonDamageZoneDescription::Describe(Fields& fields) {
    DamageZoneDescriptionBase::Describe(fields);
    fields.Required("asset", asset);
    fields("zoneRadius", zoneRadius);
    fields("lifeTime", lifeTime);
    fields("maxHeight", maxHeight);
    fields("snapToGroundCenterPoint", snapToGroundCenterPoint);
}

// Fills both the description and the generator component. CreateDamageZoneFromMeta needs the two
// together and skips a definition that lacks either.
void HexagonDamageZoneDescription::CreateMeta(MetaEntity& zoneMeta) const {
    DamageZoneDescriptionBase::CreateMeta(zoneMeta);
    auto& generator = EntityUtils::GetOrAdd<DamageZoneGeneratorComponent>(zoneMeta);
    generator.asset = asset;
    generator.zoneHeight = maxHeight;
    generator.zoneRadius = zoneRadius;
    generator.zoneToGroundCenterPoint = snapToGroundCenterPoint;
    generator.lifeTime = lifeTime;
}

void WeaponDamageZoneSettings::Describe(Fields& fields) {
    fields("damageZone", damageZone);
}

void WeaponDamageZoneSettings::CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider,
                                                 SceneObject& rootSource, MetaId rootId) {
    if (damageZone) {
        // The link uses the name of the weapon's root object, while Track builds its link from the
        // weapon's asset name. The zone is found only when the two names agree.
        ClientDamageZoneUtils::DefineDamageZone(metaContext, metaIdProvider, rootId,
                                                MetaSourceLink(MetaSourceType::Weapon, rootSource.Name()), *damageZone);
    }
}

// Stores one zone as a meta entity of its own beneath rootId. The source link is what
// CreateDamageZoneFromMeta searches by later, so it must be built the same way on both sides.
void ClientDamageZoneUtils::DefineDamageZone(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, MetaId rootId,
                                             const MetaSourceLink& metaSourceLink,
                                             const DamageZoneDescriptionBase& damageZoneSettings) {
    MetaEntity& zone = CreateDescription(metaContext, metaIdProvider);
    zone.AddMetaParentId({rootId});
    zone.AddMetaSourceLink({metaSourceLink});
    damageZoneSettings.CreateMeta(zone);
}

// Looks up the weapon's counterpart in the server context and searches its group map by asset
// name; the source type plays no part. The output is reset first, so on false it holds a default
// id and not a leftover. The weapon must have an identity.
bool ClientDamageZoneUtils::FindDamageZoneGroupId(const Contexts& contexts, const ClientEntity& weapon,
                                                  const MetaSourceLink& metaSourceLink,
                                                  DamageZoneGroupId& outDamageZoneGroupId) {
    outDamageZoneGroupId = {};
    const ServerEntity* mirror = contexts.server().GetEntityWithEntityIdentity(weapon.entityIdentity().value);
    if (mirror == nullptr || !mirror->hasDamageZoneGroupsMap()) {
        return false;
    }
    for (const auto& [name, groupId] : mirror->damageZoneGroupsMap().zones) {
        if (name == metaSourceLink.AssetName) {
            outDamageZoneGroupId = groupId;
            return true;
        }
    }
    return false;
}

// Returns true only if a zone was made. Without a group for the link it stops before any
// definition is read, and of several definitions under one link the first that has both components
// is used.
bool ClientDamageZoneUtils::CreateDamageZoneFromMeta(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                     const ClientEntity& weapon, const MetaSourceLink& metaSourceLink,
                                                     Vector3 position) {
    DamageZoneGroupId groupId;
    if (!FindDamageZoneGroupId(contexts, weapon, metaSourceLink, groupId)) {
        return false;
    }
    for (const MetaEntity& definition : contexts.meta().GetEntitiesWithMetaSourceLink(metaSourceLink)) {
        if (definition.hasDamageZoneDescription() && definition.hasDamageZoneGenerator()) {
            CreateDamageZone(contexts, gameConfig, weapon, position, groupId, definition.damageZoneDescription(),
                             definition.damageZoneGenerator());
            return true;
        }
        // Reached when one of the two components is absent: the definition is logged and the
        // search goes on with the next.
        Log.Error("Damage zone group without one of required component (description={0},generator={1})",
                  definition.hasDamageZoneDescription(), definition.hasDamageZoneGenerator());
    }
    return false;
}

ClientEntity& ClientDamageZoneUtils::CreateDamageZone(
    Contexts& contexts, const Model::LumoGameConfig& gameConfig, const ClientEntity& weapon, Vector3 position,
    DamageZoneGroupId damageZoneGroupId, const DamageZoneDescriptionComponent& damageZoneDescription,
    const DamageZoneGeneratorComponent& damageZoneGeneratorComponent) {
    // Works on a copy, since the definition in the meta context serves later zones as well and
    // must not take on one weapon's attributes.
    DamageZoneGeneratorComponent generator = damageZoneGeneratorComponent;
    if (const auto* description = gameConfig.Weapons.Find(weapon.weapon().id)) {
        const WeaponAttributes attributes(**description, weapon.weapon());
        // The definition's own value goes in as the fallback. With a radius of 3 in the definition
        // and 4.5 in the weapon's attributes the zone gets 4.5. A weapon that the config does not
        // list keeps the definition's values throughout.
        generator.zoneRadius =
            attributes.GetFloat(Engine::BundleKey(DamageZoneConst::ZoneRadius), generator.zoneRadius);
        generator.zoneHeight =
            attributes.GetFloat(Engine::BundleKey(DamageZoneConst::ZoneHeight), generator.zoneHeight);
        generator.zoneToGroundCenterPoint = attributes.GetBool(
            Engine::BundleKey(DamageZoneConst::ZoneToGroundCenterPoint), generator.zoneToGroundCenterPoint);
        generator.lifeTime = attributes.GetFloat(Engine::BundleKey(DamageZoneConst::LifeTime), generator.lifeTime);
    }
    ClientEntity& zone = contexts.client().CreateEntity();
    // A weapon without an owner gives the zone to the system actor, so the zone has an owner in
    // every case.
    zone.AddOwnerId({weapon.hasOwnerId() ? weapon.ownerId().Value : RukActorId::System});
    // The parent and the group reference below together form the id under which InitZone reports,
    // as no identity is added here.
    zone.AddParent({weapon.entityIdentity().value});
    zone.AddAsset({.Name = generator.asset, .Group = "DamageZones", .createAsync = false});
    zone.AddPosition({position});
    zone.AddDamageZoneGroupRef({damageZoneGroupId});
    zone.AddDamageZoneDescription(damageZoneDescription);
    // Read before the generator is moved into the zone, because the moved-from object should not
    // be relied on afterwards.
    const float lifeTime = generator.lifeTime;
    zone.AddDamageZoneGenerator(std::move(generator));
    DestroyCompanion::DestroyAfter(zone, lifeTime);
    return zone;
}

void ClientProjectileDamageZoneMetaLoadSystem::LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider,
                                                              MetaId rootId, MetaEntity&, SceneObject& rootSource) {
    const auto* weapon = rootSource.Find<WeaponViewController>();
    if (weapon != nullptr && weapon->Projectile()) {
        DefineZones(contexts, metaIdProvider, rootId, *weapon->Projectile());
    }
}

// Walks the projectiles that this one fires before it handles its own zone, so a projectile
// without a zone still has those of its fired ones defined. All of them go under the same rootId.
// The chain of fired projectiles must not lead back to itself, since the recursion ends only at
// one that fires nothing.
void ClientProjectileDamageZoneMetaLoadSystem::DefineZones(Contexts& contexts, IMetaIdProvider& metaIdProvider,
                                                           MetaId rootId, const ProjectileSettings& projectile) {
    for (const ProjectileShootingTrigger& trigger : projectile.shootingSettings) {
        if (trigger.shootingSettings) {
            for (const AssetRef<ProjectileSettings>& fired : trigger.shootingSettings->projectiles) {
                if (fired) {
                    DefineZones(contexts, metaIdProvider, rootId, *fired);
                }
            }
        }
    }
    if (!projectile.zone) {
        return;
    }
    const SceneObject& zone = _assets.Template(projectile.zone.path);
    const HexagonDamageZoneDescription* hexagon = zone.Find<HexagonDamageZoneDescription>();
    // A template without the hexagon component may carry weapon settings that refer to one. If
    // neither is found, no zone is defined and loading goes on.
    if (hexagon == nullptr) {
        const auto* settings = zone.Find<WeaponDamageZoneSettings>();
        hexagon = settings != nullptr ? settings->damageZone.Get() : nullptr;
    }
    if (hexagon != nullptr) {
        ClientDamageZoneUtils::DefineDamageZone(contexts.meta(), metaIdProvider, rootId,
                                                MetaSourceLink(MetaSourceType::Projectile, projectile.name), *hexagon);
    }
}

void ClientDamageZoneGameModule::Init(Contexts& contexts, ClientGameBuilder& builder) {
    builder.finishWarmUp.Add<ClientRemoveDamageZonesOnFinishWarmUpSystem>(contexts);
}

void ClientDamageZoneGameModule::AddSystems(ClientExecutionPipeline& frame, Contexts& contexts,
                                            const Model::LumoGameConfig& gameConfig, RukActorId localPlayerId) {
    // The tracker and the sender must get the same aggregator, as one fills it and the other
    // empties it. Both systems share its ownership, so it outlives this function.
    const auto aggregator = std::make_shared<DamageZoneRequestsAggregator>();
    frame.Add<ClientDamageZoneHitTrackerSystem>(contexts, gameConfig, localPlayerId, aggregator);
    frame.Add<ClientDamageZoneSendRequestsToServerSystem>(contexts, aggregator);
    frame.Add<ClientDamageZoneHandleRemoteSpawnRequestSystem>(contexts, gameConfig, localPlayerId);
}

void IgnoreFloorDamageZone::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.isIgnoreFloorDamageZone(true);
}

void IgnoreFloorDamageZone::DetachFromEntity(ClientEntity& entity) {
    entity.isIgnoreFloorDamageZone(false);
}

void ClientDamageZoneViewController::Describe(Fields& fields) {
    fields("damageShields", damageShields);
    fields("frameCount", frameCount);
    fields("isFloorDamageZone", isFloorDamageZone);
}

void ClientDamageZoneViewController::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _contexts = &contexts;
    _entity = entity;
    // Read once, when the view is attached. A later change of the owner's team does not reach this
    // zone.
    _team = entity.hasOwnerId() ? TeamOfOwner(contexts, entity.ownerId().Value) : std::nullopt;
    // Needs _contexts and _entity, so it comes after them, and it runs before the process exists
    // so that Handle finds the player and zone id settled.
    InitZone();
    _process = ProcessUtils::CreateProcess(contexts.client(), ProcessName, AnyRef<IProcessHandler>(*this));
}

void ClientDamageZoneViewController::InitZone() {
    _targets.clear();
    ClientEntity* actor = FindLocalActor(*_contexts);
    // An actor without a beholder is treated as no player at all. The zone then accepts no
    // targets, as Learn asks for a player that has one.
    _localPlayer = actor != nullptr && actor->hasZoneBeholder() ? actor : nullptr;
    const ClientEntity& zone = *_entity;
    // A zone with its own identity reports alone. Others report under their parent and group, so
    // two zones that one weapon leaves in the same group share an id and count as one. With
    // neither there is no id, and nothing is reported.
    if (zone.hasEntityIdentity()) {
        _zoneId = ZoneInstanceId::Specific(zone.entityIdentity().value);
    } else if (zone.hasDamageZoneGroupRef() && zone.hasParent()) {
        _zoneId = ZoneInstanceId::Group(zone.parent().Value, zone.damageZoneGroupRef().groupId);
    } else {
        _zoneId = {};
    }
}

void ClientDamageZoneViewController::DetachFromEntity(ClientEntity&) {
    if (ClientEntity* process = _process.Get()) {
        process->Destroy();
    }
    // Runs before the references below are cleared, because it needs the player to withdraw the
    // sightings; otherwise the beholder would keep entities for a zone that is gone.
    if (ClientEntity* player = _localPlayer.Get(); player != nullptr && _zoneId && player->hasZoneBeholder()) {
        for (const auto& [id, frames] : _entitiesInsideZone) {
            DamageZoneBeholderCompanion::RemoveEntityInZone(player->zoneBeholder(), *_zoneId, id);
        }
    }
    _entitiesInsideZone.clear();
    _targets.clear();
    _process = nullptr;
    _localPlayer = nullptr;
    _entity = nullptr;
    _contexts = nullptr;
}

// Applies the floor and shield rules first and the teams last. A zone without a team accepts
// whoever is left. For a zone of side A, a target owned by someone of A is refused, while one of
// B, an unowned one and one whose owner has no team are accepted.
bool ClientDamageZoneViewController::Accepts(const DamageZoneTarget& target) const {
    if (isFloorDamageZone && target.ignoresFloor) {
        return false;
    }
    if (!damageShields && target.shielded) {
        return false;
    }
    if (!_team) {
        return true;
    }
    return !target.owned || target.ownerTeam != _team;
}

// Finds what this zone worked out about a collider earlier in the same frame, or works it out now.
// The reference points into _targets and lasts until the next entry is added.
ClientDamageZoneViewController::Known& ClientDamageZoneViewController::KnownOf(const Collider& other) const {
    if (Time().frame == _targetsFrame) {
        if (const auto known = std::ranges::find(_targets, &other, &Known::collider); known != _targets.end()) {
            return *known;
        }
    }
    return Learn(other);
}

ClientDamageZoneViewController::Known& ClientDamageZoneViewController::Learn(const Collider& other) const {
    // The first question in a new frame drops the old answers, so shields, teams and the reported
    // marks are fresh in each frame.
    if (Time().frame != _targetsFrame) {
        _targetsFrame = Time().frame;
        _targets.clear();
    }
    ClientEntity* target = nullptr;
    const ClientEntity* player = _localPlayer.Get();
    // A target is recorded only when player, beholder and zone id are all there, which
    // OnTriggerStay counts on when it dereferences them.
    if (_contexts != nullptr && player != nullptr && player->hasZoneBeholder() && _zoneId) {
        // The search up the hierarchy is shared by the zones through the world's table. Accepts is
        // applied here, per zone, because the answer depends on the zone's own team and settings.
        const auto& acceptor = World().Get<DamageAcceptorsOfTheFrame>().Of(other, Time().frame, *_contexts);
        target = acceptor.entity != nullptr && Accepts(acceptor) ? acceptor.entity : nullptr;
    }
    // A refusal is stored too, as a null target, so the same collider is not examined again in
    // this frame.
    return _targets.emplace_back(Known{.collider = &other, .target = target});
}

void ClientDamageZoneViewController::OnTriggerStay(Collider& other) {
    Known& known = KnownOf(other);
    ClientEntity* target = known.target;
    // Another tile under the same collider tells what is reported already.
    if (target == nullptr || std::exchange(known.reported, true)) {
        return;
    }
    // The zones of one weapon and group share one sighting, which another of them may have dropped meanwhile.
    const RukEntityId id = target->entityIdentity().value;
    DamageZoneBeholderCompanion::RegisterEntityInZone(_localPlayer->zoneBeholder(), *_zoneId, id);
    // Each frame with a touch sets the countdown back to the full frameCount.
    _entitiesInsideZone[id] = frameCount;
}

ProcessState ClientDamageZoneViewController::Handle(Contexts& contexts, Shared::Entity&, float) {
    if (_entitiesInsideZone.empty()) {
        return ProcessState::Continue;
    }
    ClientEntity* player = _localPlayer.Get();
    _reusableIdsToRemove.clear();
    for (auto& [id, frames] : _entitiesInsideZone) {
        const ClientEntity* target = contexts.client().GetEntityWithEntityIdentity(id);
        // The decrement stands first so that it runs whatever the other tests say. With a
        // frameCount of 3, calls without a new touch leave 2, 1 and 0, and the third removes the
        // entity. A target that is gone or has no view leaves at once.
        if (--frames <= 0 || target == nullptr || ViewControllerCompanion::FindView(*target) == nullptr) {
            _reusableIdsToRemove.push_back(id);
        }
    }
    for (const RukEntityId id : _reusableIdsToRemove) {
        // The beholder is told only if it still exists, but the counter is erased regardless, so
        // an entity does not linger here after the player has gone.
        if (player != nullptr && player->hasZoneBeholder() && _zoneId) {
            DamageZoneBeholderCompanion::RemoveEntityInZone(player->zoneBeholder(), *_zoneId, id);
        }
        _entitiesInsideZone.erase(id);
    }
    _reusableIdsToRemove.clear();
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
