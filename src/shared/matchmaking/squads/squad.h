#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/model/ids.h"
#include "meta_engine/model/version.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Shared {

/// One player of a squad, with its ready flag and the number of the battle that the flag is meant for.
class SquadMember {
public:
    SquadMember(Engine::PlayerId playerId, std::string playerName)
        : _playerId(std::move(playerId)), _playerName(std::move(playerName)) {}

    const Engine::PlayerId& PlayerId() const { return _playerId; }
    /// As it was when the member was added.
    const std::string& PlayerName() const { return _playerName; }
    bool IsReadyToBattle() const { return _isReadyToBattle; }

    /// Whether anything changed.
    bool SetIsReadyToBattle(int battleIndex, bool isMemberReadyToBattle);

private:
    Engine::PlayerId _playerId;
    std::string _playerName;
    int _readyToBattleIndex = -1;
    bool _isReadyToBattle = false;
};

/// An invite that the local squad sent. It ages in steady time.
struct SquadInviteOutcome {
    Engine::LobbyId SquadId;
    Engine::PlayerId PlayerId;
    TimeSpan ExpirationTimeout;
    std::shared_ptr<const Engine::IStopwatch> Age;

    TimeSpan TimeSinceCreate() const { return Age->Elapsed(); }
    TimeSpan TimeTillExpiration() const;
    bool IsExpired() const { return TimeTillExpiration() == TimeSpan::Zero(); }
};

/// Numbers incoming invites in their order of arrival, from 1.
struct SquadInviteIncomeId {
    int Value = 0;

    std::string ToString() const { return Format("SquadInviteIncomeId({0})", Value); }
    std::size_t GetHashCode() const { return HashOf(Value); }
    auto operator<=>(const SquadInviteIncomeId&) const = default;
};

/// An invite that the local player received. It ages on this device's calendar.
struct SquadInviteIncome {
    SquadInviteIncomeId Id;
    Engine::LobbyId SquadId;
    DateTime CreatedAt;
    TimeSpan ExpirationTimeout;
    Engine::PlayerId InvitingPlayerId;
    std::string InvitingPlayerName;

    DateTime ExpirationTime() const { return CreatedAt + ExpirationTimeout; }
    /// Zero too while the clock stands at or before its creation.
    TimeSpan TimeTillExpire() const;
    bool IsExpired() const;
};

/// This client's copy of a lobby whose members go into matchmaking together. Its trips there are numbered from 0.
/// The changes return whether there was anything to change. Main thread only.
class Squad {
public:
    Squad(Engine::LobbyId id, Engine::Version version, Engine::PlayerId ownerId,
          const std::vector<SquadMember>& members, int maxMembersCount, TimeSpan inviteTimeout,
          Engine::IWaitTimeResolverFactory& waitTimeResolverFactory);

    const Engine::LobbyId& Id() const { return _id; }
    int MaxMembersCount() const { return _maxMembersCount; }

    /// The lobby's version that this copy reflects.
    Engine::Version Version() const { return _version; }
    void SetVersion(Engine::Version version) { _version = version; }

    const Engine::PlayerId& OwnerId() const { return _ownerId; }
    bool SetOwner(const Engine::PlayerId& newOwnerId) { return std::exchange(_ownerId, newOwnerId) != newOwnerId; }

    int MembersCount() const { return static_cast<int>(_members.size()); }
    bool HasMember(const Engine::PlayerId& playerId) const { return _members.contains(playerId); }
    std::vector<SquadMember> GetSquadMembers() const;
    /// Joining answers the invite to that player.
    bool AddMember(const Engine::PlayerId& playerId, std::string playerName);
    bool RemoveMember(const Engine::PlayerId& playerId) { return _members.erase(playerId); }

    std::vector<SquadInviteOutcome> GetSquadOutcomeInvites() const;
    /// Replaces an earlier invite to that player.
    void RegisterInvite(const Engine::PlayerId& playerId);
    Maybe<SquadInviteOutcome> RemoveInvite(const Engine::PlayerId& invitedPlayerId);
    /// Drops whatever invite its player holds now. Refuses one of another squad, and then changes nothing.
    void RemoveInvite(const SquadInviteOutcome& invite);

    /// Whether another member's start has sent this client into matchmaking, and was not cancelled.
    bool IsReadyToBattle() const { return _isReadyToBattle; }
    void SetIsReadyToBattle(bool isReady) { _isReadyToBattle = isReady; }

    /// Also the number of the next battle.
    int BattlesCount() const { return CheckedAdd(_readyBattleNumber, 1); }
    /// Numbers only go up. Nobody is ready for the battle after it yet.
    bool SetEnqueuedBattleNumber(int battleNumber);
    /// Refuses a flag for a battle that was enqueued already.
    bool SetMemberReadyToBattle(const Engine::PlayerId& memberId, int battleNumber, bool isMemberReadyToBattle);

private:
    Engine::LobbyId _id;
    Engine::Version _version;
    Engine::PlayerId _ownerId;
    int _maxMembersCount;
    TimeSpan _inviteTimeout;
    Engine::IWaitTimeResolverFactory& _waitTimeResolverFactory;
    OrderedMap<Engine::PlayerId, SquadMember> _members;
    OrderedMap<Engine::PlayerId, SquadInviteOutcome> _invites;
    int _readyBattleNumber = -1;
    bool _isReadyToBattle = false;
};

/// The live, read-only view that screens hold.
using SquadView = std::shared_ptr<const Squad>;

} // namespace Qel::Lumo::Shared
