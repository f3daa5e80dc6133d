#pragma once

#include <map>
#include <string>

#include "meta_engine/server/lobby/lobby.h"
#include "meta_engine/server/rpc_router.h"

namespace Qel::Meta::Engine {

/// A server's lobbies, and its answers to the requests about them. One thread at a time.
class LobbyLogic {
public:
    /// With `onlyLobbyId` there is never more than that one lobby, whichever id a request names.
    explicit LobbyLogic(INotificationService& notifications, Maybe<LobbyId> onlyLobbyId = {})
        : _notifications(notifications), _onlyLobbyId(std::move(onlyLobbyId)) {}

    /// Adds every lobby request but the rejection of an invite, which concerns no lobby's state.
    void AddAnswersTo(RpcRouter& router);

    /// Requests about them then fail as not found rather than as closed.
    void ForgetClosedLobbies(DateTime createdBefore);

private:
    LobbyDto CreateLobby(const PlayerId& ownerId, const LobbyCreateRpc::Request& request);
    Lobby& GetLobby(const std::string& lobbyId, const PlayerId& memberId);

    /// Answers `T` with `answer(lobby, caller, request)`.
    template <Rpc T, class TAnswer>
    void OnLobbyRequest(RpcRouter& router, TAnswer answer);

    INotificationService& _notifications;
    const Maybe<LobbyId> _onlyLobbyId;
    std::map<std::string, Lobby> _lobbies;
};

} // namespace Qel::Meta::Engine
