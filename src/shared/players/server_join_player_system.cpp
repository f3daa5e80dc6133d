/*
 * Turns join requests and the match's own list of members into actors in the room. A request
 * passes the checksum tests, then is described either from the match or from its own fields;
 * entering the battle describes the matched bots the same way. Both paths meet in RegisterPlayer,
 * which creates an actor for an unknown id and reconnects a known human. The network peer matters
 * only to humans, because Connect is the step that binds it and sends the success answer. The
 * matched players collection is shared by both paths, and the battle path may extend it before
 * reading it.
 */
#include "shared/players/server_join_player_system.h"

#include "ecs_world/server_context.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/bot_generator.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_peer.h"
#include "shared/players/actors_manager.h"
#include "shared/players/player_components.h"
#include "shared/simulation/ai_brains.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/room.h"
#include "shared/teams/team_managers.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Systems.Server.ServerJoinPlayerSystem");

// The answer carries either an error or a success part: here Success stays empty, and in Connect
// it is Error that does.
void SendJoinError(INetworkPeer& peer, std::string_view error) {
    peer.SendReliable(MakeMessage(JoinResponse{.Error = ErrorResponse{std::string(error)}, .Success = {}}));
}

std::string DumpPlayerDropTeam(const Model::MatchedPlayerDropTeam& dropTeam) {
    std::string text;
    for (const auto& [slot, member] : dropTeam.Members) {
        text += Format("  [{0}] character (id={1},level={2})\n", slot.Number(), member.Character.Id(),
                       member.Character.GetProgressLevel());
        for (const auto& [weaponSlot, weapon] : member.Weapons) {
            text += Format("     [{0}] weapon (id={1},level={2})\n", weaponSlot.Number(), weapon.Id(),
                           weapon.GetProgressLevel());
        }
    }
    return text;
}

} // namespace

// The common form of a matched player, a matched bot and a player described by a request. The bot
// field decides whether the peer is used: with it set, registration does not reach Connect and the
// peer may be null; without it, Connect dereferences the peer.
struct ServerJoinPlayerSystem::Registration {
    PlayerId playerId;
    std::string name;
    Model::MatchedPlayerDropTeam dropTeam;
    Team team;
    Maybe<BotComponent> bot; ///< none for a human
    bool isScenario = false;
};

ServerJoinPlayerSystem::ServerJoinPlayerSystem(Room& room, const RoomServices& services, IActorsManager& actorsManager,
                                               ITeamManager& teamManager, IAiBrainResolver& aiBrainResolver)
    : ServerNetworkMessageHandlerBase(room.World()), EventSystem(room.World()), _room(room), _contexts(room.World()),
      _matchedPlayers(services.matchedPlayers), _gameServerClient(services.gameServerClient),
      _actorsManager(actorsManager), _teamManager(teamManager), _aiBrainResolver(aiBrainResolver),
      _allowCheats(services.settings.AllowCheats) {}

void ServerJoinPlayerSystem::Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                                    const JoinRequest& request) {
    // Comes first, so a request with a wrong checksum is answered with the error and changes
    // nothing in the room.
    if (const auto error = CheckCheckSum(request)) {
        SendJoinError(*peer, *error);
    } else if (const auto matched = _matchedPlayers.TryGetPlayer(playerId); matched && !request.Bot) {
        // The name, team and drop team come from the match here, and what the request says about
        // them is ignored. A request for a bot skips this branch even if its sender is a matched
        // player, since it describes somebody else.
        RegisterPlayer(FromMatch(*matched), peer);
    } else if (const auto requested = FromRequest(playerId, request)) {
        RegisterPlayer(*requested, peer);
    } else {
        // FromRequest has already logged the exact reason; the client learns only that the join
        // failed.
        SendJoinError(*peer, JoinErrors::InternalError);
    }
}

void ServerJoinPlayerSystem::OnEvent(const EnterGameStateComponent& event) {
    // The flag is touched only when the state is Battle, because the first test short-circuits.
    // The first Battle sets it and goes on, and a later one finds it set and returns, so the bots
    // are not generated twice.
    if (event.state != GameStates::Battle || std::exchange(_isMatchedPlayersRegistered, true)) {
        return;
    }
    if (_matchedPlayers.MembersCount() < _room.MaxPlayersInRoom()) {
        GenerateBots();
    }
    // Members are read after GenerateBots, so the bots it adds to the collection are registered
    // together with those the match already had. Humans are skipped: they register when their own
    // join request arrives.
    for (const MatchedPlayer& player : _matchedPlayers.Members()) {
        if (player.MatchedPlayerData.IsBot()) {
            RegisterPlayer(FromMatch(player), nullptr);
        }
    }
}

