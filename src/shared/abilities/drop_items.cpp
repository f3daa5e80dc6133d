/*
 * Carries a drop item from a robot's template to an entity that both sides show. Template fields
 * become settings, which an asset factory packs into bytes and the room unpacks into `ItemSpawner`
 * on the ability. On a press, the client behaviours choose a point and store it on the ability as
 * activation parameters, the generic ones together with the item's values, which they take from
 * the ability's server twin. The spawn systems count down the delay and build the item with its
 * replicated components. A reactive system on the client then makes a local twin of each new item.
 */
#include "shared/abilities/drop_items.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/bots/ai_components.h"
#include "shared/camera/camera.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// Lengths at or below this count as zero, both for normalizing and for the division in
// `FindPositionOnHorizontalSurface`.
constexpr float DirectionThreshold = 1e-5F;
// Metres. The cast starts `NavMeshVerticalError` (3) above the mesh point, so 6 reaches equally
// far below it. Change the two together.
constexpr float GroundCastLength = 6;
constexpr LayerMask DropCastMask = LayerMask::Of(GameLayers::Default);

// Gives zero for a vector too short to have a direction, so no division by almost nothing can blow
// up the result.
Vector3 Normalize(Vector3 vector) {
    const float length = Length(vector);
    return length > DirectionThreshold ? vector / length : Vector3::Zero;
}

// The height difference is dropped before squaring. Compare the result with a squared distance or
// take its root.
float HorizontalDistanceSqr(Vector3 a, Vector3 b) {
    return LengthSquared((a - b).WithY(0));
}

// Null means either that the ability has no description yet or that its settings are of another
// kind. Callers treat both as an ability that cannot be used.
const IDropItemAbilitySettings* SettingsOf(const ClientEntity& ability) {
    return ability.hasAbilityDescription()
               ? dynamic_cast<const IDropItemAbilitySettings*>(ability.abilityDescription().Value->AbilitySettings())
               : nullptr;
}

const SceneObject* ViewOf(const ClientEntity& entity) {
    return entity.hasView() && entity.view().Controller ? &entity.view().Controller->Transform() : nullptr;
}

/// Where the player looks from: the robot's sight, else the battle camera.
Maybe<Vector3> EyeOf(Contexts& contexts, const ClientEntity& character) {
    // A sight without a transform counts as no sight, and the camera is tried next.
    if (character.hasSight() && character.sight().transform) {
        return character.sight().transform->Position();
    }
    if (const Camera* camera = CameraComponentHelper::GetCamera(contexts.client())) {
        return camera->Object().Position();
    }
    return {};
}

// Looks from the eye through the ability's view: forward to an obstacle, back a little, then down
// to the ground. Both casts must hit, so the search fails when nothing stands within `ForwardDist`
// or no ground lies within `DownDist`. `point.position` is written on success alone.
bool SearchFromView(Contexts& contexts, const ClientEntity& character, const ClientEntity& ability,
                    const IDropItemAbilitySettings& settings, DropPoint& point) {
    const SceneObject* view = ViewOf(ability);
    DropItemCasts* casts = DropItemCasts::Of(ability);
    const Maybe<Vector3> eye = EyeOf(contexts, character);
    if (view == nullptr || casts == nullptr || !eye) {
        return false;
    }
    // The search starts 4 metres above the view, and the heading is flattened, so the first cast
    // runs level however steeply the player looks down.
    const Vector3 start = view->Position() + Vector3::Up * DropItemAbilityBehavior::DefaultDropHeight;
    point.direction = Normalize((start - *eye).WithY(0));
    // `Raycast` only pulls its output nearer, so it has to begin at the far end of the ray. A zero
    // vector here would be kept whenever it was closer than the real hits.
    Vector3 target = start + point.direction * settings.ForwardDist();
    if (!casts->Raycast(start, point.direction, settings.ForwardDist(), target)) {
        return false;
    }
    // Steps back from the obstacle before looking down, so that the item does not end up inside
    // it. A hit 12 metres ahead gives a target 10 metres ahead.
    target -= point.direction * DropItemAbilityBehavior::OffsetFromWall;
    Vector3 ground = target + Vector3::Down * settings.DownDist();
    if (!casts->Raycast(target, Vector3::Down, settings.DownDist(), ground)) {
        return false;
    }
    point.position = ground;
    return true;
}

} // namespace

