#include "backend/host/matchmaker.h"

#include <algorithm>

#include "base/random.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/model/wire/converters.h"
#include "shared/matchmaking/game_data.h"
#include "shared/matchmaking/player_match_making_data.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

const Logger Log("Matchmaker");

/// The team that a squad plays on.
constexpr std::string_view SquadTeam = "a";
/// How long the first player of a game waits for the others in the battle host's room, in seconds.
constexpr int WaitPlayersSeconds = 15;

bool IsTeamMode(Model::GameMode mode) {
    return mode == Model::GameMode::TeamDeathMatch || mode == Model::GameMode::BeaconRush;
}

} // namespace

void MatchedTeams::Set(const std::string& gameName, const PlayerId& playerId, std::string team) {
    const std::scoped_lock lock(_mutex);
    if (!_games.contains(gameName) && _games.size() >= MaxGames) {
        _games.erase(_games.begin());
    }
    _games[gameName].insert_or_assign(playerId.Value(), std::move(team));
}

Maybe<std::string> MatchedTeams::TeamOf(const std::string& gameName, const PlayerId& playerId) const {
    const std::scoped_lock lock(_mutex);
    const auto* game = _games.Find(gameName);
    return game != nullptr ? FindBy(*game, playerId.Value()) : Maybe<std::string>();
}

void Matchmaker::AddAnswersTo(RpcRouter& router, const std::shared_ptr<Matchmaker>& matchmaker) {
    router.On<MatchPlayerRpc>([matchmaker](const GatewayPeer& peer, const auto& request) {
        return matchmaker->Join(peer.AuthorizedId(), request);
    });
    router.On<MatchPlayerServiceRpc>([matchmaker](const GatewayPeer& peer, const auto& request) {
        return matchmaker->Service(peer.AuthorizedId(), request.Ticket.GetOrElse(MatchMakingTicket()));
    });
    router.On<CancelMatchingRpc>([matchmaker](const GatewayPeer& peer, const auto& request) {
        matchmaker->Cancel(peer.AuthorizedId(), request.Ticket.GetOrElse(MatchMakingTicket()));
    });
}

MatchPlayerRpc::Response Matchmaker::Join(const PlayerId& playerId, const MatchPlayerRpc::Request& request) {
    const auto data = Shared::PlayerMatchMakingData::Readonly(
        request.Data ? DtoToModelConverter::CreateBundleSnapshot(*request.Data) : BundleSnapshot());
    const Maybe<Shared::SquadData> squad = data.SquadData();
    // A squad's id is its lobby's, then "_" and the number of the squad's battle.
    if (squad && _options.isSquadMember &&
        !_options.isSquadMember(squad->SquadId.substr(0, squad->SquadId.rfind('_')), playerId)) {
        throw MetaEngineException(ErrorCode::LobbyAccessDenied, "Player is not a member of the squad.");
    }
    Leave(playerId);
    const std::string name = squad ? "squad-" + squad->SquadId : "player-" + playerId.Value();
    Gathering& gathering = _gatherings[name];
    if (gathering.matched) {
        // The squad asks for its next battle before every member has heard of the last one.
        gathering = Gathering();
    }
    gathering.expectedPlayers = squad && _options.waitsForSquads ? std::max(1, squad->SquadMembersCount) : 1;
    gathering.map = gathering.map ? gathering.map : data.Map();
    gathering.mode = gathering.mode ? gathering.mode : data.Mode();
    gathering.players.insert_or_assign(playerId, request.RequestId.GetOrElse(MatchMakingRequestIdDto()));
    _placeOf.insert_or_assign(playerId.Value(), name);
    TryMatch(name, gathering);
    return {MatchPlayerRpc::PlayerJoinedResult{static_cast<std::int32_t>(gathering.players.size()),
                                               MatchMakingTicket{name, request.RequestId}},
            {},
            {}};
}

