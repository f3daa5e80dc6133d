/*
 * Keeps the local copy of a squad: its members, the invites it sent and the number of the last
 * enqueued battle. That number drives the ready flags, since enqueuing a battle resets them for
 * the next one and flags for earlier battles are refused. The getters of members and invites
 * return copies, so a caller may change the squad while it walks a list.
 */
#include "shared/matchmaking/squads/squad.h"

#include <algorithm>

#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.MatchMaking.Squads.Squad");

template <class T>
std::vector<T> ValuesOf(const OrderedMap<Engine::PlayerId, T>& map) {
    std::vector<T> values;
    for (const auto& [id, value] : map) {
        values.push_back(value);
    }
    return values;
}

} // namespace

// A new battle index counts as a change even if the flag stays: a fresh member holds -1 and false,
// so setting 0 and false returns true.
bool SquadMember::SetIsReadyToBattle(int battleIndex, bool isMemberReadyToBattle) {
    const bool isChanged = battleIndex != _readyToBattleIndex || isMemberReadyToBattle != _isReadyToBattle;
    _readyToBattleIndex = battleIndex;
    _isReadyToBattle = isMemberReadyToBattle;
    return isChanged;
}

// The floor at zero matters to IsExpired, which compares with exactly zero: a timeout of 60 s at
// an age of 75 s gives zero, not -15 s.
TimeSpan SquadInviteOutcome::TimeTillExpiration() const {
    return std::max(ExpirationTimeout - TimeSinceCreate(), TimeSpan::Zero());
}

TimeSpan SquadInviteIncome::TimeTillExpire() const {
    const DateTime now = Clock::UtcNow();
    // Zero here is no proof of expiry. With the clock 5 s before CreatedAt and a timeout of 60 s
    // this returns zero, while IsExpired returns false.
    return now <= CreatedAt ? TimeSpan::Zero() : std::max(ExpirationTime() - now, TimeSpan::Zero());
}

bool SquadInviteIncome::IsExpired() const {
    return Clock::UtcNow() - CreatedAt >= ExpirationTimeout;
}

Squad::Squad(Engine::LobbyId id, Engine::Version version, Engine::PlayerId ownerId,
             const std::vector<SquadMember>& members, int maxMembersCount, TimeSpan inviteTimeout,
             Engine::IWaitTimeResolverFactory& waitTimeResolverFactory)
    : _id(std::move(id)), _version(version), _ownerId(std::move(ownerId)), _maxMembersCount(maxMembersCount),
      _inviteTimeout(inviteTimeout), _waitTimeResolverFactory(waitTimeResolverFactory) {
    for (const SquadMember& member : members) {
        _members.Add(member.PlayerId(), member);
    }
}

std::vector<SquadMember> Squad::GetSquadMembers() const {
    return ValuesOf(_members);
}

bool Squad::AddMember(const Engine::PlayerId& playerId, std::string playerName) {
    // A player who is already a member keeps the stored name, and the invites stay untouched.
    if (HasMember(playerId)) {
        return false;
    }
    _members.Add(playerId, {playerId, std::move(playerName)});
    _invites.erase(playerId);
    return true;
}

std::vector<SquadInviteOutcome> Squad::GetSquadOutcomeInvites() const {
    return ValuesOf(_invites);
}

void Squad::RegisterInvite(const Engine::PlayerId& playerId) {
    _invites.insert_or_assign(playerId,
                              {_id, playerId, _inviteTimeout, _waitTimeResolverFactory.CreateWaitTimeResolver()});
    Log.Debug("Squad outcome invite was registered (squad_id={0},player_id={1})", _id, playerId);
}

Maybe<SquadInviteOutcome> Squad::RemoveInvite(const Engine::PlayerId& invitedPlayerId) {
    // Copied before the erase, because the log line and the caller still need it. It is empty when
    // that player has no invite.
    Maybe<SquadInviteOutcome> invite = FindBy(_invites, invitedPlayerId);
    if (_invites.erase(invitedPlayerId)) {
        Log.Debug("Squad outcome invite was removed (squad_id={0},player_id={1},time_till_expiration={2})", _id,
                  invite->PlayerId, invite->TimeTillExpiration());
    }
    return invite;
}

void Squad::RemoveInvite(const SquadInviteOutcome& invite) {
    Ensure::That(invite.SquadId == _id, "invite", "Can't remove invite from other squad.");
    RemoveInvite(invite.PlayerId);
}

bool Squad::SetEnqueuedBattleNumber(int battleNumber) {
    if (battleNumber <= _readyBattleNumber) {
        return false;
    }
    // Must come before the loop, as BattlesCount derives from it. If battle 0 is enqueued first,
    // the members are reset to "not ready" for battle 1, and a repeated 0 is turned away above, so
    // it can't wipe newer flags.
    _readyBattleNumber = battleNumber;
    for (auto& [id, member] : _members) {
        member.SetIsReadyToBattle(BattlesCount(), false);
    }
    return true;
}

bool Squad::SetMemberReadyToBattle(const Engine::PlayerId& memberId, int battleNumber, bool isMemberReadyToBattle) {
    SquadMember* member = _members.Find(memberId);
    // With battle 2 enqueued last, a flag for 2 is refused and one for 3 is taken. An unknown
    // member gives false.
    return member && battleNumber > _readyBattleNumber &&
           member->SetIsReadyToBattle(battleNumber, isMemberReadyToBattle);
}

} // namespace Qel::Lumo::Shared