DropItemCasts::DropItemCasts(SceneWorld& world)
    : _physics(world.Get<PhysicsWorld>()), _navigation(world.Get<Platform::Navigation>()) {}

// `outPosition` is input as well as output: the caller seeds it with the farthest point of
// interest. The loop compares every hit and so relies on no order among them. The result is true
// even if no hit was nearer than the seed, in which case the seed stays.
bool DropItemCasts::Raycast(Vector3 position, Vector3 direction, float dist, Vector3& outPosition) {
    const int count = _physics.CastAll({position, direction, dist, 0, DropCastMask, Triggers::Hit}, _hits);
    for (int i = 0; i < count; ++i) {
        if (DistanceSquared(_hits[i].point, position) < DistanceSquared(outPosition, position)) {
            outPosition = _hits[i].point;
        }
    }
    return count > 0;
}

DropItemCasts* DropItemCasts::Of(const ClientEntity& entity) {
    return entity.hasView() && entity.view().Controller
               ? &entity.view().Controller->Component().World().Get<DropItemCasts>()
               : nullptr;
}

// One instance can serve every ability, since the behaviour has no fields and gets its state
// through the arguments.
DropItemAbilityBehavior& DropItemAbilityBehavior::Instance() {
    static DropItemAbilityBehavior instance;
    return instance;
}

// Tries the sources in a fixed order: the bot's target, the stored spawn position, the search from
// the view. The first two are taken as they are, with no distance or ground check here;
// `IsAbilityCanBeUsed` adds the minimum distance.
bool DropItemAbilityBehavior::GetPoint(Contexts& contexts, ClientEntity& character, ClientEntity& ability,
                                       DropPoint& point) {
    // Clears what the caller passed in, so a failed search leaves a zero position and not one from
    // an earlier call.
    point = {};
    if (character.hasAiAbilityTarget() && character.aiAbilityTarget().transform) {
        const SceneObject& target = *character.aiAbilityTarget().transform;
        point = {target.Position(), target.Forward()};
        return true;
    }
    if (ability.hasDropItemSpawnPosition()) {
        point = {ability.dropItemSpawnPosition().position, ability.dropItemSpawnPosition().direction};
        return true;
    }
    const IDropItemAbilitySettings* settings = SettingsOf(ability);
    return settings != nullptr && SearchFromView(contexts, character, ability, *settings, point);
}

// Callers do not check first whether a position is stored, so this has to accept an entity without
// one.
void DropItemAbilityBehavior::ResetSpawnPosition(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<DropItemSpawnPositionComponent>(entity);
}

// Runs the same `GetPoint` that later fills the request, then applies the minimum distance. That
// distance is measured over the ground from the ability's view, not from the eye.
bool DropItemAbilityBehavior::IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character,
                                                 ClientEntity& ability) const {
    const IDropItemAbilitySettings* settings = SettingsOf(ability);
    if (settings == nullptr) {
        return false;
    }
    DropPoint point;
    if (!GetPoint(contexts, character, ability, point)) {
        return false;
    }
    // Without a minimum distance the view is not needed, so a bot's or a stored point passes even
    // while the ability has no view.
    if (settings->MinForwardDist() <= 0) {
        return true;
    }
    const SceneObject* view = ViewOf(ability);
    // Compares squares to save a root. With a minimum of 3, a point 2 metres away gives 4 against
    // 9 and is refused; exactly 3 metres is accepted.
    return view != nullptr && HorizontalDistanceSqr(view->Position(), point.position) >=
                                  settings->MinForwardDist() * settings->MinForwardDist();
}

