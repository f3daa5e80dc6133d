#pragma once

#include <map>
#include <string>

#include "meta_engine/server/lobby/lobby.h"
#include "meta_engine/server/rpc_router.h"

namespace Qel::Meta::Engine {

/// A server's lobbies, and its answers to the requests about them. One thread at a time. So that no player can fill
/// the server's memory, each owns only a few open lobbies, their data are small, and the oldest closed lobbies are
/// forgotten first when there are many.
class LobbyLogic {
public:
    /// Of the lobby's data, and of each member's, as they travel.
    static constexpr std::size_t MaxDataLength = 16 * 1024;
    static constexpr std::size_t MaxOpenLobbiesPerOwner = 4;
    static constexpr std::size_t MaxLobbies = 4096;

    /// With `onlyLobbyId` there is never more than that one lobby, whichever id a request names.
    explicit LobbyLogic(INotificationService& notifications, Maybe<LobbyId> onlyLobbyId = {})
        : _notifications(notifications), _onlyLobbyId(std::move(onlyLobbyId)) {}

    /// Adds every lobby request but the rejection of an invite, which concerns no lobby's state.
    void AddAnswersTo(RpcRouter& router);

    /// Requests about them then fail as not found rather than as closed.
    void ForgetClosedLobbies(DateTime createdBefore);
    /// False for a lobby that is not here.
    bool IsMember(const std::string& lobbyId, const PlayerId& playerId) const;

private:
    LobbyDto CreateLobby(const PlayerId& ownerId, const LobbyCreateRpc::Request& request);
    /// Refuses a new lobby beyond the limits; forgets closed ones to make room.
    void MakeRoomFor(const PlayerId& ownerId);
    Lobby& GetLobby(const std::string& lobbyId, const PlayerId& memberId);

    /// Answers `T` with `answer(lobby, caller, request)`.
    template <Rpc T, class TAnswer>
    void OnLobbyRequest(RpcRouter& router, TAnswer answer);

    INotificationService& _notifications;
    const Maybe<LobbyId> _onlyLobbyId;
    std::map<std::string, Lobby> _lobbies;
};

} // namespace Qel::Meta::Engine
