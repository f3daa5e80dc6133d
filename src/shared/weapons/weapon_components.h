#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/handle.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/weapons/aim_components.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IMountDeviceViewController;
class IWeaponEventsHandler;

/// Fire at one aim point of an entity.
struct ShootRequestedToEntity {
    RukEntityId Id;
    std::uint8_t AimPointIndex = 0;
    AimZoneKind AimZone = AimZoneKind::Normal;
};

/// Fire at a point of the world.
struct ShootRequestedToPoint {
    Vector3 Point;
};

/// Marks a weapon, with the robot that carries it.
struct WeaponComponent {
    Engine::BlueprintId id;
    Maybe<Engine::BlueprintId> characterIdOpt;
    int level = 0;
    Model::PerkLevels perksLevels;

    void DescribeWire(WireLayout& wire);
};

/// Rounds left in the clip.
struct WeaponClipComponent {
    std::uint32_t rounds = 0;

    void DescribeWire(WireLayout& wire);
};

/// The weapon is reloading.
struct WeaponClipReloadingComponent {};

/// Seconds until the weapon may fire again or finish a step of its reload.
struct WeaponTimeoutComponent {
    float value = 0;

    void DescribeWire(WireLayout& wire);
};

/// A burst under way: the shots still to fire, and the shot frame that all of them carry.
struct WeaponBurstSizeComponent {
    std::uint32_t needShoot = 0;
    std::uint32_t frame = 0;

    void DescribeWire(WireLayout& wire);
};

/// How far the weapon has spun up.
struct WeaponShootingTimePointsComponent {
    float value = 0;
};

/// Running totals of the weapon's reload steps, their rounds and their seconds.
struct ReloadsDataComponent {
    std::uint32_t reloadsCount = 0;
    std::uint32_t roundsGained = 0;
    float reloadTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// The trigger is held.
struct ShootComponent {};

/// An ability asks the weapon for one shot.
struct ShootRequestedComponent {
    std::variant<ShootRequestedToEntity, ShootRequestedToPoint> target;
};

/// Seconds until a pulled trigger begins to fire.
struct ShotDelayComponent {
    float value = 0;
};

/// Shots fired since the weapon was made.
struct ShotsCountComponent {
    std::uint32_t value = 0;
};

/// Seconds since the weapon last fired.
struct TimeSinceLastShot {
    float seconds = 0;
};

/// How many projectiles the shooter has fired.
struct ProjectilesCountComponent {
    std::uint32_t Value = 0;
};

/// The weapon is switched off.
struct DisabledWeaponComponent {};

/// The shot count up to which another player's weapon is replayed.
struct WeaponMaxShotsCountComponent {
    std::uint32_t value = 0;
};

/// Seconds until a replayed weapon is corrected from the server's state.
struct WeaponOutOfSyncTimeoutComponent {
    float value = 0;
};

/// A replayed weapon takes the server's state as soon as there is one.
struct ImmediatelyUpdateRequestedComponent {};

/// A shot is spread over up to this many targets.
struct WeaponMultipleTargetsComponent {
    int targetsCount = 0;

    void DescribeWire(WireLayout& wire);
};

/// The weapon deals area damage.
struct WeaponAoeComponent {};

/// The weapon also hits allies.
struct FriendlyFireComponent {};

/// The damage of one hit as the server knows it, whatever a client reports.
struct SrvOverwriteDamageComponent {
    std::uint32_t value = 0;
};

/// The hits that the weapon may still report, oldest first.
struct WeaponPossibleHitsCountComponent {
    struct Entry {
        int count = 0;
        Stopwatch TimeSinceCreated = Stopwatch::StartNew();
    };

    std::deque<Entry> series;

    void Add(int count);
    /// Drops the entries that are `timeout` old, then takes up to `hits` from the rest and returns how many it got.
    int Consume(int hits, TimeSpan timeout);
};

/// Marks the server's copy of a weapon.
struct WeaponShadowComponent {
    RukEntityId weaponId;
};

/// The description of a weapon template, with its default damage and target count.
struct WeaponMetaDefinitionsComponent {
    Engine::BlueprintId weaponId;
    int damage = 0;
    Maybe<int> multipleTargets;

    void DescribeWire(WireLayout& wire);
};

/// The slot and level of a weapon that is built into its carrier.
struct WeaponPredefinedMetaComponent {
    int slot = 0;
    int level = 0;

    void DescribeWire(WireLayout& wire);
};

/// A robot's weapons, in the order in which their views were loaded.
struct WeaponsCollectionComponent {
    std::vector<Handle<ClientEntity>> weapons;
};

/// The name of the weapon's icon in the battle HUD.
struct WeaponVisualDefinitionsComponent {
    std::string battleHudIcon;
};

/// The view of a device that turns a weapon towards the aim.
struct WeaponMountDeviceComponent {
    Handle<IMountDeviceViewController> mountDeviceViewController;
};

/// Hears of the weapon's shots.
struct ClientWeaponEventsComponent {
    AnyRef<IWeaponEventsHandler> handler;
};

/// A weapon has fired.
struct WeaponShootEventComponent {
    RukEntityId weaponId;
};

/// Asks the server to make a weapon in a slot of a robot.
struct WeaponSpawnRequestComponent {
    RukEntityId characterId;
    Engine::BlueprintId weaponBlueprintId;
    int characterSlot = 0;
    int weaponLevel = 0;
    Model::PerkLevels weaponPerksLevels;
};

} // namespace Qel::Lumo::Shared
