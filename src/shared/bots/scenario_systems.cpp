/*
 * Brings bots for scripted scenarios into a game and plays their scripts frame by frame.
 * ScenarioInitSystem sends join requests once, then tries in every frame to match server actors to
 * scenarios by player name. When all match, it makes one client entity per scenario, whose
 * scenario component carries the executor. ScenarioExecuteSystem finds these entities through
 * their group, first wipes the scripted input and the sight flags left from the frame before, and
 * then runs each executor until it reports its end.
 */
#include "shared/bots/scenario_systems.h"

#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/scenario.h"
#include "shared/bots/scenario_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/drop_team_name.h"
#include "shared/input/input_components.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

// A scenario without a team yields an empty id, so its request names no team.
Maybe<int> TeamIdOf(Scenario::Team team) {
    switch (team) {
    case Scenario::Team::A:
        return Team::A.Id();
    case Scenario::Team::B:
        return Team::B.Id();
    case Scenario::Team::None:
        break;
    }
    return {};
}

// The type of the controller tells scripted input from that of other AI, which must outlive the
// wipe in ClearScriptedInput.
bool IsScripted(const ClientEntity& entity) {
    return entity.input().ai && entity.hasAiBehaviour() &&
           dynamic_cast<const ScenarioAiController*>(entity.aiBehaviour().controller.Get()) != nullptr;
}

} // namespace

// Copies the group into handles, because the loops that follow change components or run scripts,
// which can alter the group while it is walked. The one buffer serves every caller, so a loop over
// it has to end before the next snapshot.
void ScenarioExecuteSystem::Snapshot(Group<ClientEntity>& group) {
    _buffer.clear();
    for (ClientEntity& entity : group) {
        _buffer.emplace_back(entity);
    }
}

ScenarioInitSystem::ScenarioInitSystem(Contexts& contexts, SceneWorld& world, const Model::LumoGameConfig& gameConfig)
    : _contexts(contexts), _world(world), _gameConfig(gameConfig),
      _actors(contexts.server().GetGroup(ServerMatcher::Actor)) {}

void ScenarioInitSystem::Execute() {
    if (_bound || !_contexts.client().hasGame()) {
        return;
    }
    // The scenes are searched again in each frame until binding succeeds. With no scenario at all
    // TryBind succeeds at once, and the system stays idle from then on.
    const std::vector<Scenario*> scenarios = _world.FindAll<Scenario>();
    // The exchange sets the flag and returns its old value, so only the first frame with a game
    // sends requests, for the scenarios found in that frame.
    if (!std::exchange(_requestsSent, true)) {
        SendJoinRequests(scenarios);
    }
    _bound = TryBind(scenarios);
}

void ScenarioInitSystem::SendJoinRequests(const std::vector<Scenario*>& scenarios) {
    const GameComponent& game = _contexts.client().game();
    for (const Scenario* scenario : scenarios) {
        if (scenario->mainPlayer) {
            continue;
        }
        JoinRequest request;
        request.Bot = true;
        request.CreateNewRoom = true;
        request.Scenario = true;
        request.GameId = game.id.Value;
        request.GameMode = game.gameMode;
        request.GameMap = game.map;
        // The scenario's name serves as both id and name. TryBind later finds the actor by that
        // name.
        request.PlayerId = scenario->playerName;
        request.PlayerName = scenario->playerName;
        request.DropTeam = ScenarioDropTeamHelper::GetDropTeamForFaction(scenario->faction);
        request.TeamId = TeamIdOf(scenario->team);
        request.CheckSum = _contexts.GetContextsCheckSum();
        // Calculated from the request itself, so every other field has to be filled before this
        // line.
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        Rpc::ScheduleRpcCall(_contexts, std::move(request));
    }
}

