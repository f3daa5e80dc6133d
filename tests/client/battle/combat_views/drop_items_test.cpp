/*
 * Tests abilities that place things in the world, turrets, walls and healing stations, together
 * with the guides that choose a place or direction. A test writes its own ability table, drops a
 * robot, sets a drop point or holds the key to let the guide find one, and then lets simulated
 * time run. Presses and guides live on the client while items, health and ownership are read from
 * the room, with twins linking the two sides. Since tables are edited before the drop and items
 * appear after a delay, the order of steps and the lengths of the waits carry much of the meaning.
 */
#include "client/battle/combat_views/abilities/drop_item_guidelines.h"
#include "client/battle/combat_views/abilities/trajectory_guidelines.h"
#include "client/support/duel.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/room.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/projectiles/hit_description.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A robot of a bots' drop team that carries a drop item, in a real battle.
class DropItems : public RunningBattle {
protected:
    // Enters a battle with the given bots' drop team and spawns the robot of one slot. The table
    // edit comes first so that the battle starts with it; without a table function the shipped
    // tables stay as they are.
    void Drop(const std::string& dropTeam, int slot, const std::function<std::string(std::string)>& table = {},
              const std::string& tableFile = {}) {
        if (table) {
            Edit(tableFile, table);
        }
        Enter({.map = "Suburb_TDM", .mode = "tdm", .dropTeam = dropTeam});
        StartBattle();
        robot = Spawn(slot);
        ability = CharacterAbilityIndexCompanion::GetAbility(*robot, Ecs().client(), 1);
    }

    ServerContext& Server() { return HostedRoom().World().server(); }
    // Finds the room's entity by the identity that it shares with the client's. The result is
    // dereferenced at once, so the entity must still exist in the room.
    ServerEntity& InRoom(const Ref<ClientEntity>& entity) {
        return *Ref<ServerEntity>(Server().FindEntity(entity->entityIdentity().value));
    }

    /// Presses the ability as if the guide had been released over `point`.
    void DropAt(Vector3 point, Vector3 direction = Vector3::Forward) {
        // With the guide gone, the point set by hand below is the one that goes out with the
        // press.
        if (robot->hasAbilityGuideline()) {
            robot->RemoveAbilityGuideline();
        }
        ability->ReplaceDropItemSpawnPosition({point, direction});
        // One frame down and one frame up make a complete press, so a following call counts as a
        // new one.
        Devices().FeedKey(KeyCode::Space, true);
        RunFor(FrameSeconds);
        Devices().FeedKey(KeyCode::Space, false);
        RunFor(FrameSeconds);
    }

    std::vector<ServerEntity*> ItemsInRoom(const AbilityId& kind) {
        std::vector<ServerEntity*> items;
        for (ServerEntity& item : Server().GetGroup(ServerMatcher::DropItem)) {
            // An item already marked for destruction still counts while its delay is positive.
            // With a delay of zero it is treated as gone, even though the group still holds it.
            if (item.hasRelatedToAbility() && item.relatedToAbility().abilityId == kind &&
                (!item.hasDestroy() || item.destroy().delay > 0)) {
                items.push_back(&item);
            }
        }
        return items;
    }

    /// A point on the ground this far ahead of the robot.
    Vector3 Ahead(float metres) {
        // The height is dropped before normalizing, so the distance is measured over the ground
        // even when the robot is tilted.
        const Vector3 forward = Normalized(robot->view().Controller->Transform().Forward().WithY(0));
        return robot->position().value + forward * metres;
    }

    Ref<ClientEntity> robot;
    Ref<ClientEntity> ability;
};

