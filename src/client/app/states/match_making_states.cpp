/*
 * Finds the player's next battle and passes its details on. GoToMatchController fills GameRoomInfo
 * and raises the request; the match making state then shows a wait screen and runs one of two
 * routines, a real search or a timed wait for a battle against bots. Both hand their game to
 * TransferToGameServer, which writes it into GameRoomInfo and raises OnBattleRedirect with the
 * map. The variants for the lobby and for a finished battle share all this and differ in how they
 * react to the redirect, where a cancel leads and which resource context they use.
 */
#include "client/app/states/match_making_states.h"

#include "client/app/states/game_state.h"
#include "client/app/states/loading_state.h"
#include "client/app/states/lobby_state.h"
#include "client/app/states/working_states.h"
#include "client/battle/game/simulation_maps.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/meta/geo_regions.h"
#include "client/meta/player_providers.h"
#include "client/screens/league_division_widget.h"
#include "client/screens/waiting_players_screen.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Client {
namespace {

using Analytics::Client::IAnalyticsEventBuilder;

const Logger Log("Qel.Lumo.Client.SceneManagement.BaseMatchMakingState");

IAnalyticsEventBuilder& AddMmSquadInfo(IAnalyticsEventBuilder& builder, const GameRoomInfo& room) {
    if (const Maybe<SquadData>& squad = room.SquadGoToBattleRequest) {
        builder.Set("squad_id", squad->SquadId).Set("squad_size", squad->SquadMembersCount);
    }
    return builder;
}

} // namespace

void GoToMatchController::StartBattle(Model::Faction faction, Maybe<SquadData> squadData) {
    const Model::LumoPlayer& player = _app.Resolve<IPlayerManagerHighLevel>().PlayerState();
    const auto& settings = _app.Resolve<GameSettings>();
    const auto& cheat = _app.World().Get<MatchMakingServiceCheat>();
    auto& device = _app.Resolve<ManagerPlayerSettings>();

    // What the search reads from the room is written before the dispatch, as the listener there
    // enters match making. The squad is overwritten even when absent, so an earlier one cannot
    // linger. SceneName and LocalNetworkSimulation are provisional: TransferToGameServer replaces
    // them once there is a game.
    auto& room = _app.World().Get<GameRoomInfo>();
    room.LocalNetworkSimulation = settings.IsSimulation() ? SimulationKind::WithGeneratedBots : SimulationKind::None;
    room.PlayerId = device.Id();
    room.PlayerName = device.NickName();
    room.TrackPerformance = settings.GetCurrentEnvironment().PerformanceSettings();
    room.SceneName = cheat.Map;
    room.DropTeam = StartDropTeam::Create(
        Model::MatchedPlayerDropTeam::From(player, player.DropTeams.GetDropTeam(faction)), faction);
    room.GameMode = cheat.GameModeOr(settings.GetCurrentEnvironment().gameMode);
    room.SquadGoToBattleRequest = std::move(squadData);
    GoToMatchMakingRequested.Dispatch(this);
}

void BaseMatchMakingState::CustomEnter() {
    _sinceEntry.Restart();
    // A stop source stays stopped once a stop was requested, so each entry takes a new one. With
    // the old one, a search that follows a cancelled search would start out cancelled.
    _cancellation = {};
    const Model::LumoPlayer& player = App().Resolve<IPlayerManagerHighLevel>().PlayerState();
    if (const auto division = player.Leagues.Division()) {
        auto screen = GuiManagerCompanion::Create<GuiLeaguesWaitPlayerInMatchMakingScreen>(
            App().GuiManager(), GuiMap::Leagues::WaitMatchMakingScreen, ResourceContext());
        screen->SetDivision(*division);
        // Taken before the handle moves into _waitScreen. Both branches leave the two members on
        // the same screen, so CustomExit clears this pointer when it closes the dialog.
        _waitScreenControls = screen.get();
        _waitScreen = std::move(screen);
    } else {
        auto screen = GuiManagerCompanion::Create<GuiControllerWaitingPlayersScreen>(
            App().GuiManager(), GuiMap::WaitScreen, ResourceContext());
        _waitScreenControls = screen.get();
        _waitScreen = std::move(screen);
    }
    _waitScreenControls->SetBackButtonState(true);
    Subscriptions().ListenEvent(_waitScreenControls->BackButtonPressed(), {this, &BaseMatchMakingState::Cancel});

    // A bots-only battle is a room of this client alone: a squad would be torn apart there, so it is always matched.
    const bool isBotsOnly = !App().World().Get<GameRoomInfo>().SquadGoToBattleRequest &&
                            player.BattlesCount() < player.Config.Value->Tutorial.BotsOnlyBattles.GetOrElse(0);
    // Without the setting the limit is 0, and no player is below it. With a limit of 3, players
    // with 0, 1 or 2 battles behind them meet bots, and the fourth battle is matched.
    Processes().Register(isBotsOnly ? BotsOnlyProcess() : MatchMakingProcess());
    AddMmSquadInfo(*App().Analytics().CreateEvent("matchmaking_start"), App().World().Get<GameRoomInfo>()).Complete();
}