Maybe<std::string_view> ServerJoinPlayerSystem::CheckCheckSum(const JoinRequest& request) const {
    const auto differs = [&](std::string_view what, const std::string& actual, const std::string& sent) {
        if (actual != sent) {
            Log.Error("{0} checksum mismatch (game_id={1},player_id={2},actual_check_sum={3},msg_check_sum={4})", what,
                      _room.GameId(), request.PlayerId, actual, sent);
        }
        return actual != sent;
    };
    // If both checksums are wrong, this error wins. The message checksum covers the request
    // itself, while the next one compares the contexts of the client and of this room.
    if (differs("Message", JoinRequestCheckSum::Calc(request), request.MsgCheckSum)) {
        return JoinErrors::WrongMessageCheckSum;
    }
    if (differs("Context", _contexts.GetContextsCheckSum(), request.CheckSum)) {
        return JoinErrors::WrongCheckSum;
    }
    return {};
}

ServerJoinPlayerSystem::Registration ServerJoinPlayerSystem::FromMatch(const MatchedPlayer& player) {
    const MatchedPlayerData& data = player.MatchedPlayerData;
    // Exactly "a" gives Team::A and other text gives Team::B. The isScenario flag keeps its
    // default, so a matched player is not marked as part of a scenario.
    return {player.PlayerId, data.PlayerName(), data.DropTeam(), data.PlayerTeam() == "a" ? Team::A : Team::B,
            data.IsBot() ? Some(BotComponent{data.DropTeamName()}) : std::nullopt};
}

Maybe<ServerJoinPlayerSystem::Registration> ServerJoinPlayerSystem::FromRequest(const PlayerId& sender,
                                                                                const JoinRequest& request) const {
    // A bot is registered under the id named in the request, because the sender already has an id
    // of its own. A human is registered under the id of the connection, whatever the request says.
    const PlayerId playerId = request.Bot ? PlayerId(request.PlayerId) : sender;
    // A human's team id is dropped here, which leaves the choice to the team manager below. A bot
    // may also come without one and is then placed the same way.
    const Maybe<int> teamId = request.Bot ? request.TeamId : std::nullopt;
    if (teamId && *teamId < Team::Evil.Id()) {
        Log.Error("Bot team is not valid (game_id={0},player_id={1},team_id={2})", _room.GameId(), playerId, *teamId);
        return {};
    }

    const Model::LumoGameConfig& config = _room.GameConfig();
    // The setting selects one of two tables, and a name missing from the selected one is not
    // looked up in the other.
    const auto dropTeam =
        _allowCheats ? FindBy(config.PredefinedDropTeams, request.DropTeam).Map(&Model::PredefinedDropTeam::DropTeam)
                     : FindBy(config.BotsDropTeams.DropTeamsByName, request.DropTeam);
    if (!dropTeam) {
        Log.Error("Bot drop team not configured (game_id={0},player_id={1},drop_team_id={2})", _room.GameId(), playerId,
                  request.DropTeam);
        return {};
    }

    // A blank name falls back to the player id, so the actor still has something to show.
    return Registration{.playerId = playerId,
                        .name = Text::IsBlank(request.PlayerName) ? playerId.Value : request.PlayerName,
                        .dropTeam = *dropTeam,
                        .team = teamId ? Team(*teamId) : _teamManager.GetPlayerTeam(playerId),
                        .bot = request.Bot ? Some(BotComponent{request.DropTeam}) : std::nullopt,
                        .isScenario = request.Scenario};
}

void ServerJoinPlayerSystem::RegisterPlayer(const Registration& player, const std::shared_ptr<INetworkPeer>& peer) {
    // The identity lookup tells a first join from a reconnect. A known human keeps the actor,
    // name, team and drop team of the first join, and only the connection is new. A banned one is
    // neither connected nor answered.
    ServerEntity* known = _contexts.server().GetEntityWithSrvPlayerIdentity(player.playerId);
    if (known == nullptr) {
        RegisterNewPlayer(player, peer);
    } else if (player.bot) {
        Log.Warn("Bot already joined (player_id={0})", player.playerId);
    } else if (!known->isPlayerBanned()) {
        Connect({*known, _contexts}, peer);
        Log.Debug("Player reconnected to game (game_id={0},player_id={1},actor_id={2},connection_number={3})",
                  _room.GameId(), player.playerId, known->actor().ActorId, known->connectionsCount().value);
    }
}

void ServerJoinPlayerSystem::RegisterNewPlayer(const Registration& player, const std::shared_ptr<INetworkPeer>& peer) {
    const SrvActor actor = _actorsManager.CreatePlayerActor(player.playerId, player.team);
    ServerEntity& entity = actor.Entity();
    entity.AddPlayerName({player.name});
    entity.isAiPreventAutoSpawnOnServer(player.isScenario);
    // Done before Connect, so the drop team is in place by the time the client is told that it has
    // joined.
    RegisterPlayerDropTeam(actor, player);

    if (player.bot) {
        // A bot for which no brain is found is still registered, just without the component.
        if (const Maybe<RukActorId> brain = _aiBrainResolver.ResolverAiBrain()) {
            entity.AddAiBrain({*brain});
        }
        entity.AddBot(*player.bot);
        entity.isBotCharacterSpawner(true);
    } else {
        Connect(actor, peer);
        TrackPlayerGamesCount(player.playerId);
    }

    // Reached for new actors only, bots included, so a reconnect neither raises the count nor
    // creates the event.
    const int playersCount = _room.PlayerJoined();
    CreateEvent(_contexts, PlayerJoinedEventComponent{player.playerId, actor.GetActorId(), playersCount});
    Log.Debug("Player registered in game (game_id={0},player_id={1},actor_id={2},players_count={3})", _room.GameId(),
              player.playerId, actor.GetActorId(), playersCount);
}

