#pragma once

#include <list>
#include <string>

#include "backend/host/matchmaker.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/netcode/join_messages.h"
#include "shared/simulation/hosted_room.h"

namespace Qel::Lumo::Backend {

/// Why a player may not join. The player is told only that it failed.
QEL_EXCEPTION_KIND(JoinRefusedException, Exception);

/// The rooms of a battle host. A room is made by the first player who names it, a game of the matchmaker's or not.
///
/// A name can be used again once its battle is over. The game id, which also identifies the battle's results in each
/// player's history, is therefore the name with a suffix of its own; a client learns it from the join's answer.
class BattleRooms {
public:
    /// About what its one thread can run.
    static constexpr std::size_t MaxRooms = 40;

    /// `teams` places the players of the matchmaker's games; the others are shared out between the two teams.
    BattleRooms(Model::VersionedGameConfig config, Shared::IGameServerClient& metaServer,
                const MatchedTeams* teams = nullptr)
        : _config(std::move(config)), _metaServer(metaServer), _teams(teams) {}

    std::size_t Count() const { return _rooms.size(); }
    /// Null for a game that is not here, or no more.
    Shared::Room* Find(const Shared::GameId& gameId);

    /// The room that the request asks for, made if need be, with the player among its members. Throws
    /// `JoinRefusedException`, and then nothing has changed.
    Shared::Room& Admit(const Shared::JoinRequest& request, Shared::MatchedPlayerData player);

    /// Runs one frame of every room, and stops those that are no longer alive.
    void Service();

private:
    Shared::HostedRoom* FindRequested(const std::string& gameId);
    Shared::HostedRoom& Create(const Shared::JoinRequest& request, const Shared::MatchedPlayer& firstPlayer);

    const Model::VersionedGameConfig _config;
    Shared::IGameServerClient& _metaServer;
    const MatchedTeams* _teams;
    std::list<Shared::HostedRoom> _rooms;
};

} // namespace Qel::Lumo::Backend
