#pragma once

#include <array>
#include <string>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/systems.h"
#include "platform/assets/asset_fields.h"
#include "platform/physics/physics_world.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/foundation/identities.h"
#include "shared/loadout/ability_description.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Platform {
class Navigation;
}

namespace Qel::Lumo::Shared {

class ITimeService;

// A drop item is put into the battle by an ability: a wall, a turret or a healing station. The activating client picks
// the point and sends it with its request; the room waits the spawn delay, makes the item exactly there, and owns it
// from then on. Clients only mirror it.

/// What a template's drop-item ability gives its item.
class IDropItemAbilitySettings : public IAbilitySettings {
public:
    virtual const std::string& AssetName() const = 0;
    virtual float LifeTime() const = 0;       ///< seconds; 0 or less is for ever
    virtual float ForwardDist() const = 0;    ///< metres, the farthest from the robot
    virtual float MinForwardDist() const = 0; ///< metres, the nearest
    virtual float MaxHeight() const = 0;
    virtual float DownDist() const = 0; ///< metres that the fallback search looks down
    virtual std::uint32_t HitPoints() const = 0;
    virtual bool CanBeAttackedByAlly() const = 0;
    virtual float SpawnDelay() const = 0; ///< seconds
};

/// The ray casts of drop-point searches, into one buffer of each world.
class DropItemCasts {
public:
    static constexpr int HitBufferSize = 100;

    explicit DropItemCasts(SceneWorld& world);

    /// Moves `outPosition` to each hit nearer to `position` than it is. Returns whether anything was hit at all.
    bool Raycast(Vector3 position, Vector3 direction, float dist, Vector3& outPosition);
    PhysicsWorld& Physics() const { return _physics; }
    const Platform::Navigation& Navigation() const { return _navigation; }

    /// Those of the world that shows the entity; null while it has no view.
    static DropItemCasts* Of(const ClientEntity& entity);

private:
    PhysicsWorld& _physics;
    const Platform::Navigation& _navigation;
    std::array<CastHit, HitBufferSize> _hits;
};

/// Where a drop item goes, and which way it faces.
struct DropPoint {
    Vector3 position;
    Vector3 direction;
};

/// The client side of every drop-item ability.
class DropItemAbilityBehavior : public IAbilityBehaviour {
public:
    static constexpr float DefaultDropHeight = 4;
    static constexpr float OffsetFromWall = 2;

    static DropItemAbilityBehavior& Instance();

    /// Refuses a press for which no drop point can be found, so that no request goes out with a made-up one.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    const ComponentType* EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                    ClientEntity& ability) const override;

    /// The point that a bot's target, the player's guideline or the fallback search gives. `point.direction` is
    /// written by a failed fallback search too.
    static bool GetPoint(Contexts& contexts, ClientEntity& character, ClientEntity& ability, DropPoint& point);
    static void ResetSpawnPosition(ClientEntity& entity);
};

/// The turret's and the wall's: the point must lie on the navigation mesh, on the line of the robot's view.
class DropItemOnSurfaceBehavior : public DropItemAbilityBehavior {
public:
    static constexpr float NavMeshVerticalError = 3;
    static constexpr float MaxNavMeshSearchDistance = 10;

    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    const ComponentType* EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                    ClientEntity& ability) const override;

    /// `desiredPosition` moved along the line from the robot to between `minForwardDist` and `maxForwardDist`
    /// metres away over the ground, then onto the ground. Fails where the navigation mesh is far.
    static bool GetPoint(const DropItemCasts& casts, Vector3 charPosition, Vector3 desiredPosition,
                         float minForwardDist, float maxForwardDist, Vector3& outPosition);
    static bool FindPositionOnHorizontalSurface(const DropItemCasts& casts, Vector3 desiredPos, Vector3 charPos,
                                                float distance, Vector3& outPos);

protected:
    explicit DropItemOnSurfaceBehavior(const ComponentType& parameters) : _parameters(parameters) {}

private:
    const ComponentType& _parameters;
};

class DropItemTurretAbilityBehavior final : public DropItemOnSurfaceBehavior {
public:
    static DropItemTurretAbilityBehavior& Instance();

private:
    DropItemTurretAbilityBehavior();
};

class DropItemWallShieldAbilityBehavior final : public DropItemOnSurfaceBehavior {
public:
    static DropItemWallShieldAbilityBehavior& Instance();

private:
    DropItemWallShieldAbilityBehavior();
};