// Combines the chosen point with the item values that the room published in `ItemSpawner`. Returns
// the type of the component it filled, or null while the ability has no server twin or the twin
// has no `ItemSpawner`.
const ComponentType* DropItemAbilityBehavior::EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                                         ClientEntity& ability) const {
    DropPoint point;
    GetPoint(contexts, character, ability, point);
    // Must follow `GetPoint`, which reads the stored position. Removing it here makes it serve one
    // activation, so the next press cannot reuse an old point.
    ResetSpawnPosition(ability);
    const ServerEntity* mirror = FindTwin(ability, contexts);
    if (mirror == nullptr || !mirror->hasItemSpawner()) {
        return nullptr;
    }
    const ItemSpawnerComponent& spawner = mirror->itemSpawner();
    // The values are matched by position, so their order has to follow the component's own.
    EntityUtils::GetOrAdd<DropItemAbilityActivationParametersComponent>(ability) = {
        spawner.assetName, spawner.hitPoints,           spawner.lifeTime,  point.position,
        point.direction,   spawner.canBeAttackedByAlly, spawner.spawnDelay};
    return &ComponentType::Of<DropItemAbilityActivationParametersComponent>();
}

// Keeps the wanted distance if it lies in the range, else takes the nearer limit: with a range of
// 3 to 10, 12 metres becomes 10 and 1 metre becomes 3. `minForwardDist` must not exceed
// `maxForwardDist`, as `std::clamp` requires.
bool DropItemOnSurfaceBehavior::GetPoint(const DropItemCasts& casts, Vector3 charPosition, Vector3 desiredPosition,
                                         float minForwardDist, float maxForwardDist, Vector3& outPosition) {
    const float distance =
        std::clamp(std::sqrt(HorizontalDistanceSqr(desiredPosition, charPosition)), minForwardDist, maxForwardDist);
    // The two positions change places here: this method takes the robot's first, the called one
    // takes the desired one first. Both are `Vector3`, so the compiler will not notice a mix-up.
    return FindPositionOnHorizontalSurface(casts, desiredPosition, charPosition, distance, outPosition);
}

// Puts a sample on the line at the given ground distance, snaps it to the navigation mesh, then to
// the ground below. On failure `outPos` is zero.
bool DropItemOnSurfaceBehavior::FindPositionOnHorizontalSurface(const DropItemCasts& casts, Vector3 desiredPos,
                                                                Vector3 charPos, float distance, Vector3& outPos) {
    outPos = Vector3::Zero;
    const Vector3 along = desiredPos - charPos;
    const float horizontal = Length(along.WithY(0));
    // A point straight above or below the robot gives no heading to move along, and the division
    // below would have nothing to divide by.
    if (horizontal <= DirectionThreshold) {
        return false;
    }
    // Scales by the horizontal length but moves along the full vector, so the slope is kept. For
    // an offset of (6, 2, 8), 10 metres over the ground, and a distance of 5, the factor is 0.5
    // and the sample lies at (3, 1, 4) from the robot.
    const Vector3 sample = charPos + along * (distance / horizontal);
    // The search reaches at least 10 metres, and farther on steep lines, so that it can get to the
    // height of either end. A sample 15 metres above the robot and 5 below the desired point is
    // searched within 15.
    const float radius =
        std::max({std::abs(sample.y - charPos.y), std::abs(sample.y - desiredPos.y), MaxNavMeshSearchDistance});
    const std::optional<Vector3> onMesh = casts.Navigation().NearestPoint(sample, radius);
    if (!onMesh) {
        return false;
    }
    // The mesh may run somewhat above or below the real surface, so the cast starts above it and
    // corrects the height. If it hits nothing, the mesh point itself is used.
    const std::optional<CastHit> ground = casts.Physics().Raycast(*onMesh + Vector3::Up * NavMeshVerticalError,
                                                                  Vector3::Down, GroundCastLength, DropCastMask);
    outPos = ground ? ground->point : *onMesh;
    return true;
}

