#pragma once

#include <map>
#include <string>
#include <vector>

#include "meta_engine/server/lobby/lobby.h"
#include "meta_engine/server/rpc_router.h"

namespace Qel::Meta::Engine {

/// A server's lobbies, their invites, and its answers to the requests about them. One thread at a time. So that no
/// player can fill the server's memory or its lobbies, each owns and joins only a few open lobbies, their ids and data
/// are small, their members few, a player who goes offline leaves them, the oldest closed lobbies are forgotten first
/// when there are many, and a player has only a few invites out and waiting.
class LobbyLogic {
public:
    /// Of the lobby's data, and of each member's, as they travel.
    static constexpr std::size_t MaxDataLength = 16 * 1024;
    /// Ids that a client chooses, in bytes; the server's own are Guids.
    static constexpr std::size_t MaxIdLength = 64;
    /// The members limit that a lobby may be made with: what the game's squads hold, whose lobbies these are.
    static constexpr std::int32_t MaxMembers = 5;
    static constexpr std::size_t MaxOpenLobbiesPerOwner = 2;
    /// Of lobbies that a player is in, its own included.
    static constexpr std::size_t MaxOpenLobbiesPerMember = 4;
    /// Room for what the gateway's connections may own together, two lobbies each.
    static constexpr std::size_t MaxLobbies = 4096;
    /// Invites that a player has made and that wait for an answer.
    static constexpr std::size_t MaxInvitesPerSender = 16;
    /// Invites that wait for a player's answer; a new one beyond them replaces the oldest.
    static constexpr std::size_t MaxInvitesPerReceiver = 16;
    /// Until then an invite waits for its answer.
    static constexpr TimeSpan InviteLifetime = TimeSpan::FromMinutes(2);
    /// A server that many players share waits this long before it pushes an invite that waits again.
    static constexpr TimeSpan SharedInviteRepeatPause = TimeSpan::FromSeconds(10);

    /// With `onlyLobbyId` there is never more than that one lobby, whichever id a request names. An invite made again
    /// within `inviteRepeatPause` of its last push is not pushed again, so that no owner can flood a player.
    explicit LobbyLogic(INotificationService& notifications, Maybe<LobbyId> onlyLobbyId = {},
                        TimeSpan inviteRepeatPause = {})
        : _notifications(notifications), _onlyLobbyId(std::move(onlyLobbyId)), _inviteRepeatPause(inviteRepeatPause) {}

    /// Adds every lobby request but the rejection of an invite, whose push is the server's to make.
    void AddAnswersTo(RpcRouter& router);
    /// Whether that invite was waiting; it no longer does.
    bool RejectInvite(const PlayerId& invitedId, const std::string& lobbyId, const PlayerId& invitingId);
    /// The player leaves every lobby that it is in, and its invites end: it has gone offline.
    void LeaveAll(const PlayerId& playerId);

    /// Requests about them then fail as not found rather than as closed.
    void ForgetClosedLobbies(DateTime createdBefore);
    /// False for a lobby that is not here.
    bool IsMember(const std::string& lobbyId, const PlayerId& playerId) const;

private:
    struct Invite {
        std::string LobbyId;
        PlayerId InvitingId;
        PlayerId InvitedId;
        DateTime PushedAt;
    };

    LobbyDto CreateLobby(const PlayerId& ownerId, const LobbyCreateRpc::Request& request);
    /// Refuses a new lobby beyond the limits; forgets closed ones to make room.
    void MakeRoomFor(const PlayerId& ownerId);
    Lobby& GetLobby(const std::string& lobbyId, const PlayerId& memberId);
    void InvitePlayer(Lobby& lobby, const PlayerId& invitingId, const PlayerId& invitedId);
    /// Those of closed or forgotten lobbies, and those that waited too long.
    void ForgetStaleInvites();

    /// Answers `T` with `answer(lobby, caller, request)`.
    template <Rpc T, class TAnswer>
    void OnLobbyRequest(RpcRouter& router, TAnswer answer);

    INotificationService& _notifications;
    const Maybe<LobbyId> _onlyLobbyId;
    const TimeSpan _inviteRepeatPause;
    std::map<std::string, Lobby> _lobbies;
    /// Oldest first.
    std::vector<Invite> _invites;
    RepeatedLines _refusals;
};

} // namespace Qel::Meta::Engine
