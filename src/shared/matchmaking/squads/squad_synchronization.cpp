/*
 * Keeps the current squad equal to its lobby on the server. Pushes cross to the main thread in
 * `Listen`. Those that change the lobby then wait in the command queue for `NotificationHandler`,
 * while the two invite pushes are handled outside it. A push that fits is applied alone, and
 * otherwise `UpdateSquadWithSnapshot` compares the whole lobby, as the periodic check also does.
 * Both ways end in the same helpers, which change the squad first and raise their events a tick
 * later. The squad's version moves only after its changes are in.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "shared/matchmaking/squads/squad_manager.h"

namespace Qel::Lumo::Shared {
namespace {

/// The end of a log line about a push.
template <class TPush>
std::string MemberDetails(const TPush& push) {
    // Chosen at compile time by the field that the push has. For member 7 the log line gets
    // ",member_id=7", and a push with neither field adds nothing.
    if constexpr (requires { push.MemberId; }) {
        return Format(",member_id={0}", push.MemberId);
    } else if constexpr (requires { push.OwnerId; }) {
        return Format(",member_id={0}", push.OwnerId);
    } else {
        return {};
    }
}

} // namespace

/// Takes a push from the gateway's thread to the main one.
template <class TSignal, class THandler>
void SquadManager::Listen(TSignal& signal, THandler handler) {
    const typename TSignal::Handler forward = [this, handler](const auto& push) {
        // The push is copied, because the reference is good only during the raise and the handler
        // runs later on another thread.
        Post([handler, push] { handler(push); });
    };
    signal.Add(forward);
    // Removal gets the same `forward` that was added. The signal is held by reference, so it must
    // still exist when the unsubscriber runs.
    _pushUnsubscribers.push_back([&signal, forward] { signal.Remove(forward); });
}

// With the squad at version 7, push 8 is applied, push 10 fetches the lobby, and push 7 or an
// older one is ignored, as its change is already in.
template <class TPush>
Task<> SquadManager::NotificationHandler(TPush push, std::string_view pushName) {
    // This copy keeps the squad alive and the same through the waits below, even if
    // `_currentSquad` is cleared meanwhile.
    const SquadPtr squad = _currentSquad;
    if (!squad || squad->Id() != push.LobbyId) {
        Log.Debug("{0} notification received but squad not exist (squad_id={1}{2})", pushName, push.LobbyId,
                  MemberDetails(push));
    } else if (push.LobbyVersion == squad->Version().Next()) {
        co_await Apply(squad, push);
        // Set last: if `Apply` throws, the version stays behind, so the next push looks like a gap
        // and the snapshot repairs the squad.
        squad->SetVersion(push.LobbyVersion);
    } else if (push.LobbyVersion > squad->Version()) {
        // Gaps are ordinary: our own changes are never pushed back to us.
        Log.Debug("Squad inconsistency detected force update with snapshot "
                  "(squad_id={0},squad_version={1},notification_version={2})",
                  squad->Id(), squad->Version(), push.LobbyVersion);
        co_await UpdateSquadWithSnapshot();
    }
}

void SquadManager::SubscribeToPushes() {
    // Makes a handler that queues the push by value. The names are string literals, so their views
    // stay valid however long the turn takes.
    const auto inTurn = [this](std::string_view pushName) {
        return [this, pushName](const auto& push) {
            Do([this, push, pushName] { return NotificationHandler(push, pushName); });
        };
    };
    Engine::LobbyApi& lobby = _client.Lobby;
    // These two touch only invites, not the squad's members or version, so they need no turn in
    // the queue.
    Listen(lobby.OnLobbyInviteReceived, [this](const auto& push) { OnSquadInviteReceived(push); });
    Listen(lobby.OnLobbyInviteRejected, [this](const auto& push) { OnInviteRejected(push); });
    Listen(lobby.OnMemberJoined, inTurn("LobbyMemberJoinedNotification"));
    Listen(lobby.OnMemberLeave, inTurn("LobbyMemberLeaveNotification"));
    Listen(lobby.OnMemberDataChanged, inTurn("LobbyMemberDataChangedNotification"));
    Listen(lobby.OnLobbyOwnerChanged, inTurn("LobbyOwnerChangedNotification"));
    Listen(lobby.OnLobbyDataChanged, inTurn("LobbyDataChangedNotification"));
}

Task<> SquadManager::Apply(SquadPtr squad, Engine::LobbyMemberJoinedNotification push) {
    if (squad->HasMember(push.MemberId)) {
        Log.Debug("Join member notification received but member already in squad (squad_id={0}{1})", squad->Id(),
                  MemberDetails(push));
    } else {
        // The squad needs the player's name too, so this one waits for a lookup.
        co_await AddSquadMembers(squad, std::vector(1, push.MemberId));
    }
}

Task<> SquadManager::Apply(SquadPtr squad, Engine::LobbyMemberLeaveNotification push) {
    if (squad->HasMember(push.MemberId)) {
        // If the member is the current player, this lets go of the whole squad.
        RemoveSquadMembers(squad, {push.MemberId});
    } else {
        Log.Debug("Leave member notification received but member already not in squad (squad_id={0}{1})", squad->Id(),
                  MemberDetails(push));
    }
    // Nothing here waits; the `co_return` is what makes the function a coroutine and gives the
    // caller its task.
    co_return;
}

Task<> SquadManager::Apply(SquadPtr squad, Engine::LobbyMemberDataChangedNotification push) {
    if (squad->HasMember(push.MemberId)) {
        SetMemberReadyToBattleStatus(squad, push.MemberId, push.MemberData);
    } else {
        Log.Debug("Member data changed notification received but member not in squad (squad_id={0}{1})", squad->Id(),
                  MemberDetails(push));
    }
    co_return;
}

Task<> SquadManager::Apply(SquadPtr squad, Engine::LobbyOwnerChangedNotification push) {
    if (squad->HasMember(push.OwnerId)) {
        UpdateSquadOwner(squad, push.OwnerId);
    } else {
        Log.Debug("Squad owner changed notification received but member not in squad (squad_id={0}{1})", squad->Id(),
                  MemberDetails(push));
    }
    co_return;
}

Task<> SquadManager::Apply(SquadPtr squad, Engine::LobbyDataChangedNotification push) {
    // Not a coroutine itself: it hands over the other method's task, so the data must move into
    // that method's own parameters before `push` goes away.
    return UpdateSquadReadyToBattleState(std::move(squad), std::move(push.LobbyData));
}

Task<> SquadManager::OnSquadInviteReceived(Engine::LobbyInvitePlayerNotification push) {
    Log.Debug("Invite to squad notification received (squad_id={0},member_id={1})", push.LobbyId, push.MemberId);
    const auto players = co_await _client.OtherPlayers.GetPlayers(std::vector(1, push.MemberId));
    const auto* inviter = players.Find(push.MemberId);
    // An invite whose sender can't be found is dropped, since it would have no name to show.
    if (!inviter) {
        co_return;
    }

    // The number is taken before the duplicate check, so numbers may skip: after invite 1 and a
    // duplicate, the next new one gets 3.
    const SquadInviteIncome invite{{++_lastIncomeInviteId}, push.LobbyId,  push.CreatedAt,
                                   _timeouts.IncomeInvite,  push.MemberId, inviter->Profile.PlayerName};
    // One invite per squad: the first stays, with its sender and creation time, so a repeat does
    // not prolong it. The check follows the lookup, because another invite may have been added
    // during that wait.
    if (const SquadInviteIncome* earlier = _invites.Find(invite.SquadId)) {
        Log.Debug("Duplicate invite received (lobby_id={0},prev_member_id={1},prev_created_at={2:yyyy-MM-dd "
                  "hh:mm:ss},new_member_id={3},new_created_at={4:yyyy-MM-dd hh:mm:ss})",
                  invite.SquadId, earlier->InvitingPlayerId, earlier->CreatedAt, invite.InvitingPlayerId,
                  invite.CreatedAt);
    } else {
        _invites.Add(invite.SquadId, invite);
        RaiseLater(OnIncomeInviteReceived, invite);
    }
}

void SquadManager::OnInviteRejected(const Engine::LobbyInviteRejectedNotification& push) {
    Log.Debug("Invite rejected notification received (squad_id={0},invited_player_id={1})", push.LobbyId,
              push.PlayerId);
    if (_currentSquad && _currentSquad->Id() == push.LobbyId) {
        // The event follows only if an invite to that player was still there to remove.
        if (const Maybe<SquadInviteOutcome> invite = _currentSquad->RemoveInvite(push.PlayerId)) {
            RaiseLater(OnOutcomeInviteRejected, *invite);
        }
    }
}

// Keeps at most one check queued or running. With a period of 30 s and a check that takes 4 s
// including its wait in the queue, checks are queued at least 34 s apart.
void SquadManager::ScheduleSquadConsistencyCheck() {
    // A check also ends when the reconnection before it fails; the next period then tries again.
    if (_consistencyCheck && _consistencyCheck->IsCompleted()) {
        _consistencyCheck = {};
        // Time counts from when the end is noticed here, not from when the check was queued.
        _timeSinceLastCheck.Restart();
    }
    if (!_consistencyCheck && _currentSquad && _timeSinceLastCheck.Elapsed() >= _timeouts.CheckSquadPeriod) {
        _consistencyCheck = Do([this] { return CheckSquadConsistency(); });
    }
}

Task<> SquadManager::CheckSquadConsistency() {
    Log.Debug("Start squad periodical actualization.");
    // The scheduler asks only whether the task has ended, so an error not logged here would go
    // unnoticed.
    try {
        co_await UpdateSquadWithSnapshot();
    } catch (...) {
        Log.Error(std::current_exception(), "Unexpected error on periodical squad actualization.");
    }
}

Task<> SquadManager::UpdateSquadWithSnapshot() {
    const SquadPtr squad = _currentSquad;
    if (!squad) {
        Log.Debug("Can't update null squad from snapshot.");
        co_return;
    }

    Maybe<Engine::Versioned<Engine::LobbySnapshot>> lobby;
    try {
        // Our version goes along, so that the answer can be empty when the lobby has not changed
        // since.
        lobby = co_await _client.Lobby.GetLobby(squad->Id(), squad->Version());
    } catch (const Engine::MetaEngineException& refusal) {
        // A refusal that ends the squad is dealt with here; another one goes on to whoever awaits
        // this.
        if (!TryDropSquad(squad, refusal.ErrorCode())) {
            throw;
        }
        co_return;
    }
    if (!lobby) {
        Log.Debug("Squad already in actual state (squad_id={0},squad_version={1})", squad->Id(), squad->Version());
        co_return;
    }

    // Members come first, so that an owner who has just joined is already in the squad. The
    // version comes last: a failure on the way leaves the old one, and the next fetch does the
    // work again.
    co_await UpdateSquadMembers(squad, lobby->Value);
    UpdateSquadOwner(squad, lobby->Value.OwnerId);
    co_await UpdateSquadReadyToBattleState(squad, lobby->Value.Data);
    squad->SetVersion(lobby->Version);
}

bool SquadManager::TryDropSquad(const SquadPtr& squad, Engine::ErrorCode refusal) {
    if (refusal == Engine::ErrorCode::LobbyAccessDenied) {
        Log.Warn("Player was kicked or left the squad (squad_id={0})", squad->Id());
        // Lost access is reported as the current player's own leaving, a vanished lobby as the end
        // of the squad. The event holds its own pointer to the squad, as the field is cleared
        // below before listeners run.
        RaiseLater(OnMemberLeavedSquad, EnsureThatPlayerAuthorized(), squad);
    } else if (refusal == Engine::ErrorCode::LobbyClosed || refusal == Engine::ErrorCode::LobbyNotFound) {
        Log.Warn("Squad doesn't exist or closed (squad_id={0}, error_code={1})", squad->Id(), refusal);
        RaiseLater(OnSquadDisbanded, squad->Id());
    } else {
        return false;
    }
    _currentSquad = nullptr;
    return true;
}

// Starts with every present member in `left` and strikes out those the lobby still has. With A, B,
// C here and B, C, D in the lobby, `left` ends as A and `joined` as D.
Task<> SquadManager::UpdateSquadMembers(SquadPtr squad, Engine::LobbySnapshot lobby) {
    std::vector<Engine::PlayerId> joined;
    std::vector<Engine::PlayerId> left;
    std::ranges::transform(squad->GetSquadMembers(), std::back_inserter(left), &SquadMember::PlayerId);
    for (const auto& member : lobby.Members) {
        // Nothing erased means that the squad did not know this member.
        if (std::erase(left, member.Id) == 0) {
            joined.push_back(member.Id);
        }
    }

    if (!joined.empty()) {
        co_await AddSquadMembers(squad, joined);
    }
    RemoveSquadMembers(squad, left);
    // Flags are set after the joins, so that newcomers get theirs from the same snapshot.
    for (const auto& member : lobby.Members) {
        SetMemberReadyToBattleStatus(squad, member.Id, member.Data);
    }
}

Task<> SquadManager::AddSquadMembers(SquadPtr squad, std::vector<Engine::PlayerId> ids) {
    const std::vector<SquadMember> members = co_await LookUpMembers(std::move(ids));
    for (const SquadMember& member : members) {
        // The event is raised only for a player whom `AddMember` reports as added.
        if (squad->AddMember(member.PlayerId(), member.PlayerName())) {
            Log.Debug("Player joined to squad (squad_id={0},member_id={1})", squad->Id(), member.PlayerId());
            RaiseLater(OnMemberJoinedToSquad, member.PlayerId(), squad);
        }
    }
}

// Callers must pass their own pointer, not `_currentSquad` itself: the reference is read again
// after that field is cleared.
void SquadManager::RemoveSquadMembers(const SquadPtr& squad, const std::vector<Engine::PlayerId>& ids) {
    for (const Engine::PlayerId& id : ids) {
        if (id == _currentPlayerIdProvider.CurrentPlayerId()) {
            Log.Debug("Kicked from squad");
            _currentSquad = nullptr;
            RaiseLater(OnMemberLeavedSquad, id, squad);
            // Once the player is out, the other ids no longer matter, so the rest of the list is
            // skipped.
            return;
        }
        if (squad->RemoveMember(id)) {
            Log.Debug("Member leaved from squad (squad_id={0},member_id={1})", squad->Id(), id);
            RaiseLater(OnMemberLeavedSquad, id, squad);
        }
    }
}

void SquadManager::UpdateSquadOwner(const SquadPtr& squad, const Engine::PlayerId& newOwnerId) {
    // Each newer snapshot names the owner again, so the event depends on `SetOwner` reporting a
    // change.
    if (squad->SetOwner(newOwnerId)) {
        Log.Debug("Squad owner changed (squad_id={0},owner_id={1})", squad->Id(), newOwnerId);
        RaiseLater(OnSquadOwnerChanged, newOwnerId, squad);
    }
}

} // namespace Qel::Lumo::Shared