// Needs a drop point first, then a place on the navigation mesh ahead of the view. The base
// class's `GetPoint` is named in full because this class's own method of that name hides it.
bool DropItemOnSurfaceBehavior::IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character,
                                                   ClientEntity& ability) const {
    DropPoint point;
    if (!DropItemAbilityBehavior::GetPoint(contexts, character, ability, point)) {
        return false;
    }
    // A stored position, or parameters of this kind already on the ability, skip the surface test
    // below.
    if (ability.HasComponent(_parameters.ClientIndex()) || ability.hasDropItemSpawnPosition()) {
        return true;
    }
    const SceneObject* view = ViewOf(ability);
    const DropItemCasts* casts = DropItemCasts::Of(ability);
    if (view == nullptr || casts == nullptr || !ability.hasDropItemAbility()) {
        return false;
    }
    const DropItemAbilityComponent& settings = ability.dropItemAbility();
    const Vector3 desired = view->Position() + view->Forward() * settings.forwardDist;
    Vector3 placed;
    // Only the success counts: `placed` is discarded, and the request takes its point from the
    // base class's `GetPoint`.
    return GetPoint(*casts, view->Position(), desired, settings.minForwardDist, settings.forwardDist, placed);
}

// Sends just the place and the facing. Health, life, asset and delay are not in the request,
// because the room reads them from its own `DropItemAbility`.
const ComponentType* DropItemOnSurfaceBehavior::EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                                           ClientEntity& ability) const {
    DropPoint point;
    DropItemAbilityBehavior::GetPoint(contexts, character, ability, point);
    ResetSpawnPosition(ability);
    // `_parameters` decides which component is added, while the turret's type is used to write it
    // for either kind. The room reads it through the same cast. Both structs must therefore keep
    // position and direction in the same order, which the size check alone does not prove.
    auto* parameters =
        static_cast<DropItemTurretAbilityActivationParametersComponent*>(EntityUtils::GetOrAdd(ability, _parameters));
    // The three kinds' parameters are the same two vectors.
    static_assert(sizeof(DropItemTurretAbilityActivationParametersComponent) ==
                  sizeof(DropItemWallShieldAbilityActivationParametersComponent));
    parameters->position = point.position;
    parameters->direction = point.direction;
    return &_parameters;
}

// The parameter type is what tells the turret's behaviour from the wall's. It is kept by
// reference, and its server index selects the room's matching group.
DropItemTurretAbilityBehavior::DropItemTurretAbilityBehavior()
    : DropItemOnSurfaceBehavior(ComponentType::Of<DropItemTurretAbilityActivationParametersComponent>()) {}

DropItemTurretAbilityBehavior& DropItemTurretAbilityBehavior::Instance() {
    static DropItemTurretAbilityBehavior instance;
    return instance;
}

DropItemWallShieldAbilityBehavior::DropItemWallShieldAbilityBehavior()
    : DropItemOnSurfaceBehavior(ComponentType::Of<DropItemWallShieldAbilityActivationParametersComponent>()) {}

DropItemWallShieldAbilityBehavior& DropItemWallShieldAbilityBehavior::Instance() {
    static DropItemWallShieldAbilityBehavior instance;
    return instance;
}

void DropItemAbilityAssetFactory::CreateClient(ClientEntity& abilityEntity, const std::string& assetName,
                                               const IAbilityDescription&) const {
    abilityEntity.ReplaceAsset({assetName, {}, false});
}

// Values go out without names or tags, so the order and types here must match `ReadBase` exactly.
// The buffer is cleared even for settings of another kind, so nothing from an earlier call is
// sent. The distances are not packed.
void DropItemAbilityAssetFactory::FillBaseBitBuffer(const IAbilitySettings& settings) const {
    _writer.Clear();
    if (const auto* dropItem = dynamic_cast<const IDropItemAbilitySettings*>(&settings)) {
        _writer.WriteString(dropItem->AssetName());
        _writer.WriteUInt(dropItem->HitPoints());
        _writer.WriteFloat(dropItem->LifeTime());
        _writer.WriteBool(dropItem->CanBeAttackedByAlly());
        _writer.WriteFloat(dropItem->SpawnDelay());
    }
}

