/*
 * Answers the lobby requests of players, keeping all lobbies and the invites that wait for an
 * answer. Most requests first find their lobby through `GetLobby`, then pass the size and count
 * limits kept here, and end in a `Lobby` method that checks the caller's rights and pushes the
 * change. When `_onlyLobbyId` is set, it replaces whatever id a request names. Closed lobbies stay
 * in the table, with their ids taken, until they are cleared by age or to make room. Invites are
 * cleaned of stale entries before they are counted or rejected.
 */
#include "meta_engine/server/lobby/lobby_logic.h"

#include <algorithm>

#include "base/clock.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/player_names.h"

namespace Qel::Meta::Engine {
namespace {

using DtoToModelConverter::CreateBundleEntries;
using DtoToModelConverter::CreateBundleSnapshot;

const Logger Log("LobbyLogic");

BundleKey KeyOf(const LobbyDeleteDataRpc::Request& request) {
    return DtoToModelConverter::CreateBundleKey(RequiredMember(request.Key, "key"));
}

template <class T>
std::size_t LengthOf(const T& record) {
    // Measures a record by serializing it, so the limits apply to its MessagePack form and each
    // call costs a full serialization.
    return MsgPackSerializer::Instance().SerializeToByteArray(record).size();
}

std::size_t LengthOf(const Maybe<BundleDto>& data) {
    return data ? LengthOf(*data) : 0;
}

/// Empty for a stranger, whom the lobby refuses with its own reason.
BundleSnapshot MemberDataOf(const Lobby& lobby, const PlayerId& memberId) {
    try {
        return lobby.GetMemberDataSnapshot(memberId);
    } catch (const Exception&) {
        return {};
    }
}

/// `added` is what a request adds to `data`, as it travelled.
void RequireSmall(std::size_t added, const BundleSnapshot& data = {}) {
    // An addition that is too long by itself is refused without serializing the stored data.
    // Replaced entries count twice, old and new: were the limit 1000, a 500-byte request on 600
    // bytes of data would be refused even if it only overwrote keys.
    if (added > LobbyLogic::MaxDataLength ||
        LengthOf(ModelToDtoConverter::CreateBundleSnapshotDto(data)) + added > LobbyLogic::MaxDataLength) {
        throw InvalidOperationException(Format("Lobby data can't be longer than {0} bytes", LobbyLogic::MaxDataLength));
    }
}

/// As player names are checked: a lobby id reaches logs and other players.
void RequireGoodId(const std::string& id) {
    if (id.size() > LobbyLogic::MaxIdLength) {
        throw ArgumentException(Format("A lobby id has at most {0} bytes", LobbyLogic::MaxIdLength));
    }
    if (const std::string_view why = PlayerNames::WhyNotShown(id); !why.empty()) {
        throw ArgumentException(Format("A lobby id {0}", why));
    }
}

bool IsGoodId(const std::string& id) {
    // The same two tests as in `RequireGoodId`, but without throwing. Keep them in step, or an
    // accepted id may be shown quoted in the log.
    return id.size() <= LobbyLogic::MaxIdLength && PlayerNames::WhyNotShown(id).empty();
}

void RequireSquadSize(std::int32_t membersLimit) {
    if (membersLimit < 1 || membersLimit > LobbyLogic::MaxMembers) {
        throw ArgumentException(Format("A lobby holds 1 to {0} members", LobbyLogic::MaxMembers));
    }
}

/// An id as a log line may hold it.
std::string Shown(const std::string& id) {
    return IsGoodId(id) ? id : Text::Quoted(id);
}

} // namespace

template <Rpc T, class TAnswer>
void LobbyLogic::OnLobbyRequest(RpcRouter& router, TAnswer answer) {
    router.On<T>([this, answer](const GatewayPeer& peer, const typename T::Request& request) {
        // The lobby is looked up anew for each request, so an unknown id fails before `answer`
        // runs. The handler holds `this`, so this object must outlive the router's use of it.
        return answer(GetLobby(request.LobbyId, peer.AuthorizedId()), peer.AuthorizedId(), request);
    });
}

void LobbyLogic::AddAnswersTo(RpcRouter& router) {
    router.On<LobbyCreateRpc>([this](const GatewayPeer& peer, const auto& request) {
        // The shared data and the owner's data are measured separately, each against the full
        // limit.
        RequireSmall(LengthOf(request.LobbyData));
        RequireSmall(LengthOf(request.OwnerData));
        return LobbyResponse{CreateLobby(peer.AuthorizedId(), request)};
    });
    OnLobbyRequest<LobbyJoinRpc>(router, [this](Lobby& lobby, const PlayerId& caller, const auto& request) {
        RequireSmall(LengthOf(request.MemberData));
        const auto isIn = [&](const auto& entry) { return entry.second.HasMember(caller); };
        // Someone already in the lobby skips the limit, since joining again takes no new place.
        if (!lobby.HasMember(caller) &&
            static_cast<std::size_t>(std::ranges::count_if(_lobbies, isIn)) >= MaxOpenLobbiesPerMember) {
            throw InvalidOperationException(Format("A player can be in at most {0} lobbies", MaxOpenLobbiesPerMember));
        }
        lobby.Join(caller, CreateBundleSnapshot(request.MemberData));
        // Done after `Join`, so a refused player keeps its invites. Joining uses up every invite
        // of this player to this lobby, whoever sent it.
        std::erase_if(_invites, [&](const Invite& invite) {
            return invite.LobbyId == lobby.Id().Value() && invite.InvitedId == caller;
        });
        return LobbyResponse{lobby.CreateSnapshot()};
    });
    OnLobbyRequest<LobbyLeaveRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto&) {
        lobby.Leave(caller);
        // The caller is no longer a member here, so the snapshot that checks membership would
        // refuse it.
        return LobbyResponse{lobby.CreateSnapshot()};
    });
    OnLobbyRequest<LobbyKickRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        lobby.Kick(caller, PlayerId(request.MemberId));
        return LobbyResponse{lobby.CreateSnapshot()};
    });
    OnLobbyRequest<LobbySetDataRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        // Measures the whole request, not just its entries, together with the data already stored.
        // This runs before `SetLobbyData` checks the owner, so an oversized request fails for its
        // size whoever sends it.
        RequireSmall(LengthOf(request), lobby.GetLobbyDataSnapshot());
        lobby.SetLobbyData(caller, CreateBundleEntries(request.DataEntries));
    });
    OnLobbyRequest<LobbyDeleteDataRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        lobby.DeleteLobbyData(caller, KeyOf(request));
    });
    OnLobbyRequest<LobbySetMemberDataRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        RequireSmall(LengthOf(request), MemberDataOf(lobby, caller));
        lobby.SetMemberData(caller, CreateBundleEntries(request.DataEntries));
    });
    OnLobbyRequest<LobbyDeleteMemberDataRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        lobby.DeleteMemberData(caller, KeyOf(request));
    });
    OnLobbyRequest<LobbySnapshotRpc>(router, [](Lobby& lobby, const PlayerId& caller, const auto& request) {
        // A caller that names the current version gets an empty answer instead of a copy of what
        // it has: asking with 7 gives nothing at version 7 and a full snapshot at version 8.
        return request.LobbyVersion == lobby.Version().Value ? LobbyResponse()
                                                             : LobbyResponse{lobby.CreateSnapshot(caller)};
    });
    OnLobbyRequest<LobbyInvitePlayerRpc>(router, [this](Lobby& lobby, const PlayerId& caller, const auto& request) {
        InvitePlayer(lobby, caller, PlayerId(request.PlayerId));
    });
}

