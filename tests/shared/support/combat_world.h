/*
 * Sets up bare contexts for combat tests, without a room or a running frame. The constructor makes
 * the game, the local player and three actors; a test then adds robots and weapons by hand. A
 * robot comes before its weapons, because a weapon takes its owner, parent and character from it.
 * `Advance` separates one frame from the next.
 */
#pragma once

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/weapons/weapon_components.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared::Testing {

/// An ECS world in the battle state, with the local player and an ally in team A and an enemy in team B.
struct CombatWorld {
    static constexpr RukActorId Player{1};
    static constexpr RukActorId Ally{2};
    static constexpr RukActorId Enemy{3};

    CombatWorld() {
        server.SetGame({}).AddGameState({GameStates::Battle});
        client.SetLocalPlayer({Player}).AddActor({Player});
        client.SetSystemTime({});
        // These server actors get an actor id and a team but no entity identity, so `IdOf` is not
        // meant for them.
        for (const RukActorId id : {Player, Ally, Enemy}) {
            ServerEntity& actor = server.CreateEntity();
            actor.AddActor({id});
            actor.AddTeam({id == Enemy ? Team::B : Team::A});
        }
    }

    // Draws the id from the shared factory, so robots, weapons and other owned entities do not
    // collide.
    ServerEntity& AddOwned(RukActorId owner) {
        ServerEntity& entity = server.CreateEntity();
        entity.AddEntityIdentity({ids.Next()});
        entity.AddOwnerId({owner});
        return entity;
    }

    ServerEntity& AddRobot(RukActorId owner, std::uint32_t health = 1000) {
        ServerEntity& robot = AddOwned(owner);
        robot.AddCharacter({Engine::BlueprintId::ValueOf("scout"), 1, {}});
        robot.AddHealth({health});
        return robot;
    }

    // Expects a robot with an owner, an identity and a character, as `AddRobot` makes it. The
    // weapon gets the robot's owner, so both belong to the same actor.
    ServerEntity& AddWeapon(const ServerEntity& robot, std::string_view id = "Vezavid_Chaingun") {
        ServerEntity& weapon = AddOwned(robot.ownerId().Value);
        weapon.AddParent({IdOf(robot)});
        weapon.AddWeapon({Engine::BlueprintId::ValueOf(id), robot.character().id, 1, {}});
        return weapon;
    }

    static RukEntityId IdOf(const Entity& entity) { return entity.Get<EntityIdentityComponent>().value; }

    /// Ends the frame's events and starts the next frame.
    void Advance(float seconds) {
        contexts.events().DestroyAllEntities();
        time.Advance(seconds);
        // Copies the clock's new values to the client after the advance, so that `time` and the
        // system time component agree on the frame.
        client.ReplaceSystemTime({time.CurrentFrame(), time.TimeSinceStart(), seconds});
    }

    Qel::Testing::LogGuard log;
    Contexts contexts;
    // The references point into `contexts`, which therefore has to be declared before them.
    ServerContext& server = contexts.server();
    ClientContext& client = contexts.client();
    TimeService time;
    DefaultEntityIdentityFactory ids;
};

} // namespace Qel::Lumo::Shared::Testing
