/*
 * Takes a player without a robot to a spawn request. One system collects the drop team and hands
 * it to the service that owns the panel. The other opens the panel, feeds it cooldown and slot
 * states, and sends the choice it gets back to the room. The request sent is also kept on the
 * player's client actor, so that it can be repeated after a rejoin until a robot appears or its
 * time runs out.
 */
#include "client/battle/hud/spawn/spawn_systems.h"

#include "client/analytics/battle_analytics.h"
#include "client/battle/hud/spawn/spawn_screen.h"
#include "client/gui/core/gui_manager_companion.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_peer.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/game_results.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.ClientSelectCharacterForSpawnSystem");

} // namespace

void SpawnScreenService::SetDropTeam(PlayerDropTeam dropTeam) {
    // Stored first and then passed on if a panel is open, so the team may arrive before or after
    // the panel.
    _dropTeam = std::move(dropTeam);
    if (_screen) {
        _screen->SetDropTeam(_dropTeam);
    }
}

void SpawnScreenService::CreateScreen() {
    // An open panel is kept as it is, so the report below is made once for each opening.
    if (_screen) {
        return;
    }
    _analyticsHelper.ReportMechOnSpawn();
    _screen = _guiManager.CreateDialog<GuiControllerSpawnScreen>(
        GuiMap::SpawnScreen, ShowDialogOptions(UILayers::Dialog, false, false), ResourcesContextsMap::CommonUi,
        {.controllerInitParams = GuiControllerMinimapScreen::MakeParams(_minimapManager)});
    // A new panel has no cards of its own. If the team has not arrived yet this makes none, and
    // `SetDropTeam` fills them in later.
    _screen->SetDropTeam(_dropTeam);
    _screen->Minimap().LoadMap(_contexts.server().game().map);
}

void SpawnScreenService::CloseScreen() {
    GuiHelper::CloseDialog(_screen);
}

ClientSetDropTeamViewSystem::ClientSetDropTeamViewSystem(Contexts& contexts, SpawnScreenService& spawnScreenService)
    : _spawnScreenService(spawnScreenService), _members(contexts.server().GetGroup(ServerMatcher::DropTeamMember)) {}

void ClientSetDropTeamViewSystem::Execute() {
    if (_initialized || _members.Count() == 0) {
        return;
    }
    _initialized = true;
    PlayerDropTeam dropTeam;
    for (ServerEntity& member : _members) {
        dropTeam.Entities.emplace_back(member);
    }
    // The panel sorts again by hangar order but keeps ties as they come, so this order decides
    // between slots that are equal there.
    std::ranges::stable_sort(dropTeam.Entities, {}, [](const DropTeamEntity& slot) { return slot.Slot().Number(); });
    _spawnScreenService.SetDropTeam(std::move(dropTeam));
}

// The delay is turned into float seconds, the unit in which `WaitAfterDeath` adds up frame times.
ClientSelectCharacterForSpawnSystem::ClientSelectCharacterForSpawnSystem(
    RukActorId playerActorId, Contexts& contexts, const ITimeService& timeService,
    SpawnScreenService& spawnScreenService, IClientToServerConnection& connection, const MinimapManager& minimapManager,
    const IFinishGameService& finishGameService, TimeSpan afterDeathDelay, const HierarchyLocator& hierarchyLocator)
    : _playerActorId(playerActorId), _contexts(contexts), _timeService(timeService),
      _spawnScreenService(spawnScreenService), _connection(connection), _minimapManager(minimapManager),
      _finishGameService(finishGameService), _afterDeathDelay(static_cast<float>(afterDeathDelay.TotalSeconds())),
      _hierarchyLocator(hierarchyLocator), _dropTeams(contexts.server().GetGroup(ServerMatcher::DropTeam)),
      _slots(contexts.server().GetGroup(ServerMatcher::DropTeamSlot)),
      _spawnEvents(contexts.input().GetGroup(InputMatcher::SpawnCharacterFromDropTeamSlotEvent)),
      _messages(contexts.network().GetGroup(NetworkMatcher::NetworkMessage)) {}

// Works through the reasons to have no panel first, then opens one if needed, updates it and sends
// what the player chose. The early returns matter: the steps after them rely on both actors and at
// least one slot being there.
void ClientSelectCharacterForSpawnSystem::Execute() {
    // `_allCharactersDestroyed` is never reset, so once it is set the panel stays closed for the
    // rest of the match.
    if (_finishGameService.Finished() || _allCharactersDestroyed) {
        CloseScreen();
        return;
    }
    ClientEntity* actor = _contexts.client().FindActor(_playerActorId);
    const ServerEntity* serverActor = _contexts.server().FindActor(_playerActorId);
    // A large state comes in parts, so the slots may follow their actor by a frame.
    if (!actor || !serverActor || _slots.Count() == 0) {
        return;
    }
    if (serverActor->hasSpawnedCharacter()) {
        // The robot has appeared, so the request is fulfilled and must not be repeated by a later
        // rejoin.
        if (actor->hasSentSpawnRequest()) {
            actor->RemoveSentSpawnRequest();
        }
        CloseScreen();
        return;
    }
    ResendAfterRejoin(*actor);
    // `all_of` is true for an empty group, which would close the panel for good. The check of the
    // slot count above rules that out.
    if (std::ranges::all_of(_slots, [](const ServerEntity& slot) { return slot.isDropTeamSlotBlocked(); })) {
        _allCharactersDestroyed = true;
        CloseScreen();
        return;
    }
    if (!_spawnScreenService.Screen()) {
        // The first panel opens without a delay. The exchange clears the flag on that pass, so
        // later panels go through `WaitAfterDeath`.
        if (!std::exchange(_showFirstTime, false) && WaitAfterDeath()) {
            return;
        }
        OpenScreen();
    }
    _minimapProcessors.Execute();
    // Polls the panel for a click, so it has to come before the spawn events are read below.
    UpdateSpawnPanel(*_spawnScreenService.Screen());
    if (_spawnEvents.Count() > 0) {
        // One request goes out per frame: if there are more events, the rest are not looked at
        // here.
        const auto& [slotNumber, pointNumber] = (*_spawnEvents.begin()).spawnCharacterFromDropTeamSlotEvent();
        SendSpawnRequest(*actor, static_cast<std::uint32_t>(slotNumber), static_cast<std::uint32_t>(pointNumber));
    }
}

