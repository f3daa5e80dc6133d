#pragma once

#include "meta_engine/gateway_client/client/gateway_api_base.h"

namespace Qel::Meta::Engine {

/// Lobbies and their pushes. It keeps no lobby state, and a member's own changes raise no event for that member.
class LobbyApi final : public GatewayApiBase {
public:
    explicit LobbyApi(IGatewayTransport& transport);
    ~LobbyApi() override { Dispose(); }

    Task<Versioned<LobbySnapshot>> Create(Bundle lobbyData, Bundle ownerData, std::int32_t membersLimit,
                                          Maybe<LobbyId> lobbyId = {});
    Task<Versioned<LobbySnapshot>> Join(LobbyId lobbyId, Bundle memberData);
    Task<Versioned<LobbySnapshot>> Leave(LobbyId lobbyId);
    Task<Versioned<LobbySnapshot>> Kick(LobbyId lobbyId, PlayerId memberId);
    /// None when `knownLobbyVersion` is the current one.
    Task<Maybe<Versioned<LobbySnapshot>>> GetLobby(LobbyId lobbyId, Maybe<Version> knownLobbyVersion);

    // These throw at the call when the API is disposed; those above fail their task.
    Task<> SetLobbyData(const LobbyId& lobbyId, const BundleTable& valuesToSet);
    Task<> DeleteLobbyData(const LobbyId& lobbyId, const BundleKey& key);
    Task<> SetLobbyMemberData(const LobbyId& lobbyId, const BundleTable& valuesToSet);
    Task<> DeleteLobbyMemberData(const LobbyId& lobbyId, const BundleKey& key);
    Task<> InvitePlayer(const LobbyId& lobbyId, const PlayerId& playerId);
    Task<> RejectInvite(const LobbyId& lobbyId, const PlayerId& invitingPlayerId);

    // Raised on the transport's thread. A handler that throws ends the connection.
    SharedSignal<const LobbyMemberJoinedNotification&> OnMemberJoined;
    SharedSignal<const LobbyMemberLeaveNotification&> OnMemberLeave;
    SharedSignal<const LobbyDataChangedNotification&> OnLobbyDataChanged;
    SharedSignal<const LobbyMemberDataChangedNotification&> OnMemberDataChanged;
    SharedSignal<const LobbyOwnerChangedNotification&> OnLobbyOwnerChanged;
    /// The invite's `CreatedAt` is moved onto the local clock, so that its age survives a skew.
    SharedSignal<const LobbyInvitePlayerNotification&> OnLobbyInviteReceived;
    SharedSignal<const LobbyInviteRejectedNotification&> OnLobbyInviteRejected;

private:
    void BeforeDispose() override;
    void OnNotification(const Notification& notification, DateTime sentAt);
};

} // namespace Qel::Meta::Engine
