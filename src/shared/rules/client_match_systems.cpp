/*
 * Follows the match on the client by watching the server context and passing on what it finds
 * there. A change of game state becomes exit and enter events, and entering the battle ends the
 * warm-up. A character marked dead loses the views, sight and AI controller of its client twin and
 * of the entities attached to it. A finish component on the game entity is turned into a match
 * result with a list of players, which goes to the finish service.
 */
#include "shared/rules/client_match_systems.h"

#include "base/type_name.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/log.h"
#include "shared/players/player_components.h"
#include "shared/rules/analytics_helper.h"
#include "shared/rules/statistic_components.h"
#include "shared/teams/game_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Game.ClientKillSystem");

/// A controller that cannot be destroyed is at least hidden.
template <class Controller>
void DestroyOrHide(std::string_view what, Controller* controller, const ClientEntity& entity, auto destroy) {
    // An exception must not escape, because the caller still has components to remove after this
    // call. A null controller skips the destroy call, so the handler below runs with a real
    // object.
    try {
        if (controller) {
            destroy(*controller);
        }
    } catch (...) {
        std::string name = ShortTypeName(typeid(*controller));
        // Only a controller that is also a scene component has an object to hide. Any other is
        // just logged by its type name.
        if (const auto* component = dynamic_cast<SceneComponent*>(controller)) {
            name = Format("({0}={1})", name, component->Object().Name());
            component->Object().SetActive(false);
        }
        Log.Error(std::current_exception(), "An unexpected error on destroy {0} (view={1},entity={2})", what, name,
                  entity);
    }
}

template <class Statistic>
StatsValue StatsOf(const ServerEntity& actor) {
    return StatsValue::FromStatisticComponent(actor.Get<Statistic>());
}

// A counter that was never added to the actor reads as the value of a default-built component, so
// callers need no check of their own.
template <class Counter>
auto ValueOf(const ServerEntity& actor) {
    return (actor.Has<Counter>() ? actor.Get<Counter>() : Counter{}).value;
}

} // namespace

// Compares the current state with the one seen last time. The first state seen raises just an
// enter event, and a later change raises the exit of the old state before the enter of the new
// one. A state that came and went between two calls is not noticed.
void ClientMatchStateTracker::Execute() {
    const ServerEntity* game = _contexts.server().gameEntity();
    if (!game || !game->hasGameState() || _previous == game->gameState().state) {
        return;
    }
    if (_previous) {
        CreateEvent(_contexts, ExitGameStateComponent{*_previous});
    }
    _previous = game->gameState().state;
    CreateEvent(_contexts, EnterGameStateComponent{*_previous});
}

ClientFinishWarmUpSystem::ClientFinishWarmUpSystem(Contexts& contexts, IClientWarmUpService& warmUpService)
    : ReactiveSystem(contexts.events(), EventsMatcher::EnterGameState.Added()), _warmUpService(warmUpService) {}

ClientKillSystem::ClientKillSystem(Contexts& contexts, IViewService& viewService,
                                   IAiBehaviourFactory& aiBehaviourFactory)
    : ReactiveSystem(contexts.server(), ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead).Added()),
      _client(contexts.client()), _viewService(viewService), _aiBehaviourFactory(aiBehaviourFactory) {}

// A robot that has no client entity is skipped, as there is nothing to take down.
void ClientKillSystem::React(EntityBatch<ServerEntity> dead) {
    for (const ServerEntity& robot : dead) {
        if (ClientEntity* twin = _client.FindEntity(robot.entityIdentity().value)) {
            RemoveViews(*twin, _client, _viewService, _aiBehaviourFactory);
        }
    }
}

// Works depth first: children lose their views before their parent does. A child flagged to keep
// its view is skipped together with everything below it, since the recursion never enters it.
void ClientKillSystem::RemoveViews(ClientEntity& entity, ClientContext& client, IViewService& viewService,
                                   IAiBehaviourFactory& aiBehaviourFactory) {
    if (entity.hasEntityIdentity()) {
        for (ClientEntity& child : client.GetEntitiesWithParent(entity.entityIdentity().value)) {
            if (!child.isDisableRemoveViewWithParent()) {
                RemoveViews(child, client, viewService, aiBehaviourFactory);
            }
        }
    }
    if (entity.hasAiBehaviour()) {
        // A controller that is also the view controller is left for the view step below, so that
        // the same object is not destroyed twice. The component is removed in either case.
        if (IAiController* controller = entity.aiBehaviour().controller.Get();
            !dynamic_cast<IViewController*>(controller)) {
            DestroyOrHide("ai controller", controller, entity,
                          [&](IAiController& ai) { aiBehaviourFactory.DestroyController(ai); });
        }
        entity.RemoveAiBehaviour();
    }
    // A sight that belongs to the camera is left alone. Any other sight object was made for the
    // robot's own use and is destroyed if it still exists.
    if (entity.hasSight() && !entity.sight().isCamera) {
        if (SceneObject* sight = entity.sight().transform.Get()) {
            sight->Destroy();
        }
        entity.RemoveSight();
    }
    if (entity.hasView()) {
        DestroyOrHide("view", entity.view().Controller.Get(), entity,
                      [&](IViewController& view) { viewService.DestroyView(entity, view); });
    }
    // These come last because DestroyView is given the entity while it still has its view. The
    // safe form is needed because an entity may reach this point without either component.
    EntityUtils::SafeRemoveComponent<ViewComponent>(entity);
    EntityUtils::SafeRemoveComponent<AssetComponent>(entity);
}