TEST_F(DropItems, ATurretComesAfterItsDelayAtTheSentPointFiresAndGoesAtItsLifeTime) {
    Drop(
        "vezavid_assault", 4,
        [](auto) {
            return R"(id: turretguy_turret
tags: [Turret]
rows: [{level: 1, cd_seconds: 30, weapons: Vezavid_Chaingun, hit_points: 9000, spawn_delay: 1, asset_name: Turret,
        life_time: 8, forward_distance: 22, min_forward_distance: 4}]
---
{id: turretguy_turret_perks, rows: [{branch: 1, level: 1}]})";
        },
        "Tables/Abilities/turretguy_turret.yaml");
    // Beside an enemy, who is held still.
    ServerEntity* enemy = nullptr;
    // Bots may not have spawned yet, so the search repeats until a living character of another
    // team exists. If there are several, the last one in the group is taken.
    ASSERT_TRUE(RunUntil([&] {
        for (ServerEntity& other : Server().GetGroup(ServerMatcher::Character)) {
            if (other.team().value != InRoom(robot).team().value && !other.hasDead()) {
                enemy = &other;
            }
        }
        return enemy != nullptr;
    }));
    // The battle goes on around the robot, and its death would disturb the checks on its turret.
    InRoom(robot).isImmortal(true);
    const Vector3 point = enemy->position().value + Vector3(14, 0, 0);
    DropAt(point);
    RunFor(0.5F);
    EXPECT_TRUE(ItemsInRoom(Abilities::DropItemTurret).empty()) << "its delay has not passed";
    // This press aims elsewhere, about half a second into a cooldown of 30 s. By the end of the
    // next wait some 1.3 s have passed since the first press, beyond the spawn delay of 1 s, so
    // exactly one turret must stand, and at the first point.
    DropAt(Ahead(12));
    RunFor(0.8F);
    const auto turrets = ItemsInRoom(Abilities::DropItemTurret);
    ASSERT_EQ(turrets.size(), 1U) << "the second press came during the cooldown";
    ServerEntity& turret = *turrets.front();
    EXPECT_LT(Distance(turret.position().value, point), 0.1F);
    EXPECT_EQ(turret.health().value, 9000U);
    EXPECT_EQ(turret.aiBrain().ownerId, Actor()->actor().ActorId);

    // Looks for the weapon among the turret's children and gives a default id while there is none,
    // which lets the wait below poll it.
    const auto weaponOf = [&] {
        for (const ServerEntity& weapon : Server().GetEntitiesWithParent(turret.entityIdentity().value)) {
            if (weapon.hasWeapon()) {
                return weapon.entityIdentity().value;
            }
        }
        return RukEntityId();
    };
    ASSERT_TRUE(RunUntil([&] { return weaponOf() != RukEntityId(); }, 2));
    // Its shots still count for its robot once the turret is gone, as the robot's own do.
    EXPECT_EQ(Server().FindEntity(weaponOf())->weapon().characterIdOpt, Some(InRoom(robot).character().id));
    const ClientEntity* view = FindTwin(turret, Ecs());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(RunUntil([&] { return view->hasView(); }, 2));
    const std::uint32_t health = enemy->health().value;
    // Death is accepted as well as a loss of health, because the shots may finish the enemy
    // between two looks.
    EXPECT_TRUE(RunUntil([&] { return enemy->hasDead() || enemy->health().value < health; }, 5)) << "the turret fires";
    // With a dead enemy the turret may have turned to someone else, so its facing is compared only
    // for a living one. Both directions are flattened, which leaves the height difference out of
    // the angle.
    if (!enemy->hasDead()) {
        const Vector3 towards = (enemy->position().value - turret.position().value).WithY(0);
        const Vector3 facing = (turret.towerRotation().value * Vector3::Forward).WithY(0);
        EXPECT_LT(Angle(facing, towards), 25) << "its head has turned to its target";
    }

    EXPECT_TRUE(RunUntil([&] { return ItemsInRoom(Abilities::DropItemTurret).empty(); }, 8));
}

/// A robot with a drop item on an open road, with dummies that stand where they are put.
class DropItemsInDuel : public Duel {
protected:
    // Replaces the whole table file with the given text, whatever it held, before the robot drops.
    // The robot is made immortal so that it outlives the test.
    void DropWith(const std::string& character, const std::string& weapons, const std::string& tableFile,
                  const std::string& table) {
        Edit(tableFile, [&](auto) { return table; });
        Drop(character, weapons);
        ability = CharacterAbilityIndexCompanion::GetAbility(*Robot(), Ecs().client(), 1);
        InRoom().isImmortal(true);
    }