// Copies the written bytes out, so the result does not change when the writer is cleared for the
// next call.
Bytes DropItemAbilityAssetFactory::TakeBytes() const {
    const auto bytes = _writer.PrepareByteBuffer();
    return {bytes.begin(), bytes.end()};
}

// A derived factory can write its own values between these two calls, after the common ones.
Bytes DropItemAbilityAssetFactory::SerializeForServer(const IAbilitySettings& settings) const {
    FillBaseBitBuffer(settings);
    return TakeBytes();
}

// Public replication is what brings these values back to the client, where
// `EnrichActivationParameters` reads them from the ability's twin.
void DropItemAbilityAssetFactory::ReadBase(BitBufferSerializer& reader, ServerEntity& abilityEntity) {
    auto& spawner = EntityUtils::GetOrAdd<ItemSpawnerComponent>(abilityEntity, ReplicationKind::Public);
    spawner.assetName = reader.ReadString();
    spawner.hitPoints = reader.ReadUInt();
    spawner.lifeTime = reader.ReadFloat();
    spawner.canBeAttackedByAlly = reader.ReadBool();
    spawner.spawnDelay = reader.ReadFloat();
}

void DropItemAbilityAssetFactory::CreateServer(ServerContext&, ServerEntity& abilityEntity, ReplicationComponent&,
                                               ByteSpan settingsBuffer) const {
    // The reader keeps its place after `ReadBase`, so values that a kind appended can be read from
    // it next.
    BitBufferSerializer reader(settingsBuffer);
    ReadBase(reader, abilityEntity);
}

void DropItemDescriptionFields::Describe(Fields& fields) {
    fields("model", model);
    fields("hitPoints", hitPoints);
    fields("lifeTime", lifeTime);
    fields("forwardDist", forwardDist);
    fields("minForwardDist", minForwardDist);
    fields("maxHeight", maxHeight);
    fields("downDist", downDist);
    fields("canBeAttackedByAlly", canBeAttackedByAlly);
    fields("spawnDelay", spawnDelay);
}

void DropItemDescriptionFields::Fill(DropItemSettingsValues& settings) const {
    const std::string& path = model.path;
    // Takes what follows the last slash: "walls/heavy/shield" gives "shield". Without a slash,
    // `find_last_of` returns `npos`, adding 1 wraps to 0, and the whole path is the name. An
    // extension would stay.
    settings.assetName = path.substr(path.find_last_of('/') + 1);
    settings.hitPoints = hitPoints;
    settings.lifeTime = lifeTime;
    settings.forwardDist = forwardDist;
    settings.minForwardDist = minForwardDist;
    settings.maxHeight = maxHeight;
    settings.downDist = downDist;
    settings.canBeAttackedByAlly = canBeAttackedByAlly;
    settings.spawnDelay = spawnDelay;
}

ServerSpawnDropItemSystem::ServerSpawnDropItemSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                                     const ITimeService& timeService)
    : _contexts(contexts), _ids(entityIdentity), _time(timeService),
      _abilities(contexts.server().GetGroup(ServerMatcher::DropItemAbilityActivationParameters)) {}

// Uses `spawnDelay` in the parameters as the countdown, and a negative value as the mark of a
// finished one. With a delay of 0.05 and frames of 0.02 it goes 0.03, 0.01, -0.01: the item
// appears in the third frame and later frames skip the ability.
void ServerSpawnDropItemSystem::Execute() {
    if (_abilities.IsEmpty()) {
        return;
    }
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    for (ServerEntity& ability : _abilities) {
        auto& parameters = ability.dropItemAbilityActivationParameters();
        const float delay = parameters.spawnDelay;
        if (delay < 0) {
            continue;
        }
        // Stored before the actor is looked up, so the countdown is spent even if the actor is
        // gone, and the spawn is not tried again.
        parameters.spawnDelay = delay - deltaTime;
        if (delay - deltaTime < 0) {
            if (const ServerEntity* actor = _contexts.server().FindActor(ability.ownerId().Value)) {
                SpawnItem(*actor, parameters);
            }
        }
    }
}