// An id that matches no actor gives Team::None, which in a team match never equals a winning team.
Team FinishGameOnClientSystem::TeamOf(RukActorId actorId) const {
    const ServerEntity* actor = _contexts.server().FindActor(actorId);
    return actor ? ValueOf<TeamComponent>(*actor) : Team::None;
}

// Builds one entry per actor, except the system actor and those of Team::Evil, who are not listed
// as players. With the format "Player ({0})", a nameless actor with id 7 appears as "Player (7)".
std::vector<PlayerGameResults> FinishGameOnClientSystem::ListPlayers(std::string_view namelessFormat) const {
    std::vector<PlayerGameResults> players;
    for (const ServerEntity& actor : _contexts.server().GetGroup(ServerMatcher::Actor)) {
        const RukActorId id = actor.actor().ActorId;
        if (id == RukActorId::System || TeamOf(id) == Team::Evil) {
            continue;
        }
        players.push_back({
            .GameConfig = _gameConfig,
            .ActorId = id,
            .PlayerName = actor.hasPlayerName() ? actor.playerName().name : Format(namelessFormat, id),
            .Team = TeamOf(id),
            .TotalTakenDamage = ValueOf<TotalTakenDamageStatisticComponent>(actor),
            .TotalBlockedDamage = ValueOf<TotalBlockedDamageStatisticComponent>(actor),
            .LastCharacter = GameUtils::GetLastCharacter(actor),
            .IsMvp = actor.isMvp(),
            .Score = ValueOf<ScoresComponent>(actor),
            .Stats = {{StatisticType::Kill, StatsOf<KillsComponent>(actor)},
                      {StatisticType::Death, StatsOf<DeathsComponent>(actor)},
                      {StatisticType::Assist, StatsOf<AssistsStatisticComponent>(actor)},
                      {StatisticType::Damage, StatsOf<TotalDamageStatisticComponent>(actor)},
                      {StatisticType::Capture, StatsOf<BeaconCapturedStatisticComponent>(actor)}},
        });
    }
    return players;
}

// Does nothing until the server has put a team result on the game entity. No winning team means a
// draw. Otherwise the local player's team decides between win and defeat, so the client context
// must hold a local player by then.
void TeamsFinishGameOnClientSystem::Execute() {
    const ServerEntity* game = _contexts.server().gameEntity();
    if (!game || !game->hasTeamsGameFinish()) {
        return;
    }
    const Team winner = game->teamsGameFinish().winnerTeam;
    MatchResult result = MatchResult::Draw;
    if (winner != Team::None) {
        result = winner == TeamOf(_contexts.client().localPlayer().Id) ? MatchResult::Win : MatchResult::Defeat;
    }
    // The analytics report is made before the result is handed over to the application.
    _analytics.ReportMechOnGameFinish();
    _finishGameService.MatchComplete({result, winner, FinishMatchReason::GameEnd, ListPlayers("Player ({0})")});
}

void FfaFinishGameOnClientSystem::Execute() {
    const ServerEntity* game = _contexts.server().gameEntity();
    if (!game || !game->hasFfaGameFinished()) {
        return;
    }
    std::vector<PlayerGameResults> players = ListPlayers("UNKNOWN ({0})");
    // Teams are cleared after the list is built, because ListPlayers needs the real ones to leave
    // out Team::Evil.
    for (PlayerGameResults& player : players) {
        player.Team = Team::None;
    }
    const RukActorId winner = game->ffaGameFinished().winner;
    // The winner is an actor here, not a team, so ids are compared.
    const MatchResult result = winner == _contexts.client().localPlayer().Id ? MatchResult::Win : MatchResult::Defeat;
    _finishGameService.MatchComplete({result, TeamOf(winner), FinishMatchReason::GameEnd, std::move(players)});
}

} // namespace Qel::Lumo::Shared