    ServerContext& Server() { return HostedRoom().World().server(); }
    ServerEntity& InRoom() { return *Server().FindEntity(Robot()->entityIdentity().value); }

    // Takes an offset from the robot's stand, not a world position, and presses for one frame. As
    // in the other fixture, the guide is removed first so that it cannot supply a point of its
    // own.
    void DropAt(Vector3 offset) {
        if (Robot()->hasAbilityGuideline()) {
            Robot()->RemoveAbilityGuideline();
        }
        ability->ReplaceDropItemSpawnPosition({Stand + offset, Vector3::Back});
        Devices().FeedKey(KeyCode::Space, true);
        RunFor(FrameSeconds);
        Devices().FeedKey(KeyCode::Space, false);
        RunFor(FrameSeconds);
    }

    std::vector<ServerEntity*> Items(const AbilityId& kind) {
        std::vector<ServerEntity*> items;
        for (ServerEntity& item : Server().GetGroup(ServerMatcher::DropItem)) {
            if (item.relatedToAbility().abilityId == kind && (!item.hasDestroy() || item.destroy().delay > 0)) {
                items.push_back(&item);
            }
        }
        return items;
    }

    Ref<ClientEntity> ability;
};

// The doubled braces come out as single ones in the table, while the numbered ones take the
// arguments. The flags are written as words because a formatted number would not read as a YAML
// boolean.
std::string WallTable(int charges, float delay, float spawnDelay, bool isAllyObstacle, bool canShootThrough) {
    return Format(R"(id: wallspawner_wall
tags: [WallShield]
rows: [{{level: 1, cd_seconds: 30, charge_count: {0}, delay: {1}, hit_points: 50000, spawn_delay: {2},
        asset_name: WallShield, life_time: 30, forward_distance: 20, min_forward_distance: 5,
        is_ally_obstacle: {3}, can_shoot_through_ally: {4}}}]
---
{{id: wallspawner_wall_perks, rows: [{{branch: 1, level: 1}}]}})",
                  charges, delay, spawnDelay, isAllyObstacle ? "true" : "false", canShootThrough ? "true" : "false");
}

constexpr std::string_view WallWeapons = "Weapon1: Empyreals_AutoCannon, Weapon2: Empyreals_AutoCannon";

TEST_F(DropItemsInDuel, TwoChargesPressedWithinTheSpawnDelayGiveTwoWalls) {
    DropWith("WallSpawner", std::string(WallWeapons), "Tables/Abilities/wallspawner_wall.yaml",
             WallTable(2, 0, 1, true, true));
    // Each wall is due 1 s after its own press, and the presses lie about 0.3 s apart. The looks
    // at roughly 0.6, 1.1 and 1.4 s therefore find no wall, one wall and two.
    DropAt({-6, 0, 12});
    RunFor(0.3F);
    DropAt({6, 0, 12});
    RunFor(0.3F);
    EXPECT_TRUE(Items(Abilities::DropItemWallShield).empty());
    RunFor(0.5F);
    EXPECT_EQ(Items(Abilities::DropItemWallShield).size(), 1U);
    RunFor(0.3F);
    const auto walls = Items(Abilities::DropItemWallShield);
    ASSERT_EQ(walls.size(), 2U) << "each activation spawns its own, with its own point";
    EXPECT_NE(walls[0]->position().value, walls[1]->position().value);
    EXPECT_EQ(walls[0]->health().value, 50000U);
}

// The parameter is the table's can_shoot_through_ally, and the suite runs with both values.
class WallObstacle : public DropItemsInDuel, public ::testing::WithParamInterface<bool> {};

