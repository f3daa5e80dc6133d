/*
 * Destroys the two special objects of one map in a hosted battle and checks the outcome on the
 * server and on the client. The relay must turn the other side's beacons neutral, and the depot
 * must pay points to the side that destroyed it. The helpers read and write the room's server
 * state directly, and RunFor or RunUntil then gives the client time to follow. The steps of the
 * test build on each other, as the client's count of destructible objects falls from two to one
 * and then to none.
 */
#include <gmock/gmock.h>

#include "client/support/running_battle.h"
#include "ecs_world/meta_context.h"
#include "platform/scene/scene_object.h"
#include "shared/combat/damage_acceptors.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/destructible_object_components.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A beacon rush on the foundry, whose flanks hold a relay that resets the beacons and a depot that pays win points.
struct GlobalEventsInBattle : RunningBattle {
    void SetUp() override {
        Enter({.map = "VezavidFoundry", .mode = "br", .hasBots = false});
        StartBattle();
        RemoveBots();
        ClientEntity& robot = Spawn();
        // Away from every beacon, so that nobody captures anything.
        robot.ReplacePosition({{0, 0, -100}});
        // The scene object is moved along with the component, so that the view doesn't stay behind
        // at the spawn point.
        robot.view().Controller->Transform().SetPosition({0, 0, -100});
    }

    ServerContext& Room() { return HostedRoom().World().server(); }

    // Searches by the id the object has in the map and gives null if the room has none, which lets
    // the test poll until it appears.
    ServerEntity* RoomObject(const std::string& name) {
        for (ServerEntity& object : Room().GetGroup(ServerMatcher::DestructibleObject)) {
            if (object.destructibleObject().id == name) {
                return &object;
            }
        }
        return nullptr;
    }

    // Goes through the room's object, because client and server share the identity number but the
    // name is looked up on the server. Null means that either side still lacks the object.
    ClientEntity* ClientObject(const std::string& name) {
        const ServerEntity* object = RoomObject(name);
        return object != nullptr ? Ecs().client().FindEntity(object->entityIdentity().value) : nullptr;
    }

    /// What the room's beacon holds: its owner and points.
    BeaconStateComponent& Beacon(std::uint32_t id) { return Room().GetEntityWithBeacon(id)->beaconState(); }

    // Replaces the whole state at once; an empty owner makes the beacon neutral.
    void SetBeacon(std::uint32_t id, Maybe<Team> owner, float points) {
        Room().GetEntityWithBeacon(id)->ReplaceBeaconState({points, owner, {}});
    }

    /// Destroys the object in the room with the player's own weapon, and lets the clients hear of it.
    void Destroy(const std::string& name) {
        const ServerEntity& robot = *Room().FindEntity(Robot()->entityIdentity().value);
        auto parts = Room().GetEntitiesWithParent(robot.entityIdentity().value);
        // Weapons are child entities of the robot, and the first one found is used. The result is
        // dereferenced at once, so the robot must carry a weapon and the named object must be in
        // the room.
        const ServerEntity& weapon = *std::ranges::find_if(parts, &ServerEntity::hasWeapon);
        const ServerEntity& object = *RoomObject(name);
        // The damage equals the health the object has left, so a single hit destroys it: the
        // relay's 9000 goes to 0 in one blow. The source actor is the player, whose side then
        // counts as the destroyer.
        DamageUtils::DoDamage(HostedRoom().World(), {.sourceActorId = Actor()->actor().ActorId,
                                                     .sourceId = weapon.entityIdentity().value,
                                                     .targetId = object.entityIdentity().value,
                                                     .hitsCount = 1,
                                                     .damageAmount = object.health().value});
    }

    float TeamPoints(Team team) {
        const BeaconRushGameStateComponent& state = Room().gameEntity()->beaconRushGameState();
        return team == Team::A ? state.teamAPoints : state.teamBPoints;
    }
};

TEST_F(GlobalEventsInBattle, TheRelayResetsTheOtherSidesBeaconsAndTheDepotPaysItsDestroyersSide) {
    ASSERT_TRUE(
        RunUntil([&] { return ClientObject("RelayEast") != nullptr && ClientObject("DepotWest") != nullptr; }, 5))
        << "both objects of the map are in the room and on the client";
    ServerEntity& relay = *RoomObject("RelayEast");
    EXPECT_TRUE(relay.isResetBeaconsGlobalEvent());
    EXPECT_FALSE(relay.hasGrantBeaconPointsToTeamGlobalEvent());
    EXPECT_EQ(RoomObject("DepotWest")->grantBeaconPointsToTeamGlobalEvent().pointsAmount, 2000);
    EXPECT_EQ(relay.health().value, 9000U);

    ClientEntity& shown = *ClientObject("RelayEast");
    IViewController& view = *shown.view().Controller;
    // The handle can still be asked after the object is destroyed, when the plain reference to the
    // view may no longer be used.
    const Handle<SceneObject> mast(view.Transform());
    EXPECT_EQ(PhysicalDamageAcceptorCompanion::FindDamageAcceptor(*mast), &shown) << "its collider takes the hits";
    EXPECT_EQ(shown.maxHealth().value, 9000U);

    const Team ours = Actor()->team().value;
    const Team theirs = ours == Team::A ? Team::B : Team::A;
    const float capacity = Ecs().meta().GetEntityWithBeacon(1)->beaconDescription().pointsCapacity;
    // Three cases are set up for one blow: a full beacon of ours that must survive, a full one of
    // theirs, and a neutral one at 90 percent that must lose its progress too.
    SetBeacon(1, ours, capacity);
    SetBeacon(2, theirs, -capacity);
    SetBeacon(3, {}, capacity * 0.9F);
    Destroy("RelayEast");
    RunFor(0.1F);
    EXPECT_EQ(Beacon(1).owner, ours) << "our beacon stays ours";
    EXPECT_EQ(Beacon(2).owner, std::nullopt) << "theirs goes neutral";
    EXPECT_NEAR(Beacon(2).points, 0, 1);
    EXPECT_EQ(Beacon(3).owner, std::nullopt);
    EXPECT_NEAR(Beacon(3).points, 0, 1) << "a neutral beacon is not ours either";
    // The reference taken at the start still holds, because the room marks the relay as dead and
    // doesn't remove it.
    EXPECT_TRUE(relay.hasDead()) << "the room keeps the wreck";
    // The one object left is the depot, which the second half needs.
    EXPECT_TRUE(RunUntil([&] { return Ecs().client().GetGroup(ClientMatcher::DestructibleObject).Count() == 1; }, 1))
        << "and the client blows it up";
    EXPECT_FALSE(Ecs().client().GetGroup(ClientMatcher::Explosion).IsEmpty());
    RunFor(0.1F);
    EXPECT_FALSE(mast) << "its scene object is gone";

    // All five beacons are made neutral before the points are read, since one still held could pay
    // its owner during the wait and spoil the exact sum of 2000.
    for (const std::uint32_t beacon : {1U, 2U, 3U, 4U, 5U}) {
        SetBeacon(beacon, {}, 0);
    }
    const float before = TeamPoints(ours);
    const float theirsBefore = TeamPoints(theirs);
    Destroy("DepotWest");
    RunFor(0.1F);
    EXPECT_FLOAT_EQ(TeamPoints(ours), before + 2000) << "the depot pays the side that blew it up";
    EXPECT_FLOAT_EQ(TeamPoints(theirs), theirsBefore);
    EXPECT_TRUE(RunUntil([&] { return Ecs().client().GetGroup(ClientMatcher::DestructibleObject).IsEmpty(); }, 1));
}

} // namespace
} // namespace Qel::Lumo::Client