/// Packs a template's drop-item settings for the room, and unpacks them there into `ItemSpawner`.
class DropItemAbilityAssetFactory : public IAbilityAssetFactory {
public:
    void CreateClient(ClientEntity& abilityEntity, const std::string& assetName,
                      const IAbilityDescription& abilityDescription) const override;
    void CreateServer(ServerContext& serverContext, ServerEntity& abilityEntity, ReplicationComponent& replication,
                      ByteSpan settingsBuffer) const override;
    Bytes SerializeForServer(const IAbilitySettings& settings) const override;

protected:
    /// Clears the buffer and writes the five values that every kind has, if the settings are a drop item's.
    void FillBaseBitBuffer(const IAbilitySettings& settings) const;
    static void ReadBase(BitBufferSerializer& reader, ServerEntity& abilityEntity);
    Bytes TakeBytes() const;

    /// Each description has its own factory, so that no two rooms or clients share one.
    mutable BitBufferSerializer _writer;
};

/// The values behind `IDropItemAbilitySettings`.
struct DropItemSettingsValues {
    std::string assetName;
    float lifeTime = 0;
    float forwardDist = 0;
    float minForwardDist = 0;
    float maxHeight = 0;
    float downDist = 0;
    std::uint32_t hitPoints = 0;
    bool canBeAttackedByAlly = false;
    float spawnDelay = 0;
};

/// A settings record that a description fills from its fields before each use. `Interface` is the kind's.
template <class Interface = IDropItemAbilitySettings>
class ReusableDropItemSettings : public Interface {
public:
    const std::string& AssetName() const override { return values.assetName; }
    float LifeTime() const override { return values.lifeTime; }
    float ForwardDist() const override { return values.forwardDist; }
    float MinForwardDist() const override { return values.minForwardDist; }
    float MaxHeight() const override { return values.maxHeight; }
    float DownDist() const override { return values.downDist; }
    std::uint32_t HitPoints() const override { return values.hitPoints; }
    bool CanBeAttackedByAlly() const override { return values.canBeAttackedByAlly; }
    float SpawnDelay() const override { return values.spawnDelay; }

    DropItemSettingsValues values;
};

using ReusableDropItemWallShieldAbilitySettings = ReusableDropItemSettings<>;

/// The fields of a drop-item description on a robot's template.
struct DropItemDescriptionFields {
    AssetPath model; ///< its file name is the item's asset name
    std::uint32_t hitPoints = 0;
    float lifeTime = 0;
    float forwardDist = 0;
    float minForwardDist = 0;
    float maxHeight = 0;
    float downDist = 0;
    bool canBeAttackedByAlly = false;
    float spawnDelay = 0;

    void Describe(Fields& fields);
    void Fill(DropItemSettingsValues& settings) const;
};

/// A template's generic drop item: it sends its asset, health, life and delay with each request.
class ServerSpawnDropItemSystem final : public IExecuteSystem {
public:
    ServerSpawnDropItemSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                              const ITimeService& timeService);
    void Execute() override;

private:
    void SpawnItem(const ServerEntity& actor, const DropItemAbilityActivationParametersComponent& parameters);

    Contexts& _contexts;
    IEntityIdentityFactory& _ids;
    const ITimeService& _time;
    Group<ServerEntity>& _abilities;
};

/// The spawns of one kind: each accepted activation is queued with its parameters and spawns once, `spawnDelay`
/// seconds later, however many come in between.
class ServerSpawnDropItemKindSystem : public IExecuteSystem {
public:
    void Execute() override;

protected:
    ServerSpawnDropItemKindSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                  const ITimeService& timeService, const ComponentType& parameters);

    struct SpawnRequest {
        RukEntityId ability;
        float delay = 0; ///< seconds left
        Vector3 position;
        Vector3 direction;
    };

    /// Makes the kind's item, unless the actor has no robot.
    virtual void Spawn(const ServerEntity& actor, const ServerEntity& ability, const SpawnRequest& request) = 0;

    /// Gives the common make-up of an item: owner, robot, place, ability, health, team, item and life.
    ServerEntity& CreateItem(const ServerEntity& actor, const ServerEntity& character, const ServerEntity& ability,
                             const SpawnRequest& request, const AbilityId& abilityId);
    static void Publish(ServerEntity& item, std::initializer_list<const ComponentType*> types);

    Contexts& _contexts;
    IEntityIdentityFactory& _ids;

private:
    const ITimeService& _time;
    const ComponentType& _parameters;
    Group<ServerEntity>& _abilities;
    std::vector<SpawnRequest> _requests;
};

/// Copies each item that the room has placed into the client's own world, once.
class ClientSpawnDropItemSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ClientSpawnDropItemSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& mirror) const override;
    void React(EntityBatch<ServerEntity> mirrors) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Shared
