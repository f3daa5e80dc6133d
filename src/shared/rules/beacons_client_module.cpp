/*
 * Runs while a client frame is prepared and copies each described server beacon onto a client
 * entity, its twin. The position comes from the meta entity with the same beacon id, the owner and
 * invader from the server's beacon state, and nearby enemies from a physics query on the client.
 * Ally and enemy are relative to the local player's team, so nothing is updated until that player
 * has an actor with a team. Twins are found again by replication id, which keeps one per beacon
 * across frames.
 */
#include "shared/rules/beacons_client_module.h"

#include <cstring>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/teams/team_utils.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// Compares each flag that Execute fills in. A flag added to the component must be compared here
// too, or a change in it alone would never reach the twin.
bool IsSame(const BeaconClientStateComponent& one, const BeaconClientStateComponent& other) {
    return one.isAlly == other.isAlly && one.isEnemy == other.isEnemy && one.isUnderContest == other.isUnderContest;
}

class BeaconsClientResolveUnderContestSystem final : public IExecuteSystem {
public:
    BeaconsClientResolveUnderContestSystem(Contexts& contexts, SceneWorld& world)
        : _contexts(contexts), _physics(world.Get<PhysicsWorld>()),
          _beacons(
              contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Beacon, ServerMatcher::BeaconState))) {}

    void Execute() override {
        ClientContext& client = _contexts.client();
        const ServerEntity* player =
            client.hasLocalPlayer() ? _contexts.server().FindActor(client.localPlayer().Id) : nullptr;
        // Without a team there is no side to judge from, so twins made earlier keep their last
        // values.
        if (!player || !player->hasTeam()) {
            return;
        }
        const Team team = player->team().value;
        for (const ServerEntity& beacon : _beacons) {
            const MetaEntity* described = _contexts.meta().GetEntityWithBeacon(beacon.beacon().id);
            // This check comes before TwinOf, so a beacon with no meta description gets no twin at
            // all.
            if (!described) {
                continue;
            }
            const BeaconStateComponent& state = beacon.beaconState();
            ClientEntity& shown = TwinOf(beacon);
            // A beacon stays where it is and mostly keeps its state: the records are replaced only when they change.
            if (const Vector3 position = described->position().value;
                !shown.hasPosition() || std::memcmp(&shown.position().value, &position, sizeof(position)) != 0) {
                shown.ReplacePosition({position});
            }
            // A beacon without an owner is neither ally nor enemy. An invader settles the contest
            // flag by itself, and the physics query is then skipped.
            const BeaconClientStateComponent shownState{
                .isAlly = state.owner == team,
                .isEnemy = state.owner && state.owner != team,
                .isUnderContest = state.invader || AreEnemiesAround(*described, team),
            };
            if (!shown.hasBeaconClientState() || !IsSame(shown.beaconClientState(), shownState)) {
                shown.ReplaceBeaconClientState(shownState);
            }
        }
    }

private:
    // Creates the twin on first sight. The copied replication id is what lets the next frame's
    // lookup find it instead of making a second one.
    ClientEntity& TwinOf(const ServerEntity& beacon) const {
        if (ClientEntity* twin = _contexts.client().GetEntityWithReplicationId(beacon.replicationId().Value)) {
            return *twin;
        }
        ClientEntity& twin = _contexts.client().CreateEntity();
        twin.AddEntityIdentity(beacon.entityIdentity());
        twin.AddReplicationId(beacon.replicationId());
        return twin;
    }

    // The description stores the radius squared, so 400 means a sphere of radius 20. A collider
    // counts when its view leads to an owned, living entity of another team.
    bool AreEnemiesAround(const MetaEntity& beacon, Team team) const {
        const auto colliders =
            _physics.OverlapSphere(beacon.position().value, std::sqrt(beacon.beaconDescription().sqrRadius),
                                   1 << GameLayers::HitBox | 1 << GameLayers::Character);
        return std::ranges::any_of(colliders, [&](const Collider* collider) {
            const auto* view = ViewControllerCompanion::FindViewInParents(collider->Object());
            const ClientEntity* entity = view ? view->FindEntity() : nullptr;
            // An entity whose team cannot be found falls back to the player's own team, and so
            // does not count as an enemy.
            return entity && entity->hasOwnerId() && !entity->hasDead() &&
                   EcsTeamExtensions::TryGetTeam(*entity, _contexts.server()).GetOrElse(team) != team;
        });
    }

    Contexts& _contexts;
    PhysicsWorld& _physics;
    Group<ServerEntity>& _beacons;
};

} // namespace

void BeaconsClientModule::Init(Contexts& contexts, ClientGameBuilder& builder, SceneWorld& world) {
    builder.prepareFrame.Add<BeaconsClientResolveUnderContestSystem>(contexts, world);
}

} // namespace Qel::Lumo::Shared