bool LobbyLogic::RejectInvite(const PlayerId& invitedId, const std::string& lobbyId, const PlayerId& invitingId) {
    // Expired invites go first, so rejecting one of them returns false, as if it had never been
    // there.
    ForgetStaleInvites();
    const std::string& id = _onlyLobbyId ? _onlyLobbyId->Value() : lobbyId;
    return std::erase_if(_invites, [&](const Invite& invite) {
               return invite.LobbyId == id && invite.InvitedId == invitedId && invite.InvitingId == invitingId;
           }) > 0;
}

void LobbyLogic::LeaveAll(const PlayerId& playerId) {
    // Leaving may close a lobby but does not remove it from the table, so the loop can go on.
    for (auto& [id, lobby] : _lobbies) {
        if (lobby.HasMember(playerId)) {
            lobby.Leave(playerId);
        }
    }
    std::erase_if(_invites,
                  [&](const Invite& invite) { return invite.InvitingId == playerId || invite.InvitedId == playerId; });
}

void LobbyLogic::InvitePlayer(Lobby& lobby, const PlayerId& invitingId, const PlayerId& invitedId) {
    // Comes before any change to the invites: a refused inviter throws here, and an invite to
    // someone who is already a member ends quietly.
    if (!lobby.MayInvite(invitingId, invitedId)) {
        return;
    }
    ForgetStaleInvites();
    const DateTime now = Base::Clock::UtcNow();
    // One invite is kept for each pair of lobby and invited player. The inviter is not part of the
    // match, because the lobby's owner may have changed since.
    const auto same = std::ranges::find_if(_invites, [&](const Invite& invite) {
        return invite.LobbyId == lobby.Id().Value() && invite.InvitedId == invitedId;
    });
    if (same != _invites.end()) {
        // An early repeat is dropped without an error and does not move `PushedAt`, so it does not
        // lengthen the pause. With a pause of 10 seconds, a repeat after 4 is ignored and one
        // after 12 is pushed.
        if (now - same->PushedAt < _inviteRepeatPause) {
            Log.D(Format("Invite repeated too soon (lobby_id={0},player_id={1})", lobby.Id(),
                         Text::Quoted(invitedId.Value())));
            return;
        }
        // The invite now belongs to the present inviter, and `RejectInvite` finds it only under
        // that id. The new time also restarts its lifetime.
        same->InvitingId = invitingId;
        same->PushedAt = now;
        lobby.InvitePlayer(invitingId, invitedId);
        return;
    }
    const auto sentBy = [&](const Invite& invite) { return invite.InvitingId == invitingId; };
    if (static_cast<std::size_t>(std::ranges::count_if(_invites, sentBy)) >= MaxInvitesPerSender) {
        throw InvalidOperationException(
            Format("A player can have at most {0} invites waiting for an answer", MaxInvitesPerSender));
    }
    const auto sentTo = [&](const Invite& invite) { return invite.InvitedId == invitedId; };
    // The two limits act differently: a sender at its limit is refused, while a receiver at its
    // limit loses an old invite to the new one. New invites go to the end, so the first match is
    // the one recorded earliest, even if it was pushed again later.
    if (static_cast<std::size_t>(std::ranges::count_if(_invites, sentTo)) >= MaxInvitesPerReceiver) {
        _invites.erase(std::ranges::find_if(_invites, sentTo));
    }
    _invites.push_back({lobby.Id().Value(), invitingId, invitedId, now});
    lobby.InvitePlayer(invitingId, invitedId);
}

