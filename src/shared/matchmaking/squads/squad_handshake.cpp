/*
 * Carries the squad's way into matchmaking over the lobby's shared data. Members publish ready
 * flags as member data, and a start is published as lobby data with a battle number, a server time
 * and a status. The starting client raises its own event once the server has taken the write,
 * while other clients raise theirs from UpdateSquadReadyToBattleState. The battle number ties it
 * together: a start counts once, when its number is higher than the last one this client adopted.
 */
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "shared/matchmaking/squads/squad_manager.h"
#include "shared/matchmaking/squads/squad_member_data_key.h"

namespace Qel::Lumo::Shared {

using namespace SquadMemberDataKey;

namespace {

// The battle number makes the id differ from trip to trip: lobby "abc" gives "abc_0" for the first
// battle and "abc_1" for the second.
SquadData SquadDataFor(const Squad& squad, int battleNumber) {
    return {Format("{0}_{1}", squad.Id(), battleNumber), squad.MembersCount()};
}

} // namespace

Task<SquadView> SquadManager::SetIsReadyToBattle(bool newStatus) {
    return Do([this, newStatus] { return RunSetIsReadyToBattle(newStatus); });
}

Task<> SquadManager::StartMatchMaking() {
    return Do([this] { return RunStartMatchMaking(); });
}

// Not queued like the operations around it, so it takes effect while one of them is still in
// progress.
void SquadManager::CancelMatchMaking() {
    if (!_currentSquad) {
        Log.Debug("There is no active squad to cancel matchmaking");
        return;
    }
    // Cleared at once, so a later update with the cancelled status raises no OnCancelMatchMaking
    // on this client. The battle number is not given back, and the next start uses a higher one.
    _currentSquad->SetIsReadyToBattle(false);
    SendUnobserved(
        [this] { return _client.Lobby.SetLobbyData(_currentSquad->Id(), {{SquadReadyToBattleStatus, false}}); });
    Log.Debug("Squad has left matchmaking");
}

Task<SquadView> SquadManager::RunSetIsReadyToBattle(bool newStatus) {
    const SquadPtr squad = RequireSquad("Can't set squad member is ready to battle state because squad it not exist.");
    // The number says which battle the flag is for. BattlesCount is the lowest number that
    // SetMemberReadyToBattle still accepts.
    const Engine::BundleTable flag{{MemberReadyToBattleStatus, newStatus},
                                   {MemberReadyToBattleNumber, squad->BattlesCount()}};
    // The server comes first: if this throws, the local flag keeps its old value.
    co_await _client.Lobby.SetLobbyMemberData(squad->Id(), flag);
    squad->SetMemberReadyToBattle(EnsureThatPlayerAuthorized(), squad->BattlesCount(), newStatus);
    co_return squad;
}

Task<> SquadManager::RunStartMatchMaking() {
    const SquadPtr squad = RequireSquad("Can't push squad to matchmaking queue because squad it not exist.");
    // Receivers compare this time with the server's clock again, so the devices' own clocks play
    // no part in the age of a start.
    const DateTime serverTime = co_await _client.Player.GetSystemDateTime();
    const int battleNumber = squad->BattlesCount();
    // One write holds all three values, so a receiver that sees the new number also finds the time
    // it needs to judge the start.
    const Engine::BundleTable start{{SquadReadyToBattleNumber, battleNumber},
                                    {SquadReadyToBattleTime, serverTime},
                                    {SquadReadyToBattleStatus, true}};
    co_await _client.Lobby.SetLobbyData(squad->Id(), start);

    // Reached after a successful write. If the write throws, the number stays unused and the next
    // attempt takes it again.
    squad->SetEnqueuedBattleNumber(battleNumber);
    Log.Debug("Squad pushed to matchmaking");
    RaiseLater(OnGoToMatchMaking, SquadDataFor(*squad, battleNumber));
}

// Data without a number leaves the squad as it is and gives false, as does a number that was
// adopted before.
bool SquadManager::AdoptBattleNumber(Squad& squad, const Engine::BundleSnapshot& lobbyData) {
    const Engine::BundleValue* battleNumber = lobbyData.TryGet(SquadReadyToBattleNumber);
    return battleNumber && squad.SetEnqueuedBattleNumber(battleNumber->AsInt());
}

void SquadManager::SetMemberReadyToBattleStatus(const SquadPtr& squad, const Engine::PlayerId& memberId,
                                                const Engine::BundleSnapshot& memberData) {
    const Engine::BundleValue* isReady = memberData.TryGet(MemberReadyToBattleStatus);
    const Engine::BundleValue* battleNumber = memberData.TryGet(MemberReadyToBattleNumber);
    // Neither key means that the member has published no flag yet, which is normal. One without
    // the other can't be interpreted, so that case throws below.
    if (!isReady && !battleNumber) {
        return;
    }
    if (!isReady || !battleNumber) {
        throw Engine::MetaEngineException("Member data should contains required keys but some not found");
    }
    if (squad->SetMemberReadyToBattle(memberId, battleNumber->AsInt(), isReady->AsBool())) {
        Log.Debug("Player ready to battle status changed (squad_id={0},member_id={1},is_ready={2},battle_number={3})",
                  squad->Id(), memberId, isReady->AsBool(), battleNumber->AsInt());
        RaiseLater(OnMemberReadyToBattleChanged, memberId, squad, isReady->AsBool());
    }
}

// Both parameters are taken by value, because the coroutine may be suspended after the caller's
// own objects are gone.
Task<> SquadManager::UpdateSquadReadyToBattleState(SquadPtr squad, Engine::BundleSnapshot lobbyData) {
    // A missing status counts as started.
    const bool isStarted = lobbyData.Find(SquadReadyToBattleStatus).Map(&Engine::BundleValue::AsBool).GetOrElse(true);
    const int battleNumber = lobbyData.GetAsInt(SquadReadyToBattleNumber, 0);

    // The number is adopted before the status is looked at, so a start that was already cancelled
    // still uses up its number and resets the ready flags.
    if (AdoptBattleNumber(*squad, lobbyData) && isStarted) {
        const DateTime serverTime = co_await _client.Player.GetSystemDateTime();
        const TimeSpan age = serverTime - lobbyData.Get(SquadReadyToBattleTime).AsDateTime();
        // An outdated start raises no event, but its number stays adopted, so the same data can't
        // trigger it later. With a limit of 30 s, an age of 30 s is dropped and 29 s goes on.
        if (age >= _timeouts.GoToMatchMakingQueue) {
            Log.Warn("Outdated squad start matchmaking event received "
                     "(squad_id={0},battle_number={1},squad_time_since_ready={2:F2}s)",
                     squad->Id(), battleNumber, age.TotalSeconds());
            co_return;
        }
        Log.Debug("Squad start matchmaking event received: battle_number={0}, squad_time_since_ready={1:F2}s",
                  battleNumber, age.TotalSeconds());
        squad->SetIsReadyToBattle(true);
        // A cancel is passed on if an earlier start had sent this client into matchmaking;
        // otherwise there is nothing to take back.
        RaiseLater(OnGoToMatchMaking, SquadDataFor(*squad, battleNumber));
    } else if (squad->IsReadyToBattle() && !isStarted) {
        Log.Debug("Squad cancel matchmaking event received: battle_number={0}", battleNumber);
        squad->SetIsReadyToBattle(false);
        RaiseLater(OnCancelMatchMaking);
    }
}

} // namespace Qel::Lumo::Shared