// Builds the item from the request's parameters alone and replicates it. An actor without a
// spawned character gets none.
void ServerSpawnDropItemSystem::SpawnItem(const ServerEntity& actor,
                                          const DropItemAbilityActivationParametersComponent& parameters) {
    if (!actor.hasSpawnedCharacter()) {
        return;
    }
    ServerEntity& item = _contexts.server().CreateEntity();
    item.AddOwnerId({actor.actor().ActorId});
    item.AddParent({actor.spawnedCharacter().CharacterId});
    item.AddEntityIdentity({_ids.Next()});
    item.AddPosition({parameters.position});
    item.AddDirection({parameters.direction});
    // Zero hit points mean an item without health, not one that starts dead. Health is replicated
    // inside this branch because the components exist only here.
    if (parameters.hitPoints != 0) {
        item.AddHealth({parameters.hitPoints});
        item.AddMaxHealth({parameters.hitPoints});
        ReplicationUtils::AddReplication<HealthComponent>(item, ReplicationKind::Public);
        ReplicationUtils::AddReplication<MaxHealthComponent>(item, ReplicationKind::Public);
    }
    item.isCanBeAttackedByAlly(parameters.canBeAttackedByAlly);
    item.AddTeam(actor.team());
    if (parameters.lifeTime > 0) {
        item.AddDestroy({parameters.lifeTime});
    }
    item.AddDropItem({parameters.assetName});
    // The client needs `DropItem` and `EntityIdentity` among these: its spawn system reacts to the
    // first and ignores a mirror without the second.
    for (const ComponentType* type :
         {&ComponentType::Of<CanBeAttackedByAllyComponent>(), &ComponentType::Of<TeamComponent>(),
          &ComponentType::Of<OwnerIdComponent>(), &ComponentType::Of<ParentComponent>(),
          &ComponentType::Of<PositionComponent>(), &ComponentType::Of<DirectionComponent>(),
          &ComponentType::Of<EntityIdentityComponent>(), &ComponentType::Of<DropItemComponent>()}) {
        ReplicationUtils::AddReplication(item, *type, ReplicationKind::Public);
    }
}

// The group demands the parameters, `DropItemAbility` and an identity, so `Execute` reads these
// three from its members without checking. The owner is not demanded and is checked there.
ServerSpawnDropItemKindSystem::ServerSpawnDropItemKindSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                                             const ITimeService& timeService,
                                                             const ComponentType& parameters)
    : _contexts(contexts), _ids(entityIdentity), _time(timeService), _parameters(parameters),
      _abilities(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::One{parameters.ServerIndex()},
                                                                 ServerMatcher::DropItemAbility,
                                                                 ServerMatcher::EntityIdentity))) {}

void ServerSpawnDropItemKindSystem::Execute() {
    if (_abilities.IsEmpty()) {
        return;
    }
    // The room copies an activation's parameters onto the ability when it accepts it, in this frame.
    for (const ServerEntity& ability : _abilities) {
        // The parameters can stay on the ability after the activation, so this flag is what queues
        // each one just once. The system has to run while the flag is still set.
        if (ability.hasActivatedInThisFrame()) {
            const auto& parameters = *static_cast<const DropItemTurretAbilityActivationParametersComponent*>(
                ability.GetComponent(_parameters.ServerIndex()));
            // Copies the place and delay, so a later activation that overwrites the parameters
            // does not move an item already waiting.
            _requests.push_back({ability.entityIdentity().value, ability.dropItemAbility().spawnDelay,
                                 parameters.position, parameters.direction});
        }
    }
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    // Compacts the queue in place. `kept` never passes `i`, so no unread request is overwritten,
    // and the order stays. With delays of 0.5, 0.01 and 0.2 and a frame of 0.02, the second
    // spawns, the third moves to slot 1 and the size becomes 2. A delay of 0 spawns in the frame
    // of the activation.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        SpawnRequest request = _requests[i];
        request.delay -= deltaTime;
        if (request.delay > 0) {
            _requests[kept++] = request;
            continue;
        }
        // The request holds an identity and not a pointer, because the ability may disappear
        // during the delay. If it or its owner is gone, the request is dropped.
        const ServerEntity* ability = _contexts.server().FindEntity(request.ability);
        const ServerEntity* actor = ability != nullptr && ability->hasOwnerId()
                                        ? _contexts.server().FindActor(ability->ownerId().Value)
                                        : nullptr;
        if (actor != nullptr) {
            Spawn(*actor, *ability, request);
        }
    }
    _requests.resize(kept);
}

