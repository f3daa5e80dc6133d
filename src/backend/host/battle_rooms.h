#pragma once

#include <list>
#include <set>
#include <string>
#include <utility>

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
    /// That a player has started and is still in, until their battles are over. Accounts cost nothing, so rooms end
    /// soon after their last peer has gone, and their first player can make them wait only so long.
    static constexpr std::size_t MaxRoomsPerPlayer = 1;
    /// That were started from one address and whose battles are not over, whether their first players are still in
    /// them or not: accounts cost nothing, and a room outlives its last peer for a while. A household or a party
    /// behind one address plays a few; so that one address can't fill the host, it takes a tenth of it at most.
    static constexpr std::size_t MaxRoomsPerAddress = MaxRooms / 10;
    /// The most that the first player can ask for, of waiting for others and of staying open to them.
    static constexpr int MaxWaitSeconds = 60;
    /// How long a room stays with no peer in it.
    static constexpr TimeSpan UnattendedLifetime = TimeSpan::FromSeconds(10);

    /// The players that have a peer in each room, by game id.
    using Attendance = std::set<std::pair<std::string, std::string>>;

    /// `teams` places the players of the matchmaker's games; the others are shared out between the two teams.
    BattleRooms(Model::VersionedGameConfig config, Shared::IGameServerClient& metaServer,
                const MatchedTeams* teams = nullptr)
        : _config(std::move(config)), _metaServer(metaServer), _teams(teams) {}

    std::size_t Count() const { return _rooms.size(); }
    /// Null for a game that is not here, or no more.
    Shared::Room* Find(const Shared::GameId& gameId);

    /// The room that the request asks for, made if need be, with the player among its members. `address` is where the
    /// request came from, without the port. Throws `JoinRefusedException`, and then nothing has changed.
    Shared::Room& Admit(const Shared::JoinRequest& request, Shared::MatchedPlayerData player,
                        const std::string& address);

    /// Runs one frame of every room, and stops those that are no longer alive or have had nobody in them for
    /// `UnattendedLifetime`; what they held goes back to the system. `present` tells who is in which room.
    void Service(const Attendance& present = {});

private:
    struct Hosted {
        template <class... TArguments>
        Hosted(std::string creator, std::string address, TArguments&&... arguments)
            : room(std::forward<TArguments>(arguments)...), creator(std::move(creator)), address(std::move(address)) {}

        Shared::HostedRoom room;
        std::string creator;
        /// Where the creator asked from.
        std::string address;
        bool isCreatorPresent = true;
        /// Runs while nobody is in the room.
        Stopwatch unattended;
    };

    Hosted* FindRequested(const std::string& gameId);
    Shared::HostedRoom& Create(const Shared::JoinRequest& request, const Shared::MatchedPlayer& firstPlayer,
                               const std::string& address);
    /// Whether the room is to go on.
    bool ServiceRoom(Hosted& hosted, const Attendance& present);

    const Model::VersionedGameConfig _config;
    Shared::IGameServerClient& _metaServer;
    const MatchedTeams* _teams;
    std::list<Hosted> _rooms;
};

} // namespace Qel::Lumo::Backend
