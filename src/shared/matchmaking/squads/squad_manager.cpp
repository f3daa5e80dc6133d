/*
 * Runs the client's side of squads from a main thread tick. Operations wait for their turn, talk
 * to the lobby server and then bring the local squad in line with what the server accepted.
 * Joining or creating a squad leaves the old one first and builds the new one from the server's
 * snapshot. The same tick removes invites that ran out and announces them. Dispose cuts off
 * pushes, tick and subscribers, and fails the operations that still wait.
 */
#include "shared/matchmaking/squads/squad_manager.h"

#include <algorithm>
#include <utility>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"

namespace Qel::Lumo::Shared {

const Logger SquadManager::Log("Qel.Lumo.Shared.MatchMaking.Squads.SquadManager");

namespace {

template <class TInvite>
void FireInviteExpired(const Logger& log, const Signal<const TInvite&>& signal, const TInvite& invite,
                       std::string_view direction) {
    // An exception from a subscriber is logged and goes no further, so the caller's loop still
    // reaches the other expired invites and the tick goes on.
    try {
        signal.Raise(invite);
    } catch (...) {
        log.Error(std::current_exception(), "Unexpected error on notify that {0} invite expired (squad_id={1}",
                  direction, invite.SquadId);
    }
}

void ClearAll(auto&... signals) {
    (signals.Clear(), ...);
}

} // namespace

SquadManager::SquadManager(Engine::GatewayClient& client, Engine::IAuthorizedConnection& authorizedConnection,
                           ITimeProvider& mainThreadUpdate, IMainThreadActionsQueue& mainThreadActionsQueue,
                           Engine::IWaitTimeResolverFactory& waitTimeResolverFactory,
                           const ICurrentPlayerIdProvider& currentPlayerIdProvider, const SquadTimeouts& timeouts)
    : _client(client), _authorizedConnection(authorizedConnection), _mainThreadActionsQueue(mainThreadActionsQueue),
      _waitTimeResolverFactory(waitTimeResolverFactory), _currentPlayerIdProvider(currentPlayerIdProvider),
      _timeouts(timeouts) {
    // Dispose undoes this step and the next.
    SubscribeToPushes();
    _tick.SetProvider(&mainThreadUpdate);
}

std::vector<SquadInviteIncome> SquadManager::GetIncomeInvites() const {
    std::vector<SquadInviteIncome> invites;
    for (const auto& [squadId, invite] : _invites) {
        // An expired invite stays in the map until a tick removes it, so it has to be filtered
        // here too.
        if (!invite.IsExpired()) {
            invites.push_back(invite);
        }
    }
    std::ranges::sort(invites, {}, &SquadInviteIncome::Id);
    return invites;
}

bool SquadManager::RejectIncomeInvite(const Engine::LobbyId& squadId) {
    // A copy, since both ids are still needed once the entry is erased.
    const Maybe<SquadInviteIncome> invite = FindBy(_invites, squadId);
    if (invite) {
        _invites.erase(invite->SquadId);
        // Nobody waits for the answer. True means that an invite was here, not that the server has
        // processed the rejection.
        SendUnobserved([&] { return _client.Lobby.RejectInvite(invite->SquadId, invite->InvitingPlayerId); });
    }
    return invite.HasValue();
}

Task<SquadView> SquadManager::CreateSquad() {
    return Do([this] { return RunCreateSquad(); });
}

Task<SquadView> SquadManager::AcceptInvite(const SquadInviteIncome& invite) {
    // Captured by value: the turn may come long after the caller's reference has ended. The same
    // holds for the player ids below.
    return Do([this, invite] { return RunAcceptInvite(invite); });
}

Task<SquadView> SquadManager::InvitePlayer(const Engine::PlayerId& playerId) {
    return Do([this, playerId] { return RunInvitePlayer(playerId); });
}

Task<SquadView> SquadManager::KickPlayer(const Engine::PlayerId& playerId) {
    return Do([this, playerId] { return RunKickPlayer(playerId); });
}

Task<> SquadManager::LeaveSquad() {
    return Do([this] { return LeaveCurrentSquad(); });
}

void SquadManager::Dispose() {
    *_disposed = true;
    // The exchange empties the list first, so a repeated Dispose finds nothing to unsubscribe.
    for (const auto& unsubscribe : std::exchange(_pushUnsubscribers, {})) {
        unsubscribe();
    }
    _tick.SetProvider(nullptr);
    ClearAll(OnIncomeInviteReceived, OnIncomeInviteExpired, OnOutcomeInviteExpired, OnOutcomeInviteRejected,
             OnMemberJoinedToSquad, OnMemberLeavedSquad, OnMemberReadyToBattleChanged, OnSquadOwnerChanged,
             OnGoToMatchMaking, OnCancelMatchMaking, OnSquadDisbanded);
    // Fails the commands that never got their turn, so their callers don't wait forever. A command
    // already in progress has left this queue and is not stopped here. The signals are cleared by
    // now, so code that resumes on the exception reaches no subscribers.
    for (; !_asyncCommands.empty(); _asyncCommands.pop()) {
        _asyncCommands.front().turn.TrySetException(
            std::make_exception_ptr(ObjectDisposedException("Squad manager already disposed.")));
    }
}

void SquadManager::Post(std::function<void()> action) {
    // The flag is checked when the action runs, not when it is queued, so an action posted before
    // Dispose but reached after it is dropped. The lambda holds the flag itself to avoid touching
    // the manager for that check.
    _mainThreadActionsQueue.Enqueue([disposed = _disposed, action = std::move(action)] {
        if (!*disposed) {
            action();
        }
    });
}

// Takes the function by value, so that the callable and its captures live in the coroutine until
// the sending is over.
Task<> SquadManager::SendUnobserved(std::function<Task<>()> send) {
    co_await send();
}

Task<> SquadManager::Reconnect() {
    return _authorizedConnection.Reconnect();
}

Engine::PlayerId SquadManager::EnsureThatPlayerAuthorized() const {
    const Maybe<Engine::PlayerId> playerId = _client.Player.AuthorizedPlayerId();
    if (!playerId) {
        throw Engine::MetaEngineException("Can't work with squad on unauthorized client.");
    }
    return *playerId;
}

// The returned pointer keeps the squad alive across a caller's awaits, even if the current squad
// is replaced meanwhile.
SquadManager::SquadPtr SquadManager::RequireSquad(const char* refusal) const {
    if (!_currentSquad) {
        throw Engine::MetaEngineException(refusal);
    }
    return _currentSquad;
}

void SquadManager::OnMainThreadUpdate(float) {
    ScheduleSquadConsistencyCheck();
    ProcessAsyncCommandsQueue();
    ServiceIncomeExpiredInvites();
    ServiceOutcomeExpiredInvites();
}

void SquadManager::ProcessAsyncCommandsQueue() {
    // Starts at most one command per call. With A and B queued, A gets its turn first, and B waits
    // for a tick that finds A finished.
    if (_asyncCommands.empty() || (_currentAsyncCommand && !_currentAsyncCommand->isFinished())) {
        return;
    }
    // Recorded before its turn is granted, so the next call sees it as the one in progress.
    _currentAsyncCommand = _asyncCommands.front();
    _asyncCommands.pop();
    _currentAsyncCommand->turn.TrySetResult();
}

void SquadManager::ServiceIncomeExpiredInvites() {
    // Collected first, because erasing or a subscriber's reaction could change the map during the
    // walk.
    std::vector<SquadInviteIncome> expired;
    for (const auto& [squadId, invite] : _invites) {
        if (invite.IsExpired()) {
            expired.push_back(invite);
        }
    }
    for (const SquadInviteIncome& invite : expired) {
        // Removed before the event, so a subscriber that asks for the invites no longer finds this
        // one.
        _invites.erase(invite.SquadId);
        FireInviteExpired(Log, OnIncomeInviteExpired, invite, "income");
    }
}

void SquadManager::ServiceOutcomeExpiredInvites() {
    // Held for the whole loop, as a subscriber may replace or leave the current squad while events
    // are raised.
    const SquadPtr squad = _currentSquad;
    if (!squad) {
        return;
    }
    for (const SquadInviteOutcome& invite : squad->GetSquadOutcomeInvites()) {
        if (invite.IsExpired()) {
            squad->RemoveInvite(invite);
            FireInviteExpired(Log, OnOutcomeInviteExpired, invite, "outcome");
        }
    }
}

Task<SquadView> SquadManager::RunCreateSquad() {
    // A failed leave is logged and doesn't stop the creation. If the creation then fails, the
    // player is left without a squad.
    co_await LeaveCurrentSquad();
    const auto lobby = co_await _client.Lobby.Create({}, {}, MaxSquadMembersCount);
    co_return co_await CreateSquadFromSnapshot(lobby.Value);
}

Task<SquadView> SquadManager::RunAcceptInvite(SquadInviteIncome invite) {
    // Taken out before the first await, so a tick can't announce its expiry while the join is
    // under way.
    _invites.erase(invite.SquadId);
    // Declared outside the try, because building the squad below must not bring the invite back:
    // by then the join has succeeded.
    Engine::LobbySnapshot lobby;
    try {
        co_await LeaveCurrentSquad();
        lobby = (co_await _client.Lobby.Join(invite.SquadId, {})).Value;
    } catch (...) {
        // An invite to a lobby that no longer exists is of no further use. After other errors it
        // returns to the map, so the player can try again.
        if (!Engine::ErrorCompanion::IsErrorOf(std::current_exception(), Engine::ErrorCode::LobbyNotFound)) {
            _invites.insert({invite.SquadId, invite});
        }
        throw;
    }
    co_return co_await CreateSquadFromSnapshot(lobby);
}

Task<SquadView> SquadManager::RunInvitePlayer(Engine::PlayerId playerId) {
    const SquadPtr squad = RequireSquad("Can't invite player to squad because because it not exist.");
    co_await _client.Lobby.InvitePlayer(squad->Id(), playerId);
    // Follows the server's consent: if the request throws, no invite is recorded. Kicking keeps
    // the same order.
    squad->RegisterInvite(playerId);
    co_return squad;
}

Task<SquadView> SquadManager::RunKickPlayer(Engine::PlayerId playerId) {
    const SquadPtr squad = RequireSquad("Can't kick player from squad because it not exist.");
    co_await _client.Lobby.Kick(squad->Id(), playerId);
    squad->RemoveMember(playerId);
    co_return squad;
}

Task<> SquadManager::LeaveCurrentSquad() {
    // The field is emptied before the request goes out, so the squad counts as left from here on,
    // whether or not the server call succeeds.
    if (const SquadPtr squad = std::exchange(_currentSquad, nullptr)) {
        try {
            co_await _client.Lobby.Leave(squad->Id());
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error on leave squad");
        }
    }
}

Task<SquadView> SquadManager::CreateSquadFromSnapshot(Engine::LobbySnapshot lobby) {
    std::vector<Engine::PlayerId> ids;
    std::ranges::transform(lobby.Members, std::back_inserter(ids), &Engine::LobbySnapshot::Member::Id);
    // The current squad is set after the names have arrived. If the lookup throws, the field keeps
    // its former value.
    const std::vector<SquadMember> members = co_await LookUpMembers(ids);

    _currentSquad = std::make_shared<Squad>(lobby.Id, lobby.Version, lobby.OwnerId, members, lobby.MembersLimit,
                                            _timeouts.OutcomeInvite, _waitTimeResolverFactory);
    // The squad may have fought without us. Those battles are not ours to start, but our flag must name the next one.
    AdoptBattleNumber(*_currentSquad, lobby.Data);
    // The copy has just come from the server, so the time since the last check starts anew.
    _timeSinceLastCheck.Restart();
    co_return _currentSquad;
}

Task<std::vector<SquadMember>> SquadManager::LookUpMembers(std::vector<Engine::PlayerId> ids) {
    const auto players = co_await _client.OtherPlayers.GetPlayers(ids);
    std::vector<SquadMember> members;
    // Walks the ids and not the answer, so the members keep the lobby's order and a player missing
    // from the answer still gets an entry. An id of 42 is then shown as "#42".
    for (const Engine::PlayerId& id : ids) {
        const auto* player = players.Find(id);
        members.emplace_back(id, player ? player->Profile.PlayerName : "#" + id.Value());
    }
    co_return members;
}

} // namespace Qel::Lumo::Shared
