#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/lobby.h"
#include "meta_engine/gateway_client/protocol/lobby_rpc.h"

namespace Qel::Meta::Engine {

/// How a server's pushes reach players.
class INotificationService {
public:
    virtual void NotifyPlayer(const PlayerId& playerId, const Notification& notification) = 0;

protected:
    ~INotificationService() = default;
};

/// A small group of players with an owner, shared data and data for each member. Every change raises its version and
/// is pushed to the members who did not make it. It closes for good with its last member. A refusal changes nothing.
/// One thread at a time.
class Lobby {
public:
    Lobby(LobbyId lobbyId, const PlayerId& ownerId, const BundleSnapshot& lobbyData, const BundleSnapshot& ownerData,
          INotificationService& notifications, std::int32_t maxMembersCount);

    const LobbyId& Id() const { return _id; }
    Engine::Version Version() const { return _version; }
    const PlayerId& OwnerId() const { return _ownerId; }
    DateTime CreatedAt() const { return _createdAt; }
    bool IsClosed() const { return _members.empty(); }
    bool HasMember(const PlayerId& memberId) const { return _members.contains(memberId); }

    /// Joining again changes nothing.
    void Join(const PlayerId& memberId, const BundleSnapshot& memberData);
    /// A random member takes over from an owner who leaves.
    void Leave(const PlayerId& memberId);
    /// The kicked member is told too. An owner who names itself leaves.
    void Kick(const PlayerId& kickerId, const PlayerId& memberId);
    /// Whether the owner may invite the player: false for a member. Throws for an inviter who is not the owner.
    bool MayInvite(const PlayerId& invitingMemberId, const PlayerId& invitedPlayerId) const;
    /// The push leaves the lobby's data out: the invited player learns them when it joins.
    void InvitePlayer(const PlayerId& invitingMemberId, const PlayerId& invitedPlayerId) const;

    BundleSnapshot GetLobbyDataSnapshot() const { return _data.CreateSnapshot(); }
    void SetLobbyData(const PlayerId& memberId, const BundleTable& values);
    void DeleteLobbyData(const PlayerId& memberId, const BundleKey& key);

    BundleSnapshot GetMemberDataSnapshot(const PlayerId& memberId) const;
    void SetMemberData(const PlayerId& memberId, const BundleTable& values);
    void DeleteMemberData(const PlayerId& memberId, const BundleKey& key);

    /// For a member of an open lobby only.
    LobbyDto CreateSnapshot(const PlayerId& memberId) const;
    LobbyDto CreateSnapshot() const;

private:
    void EnsureOpen(const PlayerId& callerId) const;
    void EnsureMember(const PlayerId& memberId) const;
    void EnsureOwner(const PlayerId& memberId) const;
    [[noreturn]] void Refuse(ErrorCode code, std::string_view problem, const PlayerId& callerId,
                             std::string_view details = {}) const;

    std::int32_t MembersCount() const { return static_cast<std::int32_t>(_members.size()); }
    Engine::Version NextVersion() { return _version = _version.Next(); }
    std::vector<PlayerId> MemberIds() const;
    void ReplaceOwner();
    void PublishLobbyData(const PlayerId& authorId);
    void PublishMemberData(const PlayerId& memberId);
    void Notify(const Notification& notification, const Maybe<PlayerId>& except) const;
    void LogMembers(std::string_view change, const PlayerId& memberId) const;

    const LobbyId _id;
    const DateTime _createdAt;
    const std::int32_t _maxMembersCount;
    INotificationService& _notifications;
    Engine::Version _version{1};
    PlayerId _ownerId;
    Bundle _data;
    OrderedMap<PlayerId, Bundle> _members;
    Random _random;
    /// A peer may repeat a refused request as often as it likes.
    mutable RepeatedLines _refusals;
};

} // namespace Qel::Meta::Engine