TEST_P(WallObstacle, StopsTheEnemysShotsAndLetsItsOwnTeamsPassIfAllowed) {
    const bool canShootThrough = GetParam();
    DropWith("WallSpawner", std::string(WallWeapons), "Tables/Abilities/wallspawner_wall.yaml",
             WallTable(1, 0, 0, true, canShootThrough));
    // The wall at 12 m stands in the line of fire to the dummy at 30 m, so the robot's shots must
    // end in one or the other.
    const ServerEntity& dummy = AddDummy({0, 0, 30});
    DropAt({0, 0, 12});
    RunFor(0.5F);
    const auto walls = Items(Abilities::DropItemWallShield);
    ASSERT_EQ(walls.size(), 1U);
    const ServerEntity& wall = *walls.front();
    // The collision object is looked up on the client's copy of the wall, since that is the scene
    // the client's projectiles meet.
    const ClientEntity& copy = *FindTwin(wall, Ecs());
    const SceneObject& collision = *copy.view().Controller->Transform().FindDescendant("Collision");
    EXPECT_EQ(collision.Layer(), GameLayers::AllyObstacle);
    EXPECT_FALSE(ProjectileUtils::IsSkipObject(collision, false)) << "an enemy's shot is stopped";
    EXPECT_EQ(ProjectileUtils::IsSkipObject(collision, true), canShootThrough);

    HoldTrigger();
    RunFor(2);
    HoldTrigger(false);
    // The two losses exclude each other: shots that pass hurt the dummy and leave the wall whole,
    // and shots that are stopped do the reverse.
    EXPECT_EQ(Loss(dummy) > 0, canShootThrough) << "the own team's shots pass the wall";
    EXPECT_EQ(Loss(wall) > 0, !canShootThrough);
}

INSTANTIATE_TEST_SUITE_P(ShootThrough, WallObstacle, ::testing::Bool());

// Just the pool and the healing per tick vary. The tick of one second, the radius of 9 m and the
// cooldown of one second are fixed, and the waits in the station tests rely on them.
std::string StationTable(int pool, int perTick) {
    return Format(R"(id: medic_station
tags: [HealingStation]
rows: [{{level: 1, cd_seconds: 1, charge_count: 1, delay: 0, hit_points: 5000, spawn_delay: 0, asset_name: HealingStation,
        life_time: 60, forward_distance: 18, min_forward_distance: 4, pool_amount: {0}, healing_per_tick_amount: {1},
        healing_tick_interval: 1, zone_radius: 9, zone_height: 8}}]
---
{{id: medic_station_perks, rows: [{{branch: 1, level: 1}}]}})",
                  pool, perTick);
}

constexpr std::string_view StationWeapons = "Weapon1: Hermits_ARMG, Weapon2: Hermits_ARMG";

void Hurt(ServerEntity& robot, std::uint32_t loss) {
    // Counts down from the maximum and not from the current health, so repeated calls do not add
    // up. The loss must not exceed the maximum, or the unsigned subtraction would wrap.
    robot.ReplaceHealth({robot.maxHealth().value - loss});
}

TEST_F(DropItemsInDuel, AStationHealsTheDamagedAlliesInItsZoneFromItsPoolAndEndsWhenItIsSpent) {
    DropWith("Medic", std::string(StationWeapons), "Tables/Abilities/medic_station.yaml", StationTable(100, 60));
    ServerEntity& hurt = AddDummy({4, 0, 12}, true);
    const ServerEntity& whole = AddDummy({-4, 0, 12}, true);
    // All three dummies stand 4 m from the station's point, well within its zone, so health and
    // team decide who is healed, not distance.
    ServerEntity& enemy = AddDummy({0, 0, 16});
    Hurt(hurt, 500);
    Hurt(enemy, 500);
    DropAt({0, 0, 12});
    RunFor(0.2F);
    const auto stations = Items(Abilities::DropItemHealingStation);
    ASSERT_EQ(stations.size(), 1U);
    // A reference that can be tested is kept because the station disappears while the loop below
    // still looks at it.
    const Ref<ServerEntity> station = *stations.front();
    EXPECT_EQ(station->healthRegenerationPool().amount, 100U);

    std::vector<std::uint32_t> healed;
    std::uint32_t loss = Loss(hurt);
    bool isBeamShown = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const SceneObject* beams = World().FindObject("HealingStationVFXPool")) {
                // The flag keeps its value once set, as a beam may be hidden again by the time the
                // run ends.
                isBeamShown = isBeamShown || std::ranges::any_of(beams->Children(), &SceneObject::IsActive);
            }
            // Each fall of the loss is noted as one heal. With a pool of 100 and 60 a tick the
            // loss goes from 500 to 440 and then to 400, the second tick getting just the 40 that
            // remain.
            if (Loss(hurt) != loss) {
                healed.push_back(loss - Loss(hurt));
                loss = Loss(hurt);
            }
            // Must come before the target list is read, because a spent station no longer has one
            // to offer.
            if (!station || Items(Abilities::DropItemHealingStation).empty()) {
                return true;
            }
            const auto& listed = station->healingStationTargetList().targetList;
            EXPECT_TRUE(std::ranges::count(listed, whole.entityIdentity().value.Value()) == 0 &&
                        std::ranges::count(listed, enemy.entityIdentity().value.Value()) == 0)
                << "the undamaged and enemies are never listed";
            return false;
        },
        6));
    RunFor(0.1F);
    EXPECT_EQ(healed, (std::vector<std::uint32_t>{60, 40}));
    EXPECT_TRUE(isBeamShown) << "a beam reaches the ally that it heals";
    EXPECT_EQ(Loss(enemy), 500U);
    EXPECT_EQ(Loss(whole), 0U);
}