void ClientSelectCharacterForSpawnSystem::ResendAfterRejoin(ClientEntity& actor) {
    if (!actor.hasSentSpawnRequest()) {
        return;
    }
    SentSpawnRequestComponent& request = actor.sentSpawnRequest();
    // The request starts with 0.5 seconds. If a `JoinResponse` comes in after 0.3 of them, 0.2 is
    // left, so the same slot and point are sent again and the time starts anew at 0.5. Once the
    // time is used up the request is forgotten, and a rejoin no longer repeats it.
    request.timeout -= _timeService.TimeSinceLastFrameSeconds();
    if (request.timeout <= 0) {
        actor.RemoveSentSpawnRequest();
    } else if (std::ranges::any_of(_messages, [](const NetworkEntity& received) {
                   return received.networkMessage().Message->As<JoinResponse>() != nullptr;
               })) {
        // The numbers are passed by value, so they are copied before the component they are read
        // from is replaced.
        SendSpawnRequest(actor, request.slotNumber, request.spawnPointNumber);
    }
}

bool ClientSelectCharacterForSpawnSystem::WaitAfterDeath() {
    // The first call only starts the clock. With a delay of 2 seconds and frames of 0.5, the calls
    // reach 0, 0.5, 1, 1.5 and 2, and the fifth lets the panel open. Even a delay of zero costs
    // one frame.
    if (!_timeInDelay) {
        _timeInDelay = 0.0F;
        return true;
    }
    _timeInDelay = *_timeInDelay + _timeService.TimeSinceLastFrameSeconds();
    if (*_timeInDelay < _afterDeathDelay) {
        return true;
    }
    // Emptied so that the next death starts a delay of its own.
    _timeInDelay = {};
    return false;
}

void ClientSelectCharacterForSpawnSystem::OpenScreen() {
    _spawnScreenService.CreateScreen();
    // Bound to the minimap of the panel just made, so they are built anew for each panel.
    _minimapProcessors = MinimapProcessors::ForSpawnPanel(
        {_contexts, _spawnScreenService.Screen()->Minimap(), _hierarchyLocator}, _minimapManager);
}

void ClientSelectCharacterForSpawnSystem::CloseScreen() {
    // Dropped before the panel whose minimap they work on is closed.
    _minimapProcessors = {};
    _spawnScreenService.CloseScreen();
}

void ClientSelectCharacterForSpawnSystem::UpdateSpawnPanel(GuiControllerSpawnScreen& screen) {
    // Returning here also skips the poll, so a click waits in the panel until a drop team is
    // found.
    if (_dropTeams.Count() == 0) {
        Log.Error("Drop team not found.");
        return;
    }
    const Maybe<float> cooldown = FindCooldown(*_dropTeams.begin());
    screen.SetState(cooldown.HasValue());
    if (cooldown) {
        screen.SetCooldown(*cooldown);
    }
    for (const ServerEntity& slot : _slots) {
        screen.SetSlotState(static_cast<int>(slot.dropTeamSlot().value), !slot.isDropTeamSlotBlocked());
    }
    // Polled last, so that a click is judged by the cooldown and slot states of this frame.
    screen.PollEventsTo(_contexts.input());
}

Maybe<float> ClientSelectCharacterForSpawnSystem::FindCooldown(const ServerEntity& dropTeam) const {
    // Warm-up goes before the drop team's own cooldown: while the game has a warm-up time, that is
    // what the panel counts down and what keeps the button off.
    if (const ServerEntity* game = _contexts.server().gameEntity(); game && game->hasWarmUpTime()) {
        return game->warmUpTime().seconds;
    }
    return Cooldown::HasCooldown(dropTeam) ? Some(Cooldown::GetFullExpireTime(dropTeam)) : std::nullopt;
}

void ClientSelectCharacterForSpawnSystem::SendSpawnRequest(ClientEntity& actor, std::uint32_t slotNumber,
                                                           std::uint32_t pointNumber) {
    _connection.SendReliable(MakeMessage(SpawnRequest{slotNumber, pointNumber, {}}));
    // Replaces an earlier request, so only the latest choice is repeated after a rejoin, and with
    // its full time.
    actor.ReplaceSentSpawnRequest({slotNumber, pointNumber, ResendRequestTimeout});
}

} // namespace Qel::Lumo::Client