bool ScenarioInitSystem::TryBind(const std::vector<Scenario*>& scenarios) {
    const auto named = [this](const std::string& name) {
        std::vector<ServerEntity*> found;
        for (ServerEntity& actor : _actors) {
            if (actor.hasPlayerName() && actor.playerName().name == name) {
                found.push_back(&actor);
            }
        }
        return found;
    };
    // This first pass changes nothing. If two of three bots have joined, it returns false with no
    // holder made, and the next frame starts afresh instead of binding the same scenarios twice.
    for (const Scenario* scenario : scenarios) {
        if (named(scenario->playerName).empty()) {
            return false;
        }
    }
    for (Scenario* scenario : scenarios) {
        const std::vector<ServerEntity*> actors = named(scenario->playerName);
        // Zero is ruled out by the pass above, so a failure here means that several actors share
        // the name, as when two bots join under one name and the count is 2.
        if (actors.size() != 1) {
            throw InvalidOperationException(Format("Scenario actors are not unique (player_name={0},count={1})",
                                                   scenario->playerName, actors.size()));
        }
        // Steps already set are kept. The generated ones must be in place before the executor
        // below is built from the scenario.
        if (scenario->steps.empty()) {
            scenario->steps = ScenarioGenerator::GetStepsFrom(scenario->Object());
        }
        const RukActorId actorId = actors.front()->actor().ActorId;
        ClientEntity& holder = _contexts.client().CreateEntity();
        holder.AddScenario({actorId, std::make_shared<ScenarioExecutor>(*scenario, _gameConfig, actorId), false});
        scenario->entity = holder;
    }
    return true;
}

ScenarioExecuteSystem::ScenarioExecuteSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _time(time), _scenarios(contexts.client().GetGroup(ClientMatcher::Scenario)),
      _inputs(contexts.client().GetGroup(ClientMatcher::Input)),
      _attachedSights(contexts.client().GetGroup(ClientMatcher::SightAttachedToAimPoint)) {}

void ScenarioExecuteSystem::Execute() {
    // Both wipes come before the test for scenarios, so they happen even when no scenario is
    // bound, and before the executors, whose fresh input would otherwise be lost.
    ClearScriptedInput();
    ClearAttachedSights();
    if (_scenarios.IsEmpty()) {
        return;
    }
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    Snapshot(_scenarios);
    for (const Handle<ClientEntity>& holder : _buffer) {
        // A script may destroy entities while the buffer is walked, hence the test of the handle.
        // A finished holder keeps its component and is skipped by its flag.
        if (holder && !holder->scenario().isFinished && !holder->scenario().executor->Execute(_contexts, deltaTime)) {
            Finish(*holder);
        }
    }
}

void ScenarioExecuteSystem::ClearScriptedInput() {
    if (_inputs.IsEmpty()) {
        return;
    }
    Snapshot(_inputs);
    for (const Handle<ClientEntity>& entity : _buffer) {
        if (entity && IsScripted(*entity)) {
            entity->RemoveInput();
        }
    }
}

void ScenarioExecuteSystem::ClearAttachedSights() {
    if (_attachedSights.IsEmpty()) {
        return;
    }
    Snapshot(_attachedSights);
    for (const Handle<ClientEntity>& entity : _buffer) {
        if (entity) {
            entity->isSightAttachedToAimPoint(false);
        }
    }
}

void ScenarioExecuteSystem::Finish(ClientEntity& holder) {
    holder.scenario().isFinished = true;
    const RukActorId actorId = holder.scenario().actorId;
    ClientContext& client = _contexts.client();
    // Only the end of the local player's own scenario moves the camera. The other bots finish
    // without further effect.
    if (!client.hasLocalPlayer() || client.localPlayer().Id != actorId) {
        return;
    }
    const ServerEntity* actor = _contexts.server().FindActor(actorId);
    if (actor != nullptr && actor->hasSpawnedCharacter()) {
        if (ClientEntity* robot = client.FindEntity(actor->spawnedCharacter().CharacterId)) {
            robot->isAttachCamera(true);
        }
    }
}

} // namespace Qel::Lumo::Shared