void BaseMatchMakingState::CustomExit() {
    _cancellation.request_stop();
    GuiHelper::CloseDialog(_waitScreen);
    _waitScreenControls = nullptr;
    App().Resolve<IMatchMakingService>().SwitchMatchingToMatchMakingService();
}

Routine BaseMatchMakingState::MatchMakingProcess() {
    const SharedPlayer player = App().Resolve<IPlayerManagerHighLevel>().SharedPlayerState();
    const auto& room = App().World().Get<GameRoomInfo>();
    MatchRequest request;
    request.gameConfigVersion = player->Config.Version;
    request.playerId = PlayerId(player->Id());
    request.playerName = player->Name();
    request.battlesCount = player->BattlesCount();
    request.factionLevel = player->AccountProgression[room.DropTeam.Faction()].Level();
    request.playerSquadOpt = room.SquadGoToBattleRequest;
    request.divisionIndex =
        player->Leagues.Division().Map([](const auto& place) { return place.Division.DivisionIndex; });
    request.dropTeam = room.DropTeam.Instance();
    const auto& cheat = App().World().Get<MatchMakingServiceCheat>();
    if (!Text::IsBlank(cheat.Map)) {
        request.requestedMap = cheat.Map;
    }
    if (!Text::IsBlank(cheat.GameMode)) {
        request.requestedGameMode = cheat.GameMode;
    }

    const Task<RegionPings> pings = App().Resolve<IGeoRegionResolver>().ResolveRegionsPreferredOrder();
    co_yield WaitWithRoutine(pings);
    // The pings are optional: when they can't be resolved, the error is logged and the search goes
    // on without them.
    if (pings.Error()) {
        Log.Error(pings.Error(), "Can't resolve geo regions");
    } else {
        request.roundTripTimes = pings.Result();
        Log.Info("Resolved pings: {0}", DescribePings(request.roundTripTimes, ","));
    }

    const Task<MatchedGame> match =
        App().Resolve<IMatchMakingService>().MatchPlayer(std::move(request), _cancellation.get_token());
    co_yield WaitWithRoutine(match);
    // A cancelled task is neither successful nor faulted and falls through both branches. The stop
    // comes from Cancel or CustomExit, so there is nothing left to report here.
    if (match.IsCompletedSuccessfully()) {
        TransferToGameServer(match.Result(), false);
    } else if (match.IsFaulted()) {
        ReportFailure(match.Error());
    }
}

Routine BaseMatchMakingState::BotsOnlyProcess() {
    const SharedPlayer player = App().Resolve<IPlayerManagerHighLevel>().SharedPlayerState();
    const Model::LumoGameConfig& config = *player->Config.Value;
    while (_sinceEntry.Elapsed() <= config.Tutorial.BotsOnlyBattlesMmWaitTime) {
        co_yield NextFrame;
    }

    const auto& cheat = App().World().Get<MatchMakingServiceCheat>();
    const int factionLevel = player->AccountProgression[App().World().Get<GameRoomInfo>().DropTeam.Faction()].Level();
    // The map is settled first because the mode is looked up for it. A cheat for the map alone
    // therefore gets a mode computed for that map, while a cheat for the mode is parsed and skips
    // the lookup.
    const std::string map =
        Text::IsBlank(cheat.Map) ? SimulationMaps::GetMap(config, factionLevel, player->BattlesCount()) : cheat.Map;
    const Model::GameMode mode = Text::IsBlank(cheat.GameMode)
                                     ? SimulationMaps::GetGameMode(config, map, factionLevel, player->BattlesCount())
                                     : Model::GameMode::Parse(cheat.GameMode);
    TransferToGameServer(MatchedGame::Local("SIM_" + SessionManager::NewShortId(),
                                            App().Resolve<GameSettings>().simulationHost, mode, map),
                         true);
}

void BaseMatchMakingState::TransferToGameServer(const MatchedGame& game, bool isBotsOnly) {
    const auto& settings = App().Resolve<GameSettings>();
    auto& room = App().World().Get<GameRoomInfo>();
    // The order of the tests matters. A bots-only game is made with the simulation host as its
    // address, so with an in-process gateway the address test would take it for WithGeneratedBots
    // instead of FirstBattles. A client set to simulation gets WithoutGeneratedBots whichever kind
    // of game it was given.
    if (settings.IsSimulation()) {
        room.LocalNetworkSimulation = SimulationKind::WithoutGeneratedBots;
    } else if (isBotsOnly) {
        room.LocalNetworkSimulation = SimulationKind::FirstBattles;
    } else {
        // The server in this process names the simulation host for the games that it matches, which are played here.
        const bool isHostedHere = settings.inProcessGateway && game.GameServer.Address() == settings.simulationHost;
        room.LocalNetworkSimulation = isHostedHere ? SimulationKind::WithGeneratedBots : SimulationKind::None;
    }
    room.PcControls = settings.GetPcControls();
    room.TrackPerformance = settings.GetCurrentEnvironment().PerformanceSettings();
    room.ServerAddress = game.GameServer.Address();
    room.ServerPort = game.GameServer.Port();
    room.RoomId = game.GameId.Value;
    room.SceneName = game.Map;
    room.GameMode = game.GameMode;
    // The lines below still read the address, the room id and the squad, so Clear has to leave
    // them in place.
    room.Clear();
    Log.Info("Player matched (game_id={0},server={1})", game.GameId, game.GameServer);

    const auto event = CreateEventWithWaitTime("matchmaking_finish");
    AddMmSquadInfo(
        event->Set("result", "TransferToGameServer").Set("server_ip", room.ServerAddress).Set("battle_id", room.RoomId),
        room);
    if (const Maybe<int> rating = game.Data.SquadMatchMakingLeagueRating()) {
        event->Set("league_rating_squad", *rating);
    }
    event->Complete();

    // Where squads are switched off, their manager refuses every question.
    if (room.SquadGoToBattleRequest) {
        App().Resolve<RecentTeammatesProvider>().SaveRecentTeammates();
    }
    // Goes last: a listener changes the state, which runs the exit that closes the wait screen, so
    // nothing after this may rely on the state being active.
    OnBattleRedirect.Dispatch(this, game.Map);
}