// Health, asset and life are read from the ability now, at the spawn, while place and facing date
// from the activation. It adds no replication and does not set the ally flag, so the caller has to
// see to both.
ServerEntity& ServerSpawnDropItemKindSystem::CreateItem(const ServerEntity& actor, const ServerEntity& character,
                                                        const ServerEntity& ability, const SpawnRequest& request,
                                                        const AbilityId& abilityId) {
    const DropItemAbilityComponent& settings = ability.dropItemAbility();
    ServerEntity& item = _contexts.server().CreateEntity();
    item.AddOwnerId({actor.actor().ActorId});
    item.AddParent({character.entityIdentity().value});
    item.AddEntityIdentity({_ids.Next()});
    item.AddPosition({request.position});
    item.AddDirection({request.direction});
    item.AddRelatedToAbility({abilityId, character.character().id});
    if (settings.hitPoints != 0) {
        item.AddHealth({settings.hitPoints});
        item.AddMaxHealth({settings.hitPoints});
    }
    item.AddTeam(actor.team());
    item.AddDropItem({settings.assetName});
    if (settings.lifeTime > 0) {
        item.AddDestroy({settings.lifeTime});
    }
    return item;
}

// Skips components that the item lacks, so a kind may list health even for an item with zero hit
// points. Call it once the item is complete: what is added afterwards is not covered.
void ServerSpawnDropItemKindSystem::Publish(ServerEntity& item, std::initializer_list<const ComponentType*> types) {
    for (const ComponentType* type : types) {
        if (item.HasComponent(type->ServerIndex())) {
            ReplicationUtils::AddReplication(item, *type, ReplicationKind::Public);
        }
    }
}

ClientSpawnDropItemSystem::ClientSpawnDropItemSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::DropItem.Added()), _contexts(contexts) {}

// The twin check keeps a second `DropItem` event for the same mirror from making another copy.
bool ClientSpawnDropItemSystem::Filter(const ServerEntity& mirror) const {
    return mirror.hasDropItem() && mirror.hasEntityIdentity() && FindTwin(mirror, _contexts) == nullptr;
}

// Copies the values as they are at this moment; later changes on the mirror are not followed here.
// Place and health are optional, as a mirror may lack them.
void ClientSpawnDropItemSystem::React(EntityBatch<ServerEntity> mirrors) {
    for (const ServerEntity& mirror : mirrors) {
        ClientEntity& item = CreateTwin(mirror, _contexts);
        item.AddAsset({mirror.dropItem().assetName, "DropItems", false});
        if (mirror.hasPosition()) {
            item.AddPosition(mirror.position());
        }
        if (mirror.hasDirection()) {
            item.AddDirection(mirror.direction());
        }
        item.isCanBeAttackedByAlly(mirror.isCanBeAttackedByAlly());
        item.AddDropItem(mirror.dropItem());
        // An item without health is not marked as accepting physical damage either.
        if (mirror.hasHealth()) {
            item.AddHealth(mirror.health());
            item.isPhysicalDamageAcceptor(true);
            if (mirror.hasMaxHealth()) {
                item.AddMaxHealth(mirror.maxHealth());
            }
        }
    }
}

} // namespace Qel::Lumo::Shared