MatchPlayerRpc::Response Matchmaker::Service(const PlayerId& playerId, const MatchMakingTicket& ticket) {
    Gathering& gathering = Find(playerId, ticket);
    const auto playersInRoom = static_cast<std::int32_t>(gathering.players.size());
    if (!gathering.matched) {
        return {{}, MatchPlayerRpc::PlayerWaitsResult{playersInRoom, gathering.expectedPlayers - playersInRoom}, {}};
    }
    const MatchPlayerRpc::PlayerMatchedResult matched = *gathering.matched;
    gathering.told.insert(playerId.Value());
    _placeOf.erase(playerId.Value());
    if (gathering.told.size() == gathering.players.size()) {
        _gatherings.erase(ticket.RoomName);
    }
    return {{}, {}, matched};
}

void Matchmaker::Cancel(const PlayerId& playerId, const MatchMakingTicket& ticket) {
    Find(playerId, ticket);
    Leave(playerId);
}

Matchmaker::Gathering& Matchmaker::Find(const PlayerId& playerId, const MatchMakingTicket& ticket) {
    const auto place = _placeOf.find(playerId.Value());
    if (place == _placeOf.end() || place->second != ticket.RoomName) {
        throw MetaEngineException(ErrorCode::InternalError, "There is no such matchmaking request.");
    }
    return _gatherings.at(place->second);
}

void Matchmaker::Leave(const PlayerId& playerId) {
    const auto place = _placeOf.find(playerId.Value());
    if (place == _placeOf.end()) {
        return;
    }
    const auto gathering = _gatherings.find(place->second);
    _placeOf.erase(place);
    if (gathering == _gatherings.end()) {
        return;
    }
    // A player who goes elsewhere has no more use for a game made for it, so none outlives its players.
    Gathering& left = gathering->second;
    if (left.matched) {
        left.told.insert(playerId.Value());
    } else {
        left.players.erase(playerId);
    }
    if (left.players.empty() || (left.matched && left.told.size() == left.players.size())) {
        _gatherings.erase(gathering);
    }
}

void Matchmaker::TryMatch(const std::string& name, Gathering& gathering) {
    if (static_cast<int>(gathering.players.size()) < gathering.expectedPlayers) {
        return;
    }
    const auto [mode, map] = ChooseBattle(gathering);
    const std::string gameName = "mm-" + Guid::NewGuid().ToString("N");
    auto data = Shared::GameData::Mutable(Bundle());
    data.SetMode(mode);
    data.SetMap(map);
    data.SetMinPlayersCount(1);
    data.SetMaxPlayersCount(Model::GameModeUtils::GetMaxPlayerCount(mode, *Config().Value));
    data.SetWaitPlayerTime(TimeSpan::FromSeconds(WaitPlayersSeconds));
    data.SetStartAutomatically(true);
    data.SetGameConfigVersion(Config().Version);
    gathering.matched =
        MatchPlayerRpc::PlayerMatchedResult{gameName, _options.serverAddress, _options.serverPort,
                                            ModelToDtoConverter::CreateBundleSnapshotDto(data.AsBundleSnapshot())};
    for (const auto& [playerId, requestId] : gathering.players) {
        if (_options.teams) {
            _options.teams->Set(gameName, playerId, std::string(SquadTeam));
        }
    }
    Log.I(Format("Players matched (place={0},game={1},mode={2},map={3},players={4})", name, gameName, mode, map,
                 gathering.players.size()));
}

const Model::VersionedGameConfig& Matchmaker::Config() {
    if (!_config) {
        _config = _readConfig();
    }
    return *_config;
}

std::pair<Model::GameMode, std::string> Matchmaker::ChooseBattle(const Gathering& gathering) {
    const Maybe<Model::GameMode> asked = gathering.mode.FlatMap(&Model::GameMode::TryParse);
    std::vector<std::pair<Model::GameMode, std::string>> battles;
    for (const Model::Map& map : Config().Value->Maps) {
        for (const Model::GameMode mode : map.AvailableGameModes) {
            const bool wanted = asked ? mode == *asked : IsTeamMode(mode);
            if (wanted && (!gathering.map || *gathering.map == map.Name)) {
                battles.emplace_back(mode, map.Name);
            }
        }
    }
    if (battles.empty()) {
        throw MetaEngineException(ErrorCode::InternalError, "No map plays the battle that was asked for.");
    }
    return battles[static_cast<std::size_t>(Random::Shared().Next(static_cast<int>(battles.size())))];
}

} // namespace Qel::Lumo::Backend