void LobbyLogic::ForgetStaleInvites() {
    const DateTime oldest = Base::Clock::UtcNow() - InviteLifetime;
    std::erase_if(_invites, [&](const Invite& invite) {
        const auto lobby = _lobbies.find(invite.LobbyId);
        // An invite also dies with its lobby, whether that was closed or has already been removed
        // from the table.
        return invite.PushedAt < oldest || lobby == _lobbies.end() || lobby->second.IsClosed();
    });
}

void LobbyLogic::ForgetClosedLobbies(DateTime createdBefore) {
    std::erase_if(_lobbies, [&](const auto& entry) {
        // The age counts from creation, not from closing, so a long-lived lobby may go as soon as
        // it closes. An open lobby is kept whatever its age.
        return entry.second.IsClosed() && entry.second.CreatedAt() < createdBefore;
    });
}

LobbyDto LobbyLogic::CreateLobby(const PlayerId& ownerId, const LobbyCreateRpc::Request& request) {
    const BundleSnapshot lobbyData = CreateBundleSnapshot(request.LobbyData);
    const BundleSnapshot ownerData = CreateBundleSnapshot(request.OwnerData);
    // The requested id is checked only when it will be used. All these checks come before the
    // table is touched, so a bad request leaves no trace in it.
    if (request.LobbyId && !_onlyLobbyId) {
        RequireGoodId(*request.LobbyId);
    }
    RequireSquadSize(request.MembersLimit);
    const LobbyId id =
        _onlyLobbyId ? *_onlyLobbyId : LobbyId(request.LobbyId ? *request.LobbyId : Guid::NewGuid().ToString());

    // An existing id needs no new place. Without this test a repeated request could be refused by
    // the owner's limits, or push out another lobby.
    if (!_lobbies.contains(id.Value())) {
        MakeRoomFor(ownerId);
    }
    // Builds a lobby only if the id is free; otherwise `entry` is the existing one, unchanged.
    const auto [entry, isNew] =
        _lobbies.try_emplace(id.Value(), id, ownerId, lobbyData, ownerData, _notifications, request.MembersLimit);
    const Lobby& lobby = entry->second;
    if (!isNew) {
        // A client may send the same request twice, and the second then gets the current snapshot.
        // The closed test must come first: a closed lobby has no members, so asking it for the
        // owner's data would throw. A repeat is no longer recognized once either data has changed.
        const bool isRepeat = !lobby.IsClosed() && lobby.OwnerId() == ownerId &&
                              lobby.GetLobbyDataSnapshot().HasSameEntries(lobbyData) &&
                              lobby.GetMemberDataSnapshot(ownerId).HasSameEntries(ownerData);
        if (!isRepeat) {
            if (const Maybe<std::string> line = _refusals.Let(
                    "Lobby exists",
                    Format("Can't create lobby because it already exists (lobby_id={0},owner_id={1})", id, ownerId))) {
                Log.E(*line);
            }
            throw InvalidOperationException("Can't create lobby because it already exists");
        }
        Log.D(Format("Register lobby request duplicate detected (lobby_id={0},owner_id={1})", id, ownerId));
    }
    return lobby.CreateSnapshot();
}

