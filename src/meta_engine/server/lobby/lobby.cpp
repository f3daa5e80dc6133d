/*
 * Keeps the state of one lobby and tells its members about changes. A public operation first
 * checks that the caller may do it, then changes the members or the data, and pushes a
 * notification that carries the next version. Failed checks end in `Refuse`, which throws before
 * anything has changed. The order of change and push matters, because the recipients and the count
 * are taken from the member list at the moment of the push.
 */
#include "meta_engine/server/lobby/lobby.h"

#include "base/clock.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

const Logger Log("Lobby");

// Merges rather than replaces: keys that `values` does not name are left alone.
void SetAll(const Bundle& data, const BundleTable& values) {
    for (const auto& [key, value] : values) {
        data.Set(key, value);
    }
}

Maybe<BundleDto> ToDto(const Bundle& data) {
    return ModelToDtoConverter::CreateBundleSnapshotDto(data.CreateSnapshot());
}

} // namespace

Lobby::Lobby(LobbyId lobbyId, const PlayerId& ownerId, const BundleSnapshot& lobbyData, const BundleSnapshot& ownerData,
             INotificationService& notifications, std::int32_t maxMembersCount)
    : _id(std::move(lobbyId)), _createdAt(Base::Clock::UtcNow()), _maxMembersCount(maxMembersCount),
      _notifications(notifications), _ownerId(ownerId), _data(lobbyData) {
    // The owner is a member from the start. `IsClosed` means an empty member list, so without this
    // line a new lobby would count as closed.
    _members.Add(ownerId, Bundle(ownerData));
    Log.D(Format("Lobby created (lobby_id={0},owner_id={1})", _id, _ownerId));
}

void Lobby::Join(const PlayerId& memberId, const BundleSnapshot& memberData) {
    EnsureOpen(memberId);
    // Tested before the limit, so a member of a full lobby may repeat its request without being
    // refused.
    if (_members.contains(memberId)) {
        return;
    }
    if (MembersCount() >= _maxMembersCount) {
        Refuse(ErrorCode::LobbyMaxMembersReached, "Max members reached", memberId,
               Format(",max_members_count={0}", _maxMembersCount));
    }
    _members.Add(memberId, Bundle(memberData));
    // The newcomer is already in the list, so the count includes it: a third player is announced
    // with a count of 3. The newcomer itself is left out of the push.
    Notify(LobbyMemberJoinedNotification{_id, NextVersion(), MembersCount(), memberId, memberData}, memberId);
    LogMembers("joined", memberId);
}

void Lobby::Leave(const PlayerId& memberId) {
    EnsureOpen(memberId);
    EnsureMember(memberId);
    // Erased before the push, so the leaver is not told, and both the count and the closed flag
    // describe the lobby without it.
    _members.erase(memberId);
    Notify(LobbyMemberLeaveNotification{_id, NextVersion(), MembersCount(), IsClosed(), memberId}, {});
    LogMembers("leaved", memberId);
    if (IsClosed()) {
        // Nobody can read it any more, and the lobby itself is kept for a long time.
        _data = Bundle();
        Log.D(Format("Lobby closed (lobby_id={0},owner_id={1})", _id, _ownerId));
    } else if (memberId == _ownerId) {
        // Runs after the erase, so the leaver can't be chosen again. The members get two pushes
        // with consecutive versions, for example 8 for the leaving and 9 for the new owner.
        ReplaceOwner();
    }
}

void Lobby::Kick(const PlayerId& kickerId, const PlayerId& memberId) {
    EnsureOwner(kickerId);
    if (memberId == kickerId) {
        Leave(memberId);
    } else if (_members.contains(memberId)) {
        // Pushed before the erase, unlike in `Leave`, because the kicked member must still be in
        // the list to be told. The count is therefore lowered by hand, and the closed flag is
        // false since the owner stays.
        Notify(LobbyMemberLeaveNotification{_id, NextVersion(), MembersCount() - 1, false, memberId}, kickerId);
        _members.erase(memberId);
        LogMembers("kicked", memberId);
    }
}

bool Lobby::MayInvite(const PlayerId& invitingMemberId, const PlayerId& invitedPlayerId) const {
    EnsureOpen(invitingMemberId);
    // `EnsureOwner` would refuse a stranger as well; asking about membership first gives the
    // stranger the more exact reason.
    EnsureMember(invitingMemberId);
    EnsureOwner(invitingMemberId);
    if (_members.contains(invitedPlayerId)) {
        Log.D(Format("Attempt to invite player who already a lobby member (lobby_id={0},member_id={1})", _id,
                     Text::Quoted(invitedPlayerId.Value())));
        return false;
    }
    return true;
}

void Lobby::InvitePlayer(const PlayerId& invitingMemberId, const PlayerId& invitedPlayerId) const {
    if (!MayInvite(invitingMemberId, invitedPlayerId)) {
        return;
    }
    // The data would go to each invite again, whoever is invited, and so let an owner flood any player.
    _notifications.NotifyPlayer(invitedPlayerId,
                                LobbyInvitePlayerNotification{_id, invitingMemberId, {}, Base::Clock::UtcNow()});
    Log.D(Format("Player invited (lobby_id={0},member_id={1},player_id={2})", _id, invitingMemberId,
                 Text::Quoted(invitedPlayerId.Value())));
}