// Sends the same event as a found game but with the result "Error", adding the message only when
// there is one. No transition follows, so the wait screen stays open.
void BaseMatchMakingState::ReportFailure(const std::exception_ptr& error) {
    const auto event = CreateEventWithWaitTime("matchmaking_finish");
    event->Set("result", "Error");
    if (const std::string message = MessageOf(error); !Text::IsBlank(message)) {
        event->Set("error", message);
    }
    event->Complete();
    Log.Error(error, "Unexpected error on wait matchmaking");
}

void BaseMatchMakingState::Cancel() {
    Log.Info("Player cancel match making.");
    _cancellation.request_stop();
    CreateEventWithWaitTime("matchmaking_cancel")->Complete();
    HandleExitRequested();
}

// Returns the event uncompleted so that callers can add fields; each of them must call Complete.
// The time runs from entry, includes the ping lookup and is rounded to whole seconds: 12.6 becomes
// 13.
std::unique_ptr<IAnalyticsEventBuilder> BaseMatchMakingState::CreateEventWithWaitTime(const std::string& name) const {
    auto event = App().Analytics().CreateEvent(name);
    event->Set("wait_time", RoundToInt(_sinceEntry.Elapsed().TotalSeconds()));
    return event;
}

void BattleMatchMakingState::CustomEnter() {
    BaseMatchMakingState::CustomEnter();
    // Here the state itself starts the load, whereas in the lobby LobbyState listens to the same
    // event and does so.
    Subscriptions().ListenEvent(OnBattleRedirect, [this](const GameEventSimpleArg<std::string>& scene) {
        _loadingState.Setup<GameState>(scene.Value, GuiMap::LoadingScreens::GetForScene(scene.Value),
                                       App().World().Get<GameRoomInfo>().GameMode);
        ChangeState<LoadingState>();
    });
}

// This state follows a battle without a scene load in between, so the battle's resources have not
// been released yet.
std::string BattleMatchMakingState::ResourceContext() const {
    return ResourcesContextsMap::Battle;
}

void BattleMatchMakingState::HandleExitRequested() {
    GoToLobby(Machine(), App());
}

void LobbyMatchMakingState::CustomEnter() {
    _lobbySubscriptions.ListenEvent(OnBattleRedirect, [this](const GameEventSimpleArg<std::string>&) {
        _lastBattle.SaveInfo({App().World().Get<GameRoomInfo>().DropTeam.Faction()});
    });
    if (_squads != nullptr) {
        _lobbySubscriptions.ListenEvent(_squads->OnCancelMatchMaking, [this] { ToHangar(); });
    }
    BaseMatchMakingState::CustomEnter();
    const SquadView squad = _squads != nullptr ? _squads->TryGetCurrentSquad() : nullptr;
    // Must come after the base entry, which creates the screen and turns the button on. It stays
    // on for a player without a squad and for the squad's owner; other members cannot cancel from
    // this screen and go to the hangar when the squad manager reports a cancel.
    WaitScreen().SetBackButtonState(!squad || squad->OwnerId().Value() ==
                                                  App().Resolve<IPlayerManagerHighLevel>().PlayerState().Id());
}

void LobbyMatchMakingState::CustomExit() {
    BaseMatchMakingState::CustomExit();
    _lobbySubscriptions.Unsubscribe();
}

std::string LobbyMatchMakingState::ResourceContext() const {
    return ResourcesContextsMap::Lobby;
}

void LobbyMatchMakingState::HandleExitRequested() {
    if (_squads != nullptr) {
        _squads->CancelMatchMaking();
    }
    ToHangar();
}

void LobbyMatchMakingState::ToHangar() {
    // The cast relies on Machine() being the lobby's own, where LobbyState registers this state.
    auto& lobby = static_cast<LobbyFsm&>(Machine());
    if (lobby.Has(LobbyStateId::HangarState)) {
        lobby.ToState(LobbyStateId::HangarState);
    } else {
        // Until the lobby has a hangar, a cancelled search leaves it without a screen.
        lobby.Stop();
    }
}

} // namespace Qel::Lumo::Client