TEST_F(DropItemsInDuel, WhoWalksOutOfTheZoneIsNoLongerHealedAndASecondStationReplacesTheFirst) {
    // At 50 a tick a pool of 100000 cannot run dry during the test, so healing that stops is due
    // to the distance.
    DropWith("Medic", std::string(StationWeapons), "Tables/Abilities/medic_station.yaml", StationTable(100000, 50));
    ServerEntity& ally = AddDummy({4, 0, 12}, true);
    Hurt(ally, 5000);
    DropAt({0, 0, 12});
    RunFor(0.2F);
    // The id is kept instead of the entity, which the second station will replace.
    const RukEntityId first = Items(Abilities::DropItemHealingStation).at(0)->entityIdentity().value;
    ASSERT_TRUE(RunUntil([&] { return Loss(ally) < 5000; }, 4));

    // The ally is moved through its client twin, and the room learns of it from there. It ends up
    // 40 m from the station's centre, far beyond the radius of 9 m.
    Place(*FindTwin(ally, Ecs()), Stand + Vector3(40, 0, 12));
    // This wait lets the move reach the room and a last tick pass. The next one spans three ticks,
    // in which the loss must stay the same.
    RunFor(2.5F);
    const std::uint32_t away = Loss(ally);
    RunFor(3);
    EXPECT_EQ(Loss(ally), away) << "it walked out of the zone";

    DropAt({0, 0, 20});
    RunFor(0.5F);
    const auto stations = Items(Abilities::DropItemHealingStation);
    ASSERT_EQ(stations.size(), 1U);
    EXPECT_NE(stations.front()->entityIdentity().value, first);
    EXPECT_EQ(stations.front()->healthRegenerationPool().amount, 100000U) << "the new one's pool is full";
}

TEST_F(DropItemsInDuel, HoldingShowsTheGuideReleasingDropsTheItemThereAndTooSteepASlopeIsRefused) {
    DropWith("TurretGuy", "Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon",
             "Tables/Abilities/turretguy_turret.yaml", R"(id: turretguy_turret
tags: [Turret]
rows: [{level: 1, cd_seconds: 30, weapons: Vezavid_Chaingun, hit_points: 9000, spawn_delay: 0.2, asset_name: Turret,
        life_time: 20, forward_distance: 22, min_forward_distance: 4}]
---
{id: turretguy_turret_perks, rows: [{branch: 1, level: 1}]})");
    // The cast to a reference throws if the robot carries another kind of guide, which fails the
    // test at once.
    auto& guide = dynamic_cast<DropItemAbilityRaycastGuideline&>(*Robot()->abilityGuideline().view);
    Devices().FeedKey(KeyCode::Space, true);
    RunFor(0.3F);
    ASSERT_TRUE(guide.IsActive());
    const SceneObject& preview = *Robot()->view().Controller->Transform().FindDescendant("Preview");
    ASSERT_TRUE(preview.IsActive()) << "a point in reach was found";
    // Copied while the key is held, since releasing it hides the guide and the turret must be
    // compared with what was shown.
    const Vector3 shown = preview.Position();
    const float reach = Length((shown - Robot()->position().value).WithY(0));
    EXPECT_GE(reach, 4);
    EXPECT_LE(reach, 22);

    // Ramps beside the road, one as steep as allowed and one a degree steeper.
    for (const auto& [degrees, isAllowed] : {std::pair{40.0F, true}, std::pair{41.0F, false}}) {
        // The angle also serves as the ramp's position along the road. Each ramp is destroyed at
        // the end of its round so that the next ray cannot hit the old one.
        SceneObject& ramp = AddWall({60, 0, degrees}, {30, 1, 30});
        ramp.SetRotation(Quaternion::Euler(degrees, 0, 0));
        // A frame passes so that the physics world has taken in the ramp's rotation before the ray
        // is cast down from 20 m above it.
        RunFor(FrameSeconds);
        const auto hit = World().Get<PhysicsWorld>().Raycast(ramp.Position() + Vector3(0, 20, 0), Vector3::Down, 40,
                                                             LayerMask::Of(GameLayers::Default));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(guide.IsOnGround(*hit), isAllowed) << degrees;
        ramp.Destroy();
    }

    Devices().FeedKey(KeyCode::Space, false);
    RunFor(0.6F);
    EXPECT_FALSE(guide.IsActive());
    const auto turrets = Items(Abilities::DropItemTurret);
    ASSERT_EQ(turrets.size(), 1U);
    EXPECT_LT(Distance(turrets.front()->position().value, shown), 0.1F) << "it stands where the guide showed";
}