void ServerJoinPlayerSystem::RegisterPlayerDropTeam(SrvActor actor, const Registration& player) const {
    // The drop team is an entity of its own, tied to the actor through the owner id and replicated
    // separately from it.
    ServerEntity& dropTeam = _contexts.server().CreateEntity();
    dropTeam.isDropTeam(true);
    dropTeam.AddOwnerId({actor.GetActorId()});
    ReplicationUtils::AddReplication(dropTeam);
    actor.SetDropTeamMembers(player.dropTeam);

    // Once, and only where a developer asks for it: players are no business of the host's log.
    if (Log.IsDebugEnabled()) {
        Log.Debug("Player drop team is set (player_id={0},player_name={1}):\n{2}", player.playerId, player.name,
                  DumpPlayerDropTeam(player.dropTeam));
    }
}

void ServerJoinPlayerSystem::Connect(SrvActor actor, const std::shared_ptr<INetworkPeer>& peer) const {
    // First joins and reconnects both pass here, so the counter grows by one with each connection.
    ++EntityUtils::GetOrAdd<ConnectionsCountComponent>(actor.Entity()).value;
    actor.AttachPeer(peer);
    peer->SendReliable(MakeMessage(JoinResponse{
        .Error = {},
        .Success = SuccessJoinResponse{_room.GameId().Value, static_cast<std::uint32_t>(actor.GetActorId().Value())}}));
}

void ServerJoinPlayerSystem::TrackPlayerGamesCount(const PlayerId& playerId) const {
    // Nobody waits for this, and the join does not depend on it.
    try {
        // The transaction id is built from the game and the player, so the same pair gives the
        // same id. An exception from the call is logged and goes no further, and RegisterNewPlayer
        // continues to the count and the event.
        _gameServerClient.ExecutePlayerCommand({Engine::PlayerId(playerId.Value)},
                                               Engine::TransactionId(Format("{0}_{1}", _room.GameId(), playerId)),
                                               Model::TrackPlayerJoinedToGameCommandV1{});
    } catch (const std::exception&) {
        Log.Error(std::current_exception(), "Unexpected error on counting a joined game (player_id={0})", playerId);
    }
}

void ServerJoinPlayerSystem::GenerateBots() const {
    _matchedPlayers.CloseToExtension("extend_with_bots");
    // A copy, so the places of all teams are counted against the same list.
    const std::vector<MatchedPlayer> members = _matchedPlayers.Members();
    std::vector<MatchedPlayerData> humans;
    for (const MatchedPlayer& member : members) {
        if (!member.MatchedPlayerData.IsBot()) {
            humans.push_back(member.MatchedPlayerData);
        }
    }
    // Bots are made to the measure of the matched players, and a room of strangers has none.
    if (humans.empty()) {
        return;
    }
    // Measured on humans alone, so bots already in the match do not influence the new ones.
    const auto summary =
        MatchedPlayersSummary::Collect(humans, &MatchedPlayerData::PlayerFactionLevel,
                                       &MatchedPlayerData::PlayerBattlesCount, &MatchedPlayerData::DropTeam);

    Random random;
    std::vector<MatchedPlayer> bots;
    const std::span<const Team> teams = _teamManager.GetGameTeams();
    for (const Team team : teams) {
        const std::string teamName = Text::ToLower(team.Name());
        const auto taken = std::ranges::count_if(members, [&](const MatchedPlayer& member) {
            return Text::EqualsIgnoreCase(member.MatchedPlayerData.PlayerTeam(), teamName);
        });
        // Each team gets an equal share by integer division. With 10 places and two teams the
        // share is 5, so a team with 3 members, bots included, gets tries for places 3 and 4. With
        // 11 places the share is still 5. A team at or over its share gets none, and with no teams
        // the division is not reached.
        for (auto place = taken; place < _room.MaxPlayersInRoom() / std::ssize(teams); ++place) {
            // A failed try leaves its place empty; the loop moves on without repeating it.
            if (auto bot = BotGenerator::TryCreateBot(random, _room.GameConfig(), teamName, summary)) {
                bots.push_back(std::move(*bot));
            }
        }
    }
    _matchedPlayers.ExtendWith(bots, true);
}

} // namespace Qel::Lumo::Shared
