/*
 * Turns lobby calls into gateway requests and lobby pushes into typed signals. Calls that change
 * membership or read a lobby await the reply and convert it to a versioned snapshot, while data
 * changes and invites wait just for an acknowledgement. Pushes take a separate path: the
 * constructor subscribes to the transport, and OnNotification raises the signal that fits the type
 * of the notification. Nothing links the two paths, so a caller that keeps a lobby must merge
 * replies and pushes itself.
 */
#include "meta_engine/gateway_client/client/lobby_api.h"

#include "base/clock.h"
#include "base/overloaded.h"
#include "meta_engine/gateway_client/protocol/lobby_rpc.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

using DtoToModelConverter::CreateBundleSnapshot;
using ModelToDtoConverter::CreateBundleEntriesDto;
using ModelToDtoConverter::CreateBundleKeyDto;

Maybe<BundleDto> ToDto(const Bundle& data) {
    return ModelToDtoConverter::CreateBundleSnapshotDto(data.CreateSnapshot());
}

// Both the lobby and its member table must be in the reply. GetLobby may get a reply without a
// lobby, so it has to check for that before it calls this.
Versioned<LobbySnapshot> ToModel(const LobbyResponse& response) {
    const LobbyDto& dto = RequiredMember(response.Lobby, "lobby");
    LobbySnapshot lobby{LobbyId(dto.Id), Version(dto.Version), PlayerId(dto.OwnerId), CreateBundleSnapshot(dto.Data),
                        dto.MembersLimit};
    for (const auto& [id, data] : RequiredMember(dto.Members, "members")) {
        lobby.Members.push_back({PlayerId(id), CreateBundleSnapshot(data)});
    }
    // The version stands both inside the snapshot and on the wrapper, and both come from the same
    // field, so they agree.
    return {std::move(lobby), Version(dto.Version)};
}

} // namespace

LobbyApi::LobbyApi(IGatewayTransport& transport) : GatewayApiBase(transport) {
    transport.OnNotification.Add({this, &LobbyApi::OnNotification});
}

// The parameters are taken by value because this is a coroutine: its frame then owns them across
// the suspension, whereas a reference could outlive the caller's object. An absent lobby id is
// sent as absent.
Task<Versioned<LobbySnapshot>> LobbyApi::Create(Bundle lobbyData, Bundle ownerData, std::int32_t membersLimit,
                                                Maybe<LobbyId> lobbyId) {
    co_return ToModel(co_await Send<LobbyCreateRpc>(
        {lobbyId.Map(&LobbyId::Value), ToDto(lobbyData), ToDto(ownerData), membersLimit}));
}

Task<Versioned<LobbySnapshot>> LobbyApi::Join(LobbyId lobbyId, Bundle memberData) {
    co_return ToModel(co_await Send<LobbyJoinRpc>({lobbyId.Value(), ToDto(memberData)}));
}

Task<Versioned<LobbySnapshot>> LobbyApi::Leave(LobbyId lobbyId) {
    co_return ToModel(co_await Send<LobbyLeaveRpc>({lobbyId.Value()}));
}

Task<Versioned<LobbySnapshot>> LobbyApi::Kick(LobbyId lobbyId, PlayerId memberId) {
    co_return ToModel(co_await Send<LobbyKickRpc>({lobbyId.Value(), memberId.Value()}));
}

Task<Maybe<Versioned<LobbySnapshot>>> LobbyApi::GetLobby(LobbyId lobbyId, Maybe<Version> knownLobbyVersion) {
    const auto response = co_await Send<LobbySnapshotRpc>({lobbyId.Value(), knownLobbyVersion.Map(&Version::Value)});
    // A reply without a lobby becomes none here and is not an error, as it would be in the other
    // calls that return a snapshot.
    co_return response.Lobby ? ToModel(response) : Maybe<Versioned<LobbySnapshot>>();
}

Task<> LobbyApi::SetLobbyData(const LobbyId& lobbyId, const BundleTable& valuesToSet) {
    // This is no coroutine: the request is built in full before the call returns, so the reference
    // parameters need not live until the answer comes. Making it a coroutine would call for
    // parameters by value.
    return Acknowledged(Send<LobbySetDataRpc>({lobbyId.Value(), CreateBundleEntriesDto(valuesToSet)}));
}

Task<> LobbyApi::DeleteLobbyData(const LobbyId& lobbyId, const BundleKey& key) {
    return Acknowledged(Send<LobbyDeleteDataRpc>({lobbyId.Value(), CreateBundleKeyDto(key)}));
}

Task<> LobbyApi::SetLobbyMemberData(const LobbyId& lobbyId, const BundleTable& valuesToSet) {
    return Acknowledged(Send<LobbySetMemberDataRpc>({lobbyId.Value(), CreateBundleEntriesDto(valuesToSet)}));
}

Task<> LobbyApi::DeleteLobbyMemberData(const LobbyId& lobbyId, const BundleKey& key) {
    return Acknowledged(Send<LobbyDeleteMemberDataRpc>({lobbyId.Value(), CreateBundleKeyDto(key)}));
}

Task<> LobbyApi::InvitePlayer(const LobbyId& lobbyId, const PlayerId& playerId) {
    return Acknowledged(Send<LobbyInvitePlayerRpc>({lobbyId.Value(), playerId.Value()}));
}

Task<> LobbyApi::RejectInvite(const LobbyId& lobbyId, const PlayerId& invitingPlayerId) {
    return Acknowledged(Send<LobbyRejectInviteRpc>({lobbyId.Value(), invitingPlayerId.Value()}));
}

void LobbyApi::BeforeDispose() {
    // Must name the same object and method as the subscription in the constructor. Otherwise the
    // transport would keep a pointer to an object that is going away.
    Transport().OnNotification.Remove({this, &LobbyApi::OnNotification});
}

void LobbyApi::OnNotification(const Notification& notification, DateTime sentAt) {
    // There is no catch-all handler, so a notification type added to the variant does not compile
    // until it gets a case here.
    std::visit(Overloaded{
                   [&](const LobbyMemberJoinedNotification& joined) { OnMemberJoined.Raise(joined); },
                   [&](const LobbyMemberLeaveNotification& left) { OnMemberLeave.Raise(left); },
                   [&](const LobbyDataChangedNotification& changed) { OnLobbyDataChanged.Raise(changed); },
                   [&](const LobbyMemberDataChangedNotification& changed) { OnMemberDataChanged.Raise(changed); },
                   [&](const LobbyOwnerChangedNotification& changed) { OnLobbyOwnerChanged.Raise(changed); },
                   [&](LobbyInvitePlayerNotification invite) {
                       // Both times in the difference come from the server, so its clock error
                       // cancels out. An invite made at 12:00:04 and sent at 12:00:10 is 6 seconds
                       // old; if the local clock shows 11:58:00, it becomes 11:57:54. Time spent
                       // on the way is not counted.
                       invite.CreatedAt = Base::Clock::UtcNow() - (sentAt - invite.CreatedAt);
                       OnLobbyInviteReceived.Raise(invite);
                   },
                   [&](const LobbyInviteRejectedNotification& rejected) { OnLobbyInviteRejected.Raise(rejected); },
               },
               notification);
}

} // namespace Qel::Meta::Engine