TEST_F(DropItemsInDuel, TheRangeOfTheGuideIsMeasuredOverTheGroundFromARobotStandingHigh) {
    DropWith("TurretGuy", "Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon",
             "Tables/Abilities/turretguy_turret.yaml", R"(id: turretguy_turret
tags: [Turret]
rows: [{level: 1, cd_seconds: 30, weapons: Vezavid_Chaingun, hit_points: 9000, spawn_delay: 0.2, asset_name: Turret,
        life_time: 20, forward_distance: 9, min_forward_distance: 5}]
---
{id: turretguy_turret_perks, rows: [{branch: 1, level: 1}]})");
    auto& guide = dynamic_cast<DropItemAbilityRaycastGuideline&>(*Robot()->abilityGuideline().view);
    Devices().FeedKey(KeyCode::Space, true);
    RunFor(0.1F);
    const Vector3 high{0, 10, 0};
    // From a height of 10 m the point 8 m ahead is about 12.8 m away in a straight line, beyond
    // the limit of 9, yet 8 m over the ground is allowed. By the same measure 4 m is too near for
    // the minimum of 5 and 10 m is too far.
    for (const auto& [ahead, isInRange] : {std::pair{8.0F, true}, std::pair{4.0F, false}, std::pair{10.0F, false}}) {
        CastHit hit;
        hit.point = {0, 0, ahead};
        EXPECT_EQ(guide.IsInRange(high, Vector3::Forward, hit), isInRange) << ahead;
    }
    CastHit behind;
    // Its distance of 8 m would fit the range, so it is refused for lying behind the robot.
    behind.point = {0, 0, -8};
    EXPECT_FALSE(guide.IsInRange(high, Vector3::Forward, behind));
    Devices().FeedKey(KeyCode::Space, false);
}

TEST_F(DropItemsInDuel, APressWithoutADropPointMakesNoRequest) {
    DropWith("TurretGuy", "Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_FlakCannon",
             "Tables/Abilities/turretguy_turret.yaml", R"(id: turretguy_turret
tags: [Turret]
rows: [{level: 1, cd_seconds: 1, weapons: Vezavid_Chaingun, hit_points: 9000, spawn_delay: 0, asset_name: Turret,
        life_time: 20, forward_distance: 22, min_forward_distance: 4}]
---
{id: turretguy_turret_perks, rows: [{branch: 1, level: 1}]})");
    // With neither a guide nor a point set by hand, nothing tells the ability where to drop. The
    // spawn delay of zero means that an accepted request would show its item within the waits
    // below.
    Robot()->RemoveAbilityGuideline();
    Devices().FeedKey(KeyCode::Space, true);
    RunFor(0.5F);
    Devices().FeedKey(KeyCode::Space, false);
    RunFor(0.5F);
    EXPECT_FALSE(ability->hasActivationRequestsHistory()) << "no request, and no item at the world's origin";
    EXPECT_TRUE(Items(Abilities::DropItemTurret).empty());
}