void Lobby::SetLobbyData(const PlayerId& memberId, const BundleTable& values) {
    EnsureOwner(memberId);
    SetAll(_data, values);
    PublishLobbyData(memberId);
}

void Lobby::DeleteLobbyData(const PlayerId& memberId, const BundleKey& key) {
    EnsureOwner(memberId);
    // A key that was not there raises no version and sends no push.
    if (_data.Remove(key)) {
        PublishLobbyData(memberId);
    }
}

BundleSnapshot Lobby::GetMemberDataSnapshot(const PlayerId& memberId) const {
    // There is no check for a closed lobby here: it has no members, so any caller is refused as a
    // non-member.
    EnsureMember(memberId);
    return _members.at(memberId).CreateSnapshot();
}

void Lobby::SetMemberData(const PlayerId& memberId, const BundleTable& values) {
    EnsureOpen(memberId);
    EnsureMember(memberId);
    SetAll(_members.at(memberId), values);
    PublishMemberData(memberId);
}

void Lobby::DeleteMemberData(const PlayerId& memberId, const BundleKey& key) {
    EnsureOpen(memberId);
    EnsureMember(memberId);
    _members.at(memberId).Remove(key);
    PublishMemberData(memberId);
}

LobbyDto Lobby::CreateSnapshot(const PlayerId& memberId) const {
    EnsureOpen(memberId);
    EnsureMember(memberId);
    return CreateSnapshot();
}

// Checks nothing, so it also works for a caller who has just left and for a closed lobby.
LobbyDto Lobby::CreateSnapshot() const {
    std::vector<LobbyMemberDto> members;
    for (const auto& [id, data] : _members) {
        members.push_back({id.Value(), ToDto(data)});
    }
    return {_id.Value(), _version.Value, _ownerId.Value(), ToDto(_data), _maxMembersCount, std::move(members)};
}

void Lobby::EnsureOpen(const PlayerId& callerId) const {
    if (IsClosed()) {
        Refuse(ErrorCode::LobbyClosed, "Lobby closed", callerId);
    }
}

void Lobby::EnsureMember(const PlayerId& memberId) const {
    if (!_members.contains(memberId)) {
        Refuse(ErrorCode::LobbyAccessDenied, "Player is not a member of lobby", memberId);
    }
}

void Lobby::EnsureOwner(const PlayerId& memberId) const {
    EnsureOpen(memberId);
    if (memberId != _ownerId) {
        Refuse(ErrorCode::LobbyAccessDenied, "Member is not an owner", memberId);
    }
}

void Lobby::Refuse(ErrorCode code, std::string_view problem, const PlayerId& callerId, std::string_view details) const {
    // The log line may be held back when refusals repeat, but the exception is thrown regardless.
    // It carries only the problem; the ids and details stay in the log.
    if (const Maybe<std::string> line =
            _refusals.Let(problem, Format("{0} (lobby_id={1},member_id={2}{3})", problem, _id, callerId, details))) {
        Log.E(*line);
    }
    throw MetaEngineException(code, Format("{0}.", problem));
}

std::vector<PlayerId> Lobby::MemberIds() const {
    std::vector<PlayerId> ids;
    for (const auto& [id, data] : _members) {
        ids.push_back(id);
    }
    return ids;
}

void Lobby::ReplaceOwner() {
    // Needs at least one member, which `Leave` ensures by handling a closed lobby first.
    _ownerId = At(MemberIds(), _random.Next(MembersCount()));
    Notify(LobbyOwnerChangedNotification{_id, NextVersion(), MembersCount(), _ownerId}, {});
    Log.D(Format("Lobby owner changed (lobby_id={0},owner_id={1})", _id, _ownerId));
}

void Lobby::PublishLobbyData(const PlayerId& authorId) {
    // Sends the whole data and not just the changed keys, so a receiver can replace its copy.
    Notify(LobbyDataChangedNotification{_id, NextVersion(), GetLobbyDataSnapshot()}, authorId);
}

void Lobby::PublishMemberData(const PlayerId& memberId) {
    Notify(LobbyMemberDataChangedNotification{_id, NextVersion(), memberId, GetMemberDataSnapshot(memberId)}, memberId);
}

void Lobby::Notify(const Notification& notification, const Maybe<PlayerId>& except) const {
    // Walks a copy of the ids, so the loop does not depend on the member list staying unchanged
    // while the pushes go out.
    for (const PlayerId& memberId : MemberIds()) {
        if (except != memberId) {
            _notifications.NotifyPlayer(memberId, notification);
        }
    }
}

void Lobby::LogMembers(std::string_view change, const PlayerId& memberId) const {
    Log.D(Format("Lobby member {0} (lobby_id={1},member_id={2},members_count={3})", change, _id, memberId,
                 MembersCount()));
}

} // namespace Qel::Meta::Engine