void LobbyLogic::MakeRoomFor(const PlayerId& ownerId) {
    const auto isOwnedOpen = [&](const auto& entry) {
        return !entry.second.IsClosed() && entry.second.OwnerId() == ownerId;
    };
    // The player's own limits are tested before anything is erased, so a request refused by them
    // costs no other lobby its place.
    if (static_cast<std::size_t>(std::ranges::count_if(_lobbies, isOwnedOpen)) >= MaxOpenLobbiesPerOwner) {
        throw InvalidOperationException(Format("A player can own at most {0} open lobbies", MaxOpenLobbiesPerOwner));
    }
    const auto isIn = [&](const auto& entry) { return entry.second.HasMember(ownerId); };
    if (static_cast<std::size_t>(std::ranges::count_if(_lobbies, isIn)) >= MaxOpenLobbiesPerMember) {
        throw InvalidOperationException(Format("A player can be in at most {0} lobbies", MaxOpenLobbiesPerMember));
    }
    while (_lobbies.size() >= MaxLobbies) {
        // False sorts before true, so closed lobbies come first and the oldest of them wins: among
        // an open one from 9:00 and closed ones from 9:30 and 10:00, the one from 9:30 goes. If
        // the result is open, no closed lobby is left to remove.
        const auto oldest = std::ranges::min_element(_lobbies, {}, [](const auto& entry) {
            return std::pair(!entry.second.IsClosed(), entry.second.CreatedAt());
        });
        if (!oldest->second.IsClosed()) {
            throw InvalidOperationException("The server has too many lobbies");
        }
        _lobbies.erase(oldest);
    }
}

bool LobbyLogic::IsMember(const std::string& lobbyId, const PlayerId& playerId) const {
    // An unknown lobby gives false here, where `GetLobby` would throw.
    const auto found = _lobbies.find(_onlyLobbyId ? _onlyLobbyId->Value() : lobbyId);
    return found != _lobbies.end() && found->second.HasMember(playerId);
}

// Does not check membership: `memberId` serves only the log line, and the lobby's own methods
// decide what the caller may do.
Lobby& LobbyLogic::GetLobby(const std::string& lobbyId, const PlayerId& memberId) {
    const std::string& id = _onlyLobbyId ? _onlyLobbyId->Value() : lobbyId;
    const auto found = _lobbies.find(id);
    if (found == _lobbies.end()) {
        // The id comes from the request and may not have passed `RequireGoodId`, so `Shown` quotes
        // it when it is unfit for a log line.
        if (const Maybe<std::string> line = _refusals.Let(
                "Lobby not exists", Format("Lobby not exists (lobby_id={0},member_id={1})", Shown(id), memberId))) {
            Log.E(*line);
        }
        throw MetaEngineException(ErrorCode::LobbyNotFound, "Lobby not found.");
    }
    return found->second;
}

} // namespace Qel::Meta::Engine