TEST_F(DropItemsInDuel, AStationOfABotIsReportedOnByTheClientThatRunsTheBot) {
    DropWith("Medic", std::string(StationWeapons), "Tables/Abilities/medic_station.yaml", StationTable(100000, 50));
    ServerEntity& bot = AddDummy({-4, 0, 12}, true);
    ServerEntity& ally = AddDummy({4, 0, 12}, true);
    DropAt({0, 0, 12});
    RunFor(0.2F);
    // The station passes to the bot, as the room makes a bot's: with the bot's brain, which this client runs.
    ServerEntity& station = *Items(Abilities::DropItemHealingStation).at(0);
    // Owner and brain are both taken over from the bot. The replication is added by hand so that
    // the client receives the brain and can see that the station is its to run.
    station.ReplaceOwnerId(bot.ownerId());
    station.ReplaceAiBrain(bot.aiBrain());
    ReplicationUtils::AddReplication<AiBrainComponent>(station, ReplicationKind::Public);
    ASSERT_EQ(bot.aiBrain().ownerId, Actor()->actor().ActorId);
    Hurt(ally, 5000);
    EXPECT_TRUE(RunUntil([&] { return Loss(ally) < 5000; }, 5));
    // The bot stands in the zone too but is undamaged, so the hurt ally is the single entry.
    EXPECT_EQ(station.healingStationTargetList().targetList,
              std::vector<std::uint32_t>{ally.entityIdentity().value.Value()});
}

TEST_F(DropItemsInDuel, TheLeapGuideShowsAnArcInReachAndLeavesItsLandingForTheLeap) {
    // Calls the plain drop, so the shipped table applies and the fixture's ability field stays
    // unset.
    Drop("Leaper", "Weapon1: Hermits_ARMG");
    ASSERT_TRUE(Robot()->hasAbilityGuideline());
    auto& guide = dynamic_cast<LeaperAbilityGuideline&>(*Robot()->abilityGuideline().view);
    Devices().FeedKey(KeyCode::Space, true);
    RunFor(0.2F);
    ASSERT_TRUE(guide.IsActive());
    const SceneObject* mark = World().FindObject("GuideMark(Clone)");
    ASSERT_NE(mark, nullptr);
    // The landing is copied before the release, because the mark belongs to the guide that is
    // about to be hidden. The leap's target must equal it exactly.
    const Vector3 landing = mark->Position();
    Devices().FeedKey(KeyCode::Space, false);
    RunFor(FrameSeconds);
    EXPECT_FALSE(guide.IsActive());
    ASSERT_TRUE(Robot()->hasLeaperGuidelineTarget());
    EXPECT_EQ(Robot()->leaperGuidelineTarget().destinationPosition, landing);
    // Rules out a landing at the robot's own feet, which the equality above would let through.
    EXPECT_GT(Length((landing - Robot()->position().value).WithY(0)), 1);
}

TEST_F(DropItemsInDuel, TheTransportGuideShowsItsMarkUnderTheRobotWhileTheButtonIsHeld) {
    Drop("Hoplite", "Weapon1: Vezavid_Chaingun");
    auto& guide = dynamic_cast<TransportModeAbilityGuideline&>(*Robot()->abilityGuideline().view);
    // The mark is a decal on the guide's own object, so it is bound once and read before, during
    // and after the hold.
    const auto& mark = guide.Object().Get<Decal>();
    EXPECT_FALSE(mark.IsEnabled());
    Devices().FeedKey(KeyCode::Space, true);
    RunFor(0.2F);
    EXPECT_TRUE(guide.IsActive());
    EXPECT_TRUE(mark.IsEnabled());
    EXPECT_NEAR(guide.Object().LocalEulerAngles().y, 0, 0.01) << "it would run ahead";
    Devices().FeedKey(KeyCode::Space, false);
    RunFor(FrameSeconds);
    EXPECT_FALSE(mark.IsEnabled());
}

} // namespace
} // namespace Qel::Lumo::Client
