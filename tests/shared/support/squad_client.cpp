/*
 * Runs asynchronous squad code from a test's own thread. `ManualFrames` raises the frame signal
 * and runs pending tasks, and its waiting methods repeat this until a condition holds.
 * `SquadClient` logs a player in that way, then turns the squad manager's events into text that a
 * test can compare as one string.
 */
#include "shared/support/squad_client.h"

namespace Qel::Testing {

using namespace Lumo;
using namespace Lumo::Shared;

void ManualFrames::Tick(int count) {
    for (int frame = 0; frame < count; ++frame) {
        // Subscribers run before pending tasks, so work that a handler queues there can run in the
        // same tick. The signal carries 0, like `DeltaTime`.
        _tick.Raise(0);
        _tasks.RunPending();
    }
}

void ManualFrames::TickUntil(const std::function<bool()>& isDone) {
    // Real time, not a manual clock, since the awaited work may be done by other threads; the
    // yield lets them run. A condition that holds at once costs no tick.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (; !isDone(); std::this_thread::yield()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("What the test waits for did not happen");
        }
        Tick();
    }
}

SquadClient::SquadClient(ManualFrames& frames, std::shared_ptr<Engine::IGatewayTransport> transport,
                         const std::string& name)
    : client(std::move(transport)), actions(frames),
      squads(client, *this, frames, actions, Engine::DefaultWaitTimeResolverFactory::Instance(), *this, Timeouts) {
    // Login and renaming each finish before the next step. The events are hooked up last, so the
    // notes start with a logged-in player.
    frames.Finish(player.Auth({Engine::InternalAuthFactor(name)}));
    frames.Finish(player.ExecuteCommand(Engine::ChangePlayerNameCommand{{}, name}));
    NoteEvents();
}

std::string SquadClient::Roster() const {
    std::vector<std::string> names;
    if (const SquadView squad = squads.TryGetCurrentSquad()) {
        for (const SquadMember& member : squad->GetSquadMembers()) {
            // The marks add up: an owner who is ready reads "Ann(owner)(ready)".
            names.push_back(member.PlayerName() + (member.PlayerId() == squad->OwnerId() ? "(owner)" : "") +
                            (member.IsReadyToBattle() ? "(ready)" : ""));
        }
    }
    return Join(" ", names);
}

Task<> SquadClient::Reconnect() {
    // A test clears the flag to play a lost network; the attempt then fails before the player
    // manager is asked.
    if (!canReconnect) {
        throw SocketException("No network");
    }
    co_await player.Reconnect();
}

void SquadClient::NoteEvents() {
    // Builds a handler that ignores its arguments, so one helper fits events of different
    // signatures. It keeps the bare pointer, which is fine for string literals.
    const auto note = [this](const char* event) {
        return [this, event](const auto&...) { events += Format("{0}; ", event); };
    };
    squads.OnIncomeInviteReceived.Add(
        [this](const auto& invite) { events += Format("invited by {0}; ", invite.InvitingPlayerName); });
    squads.OnIncomeInviteExpired.Add(note("income expired"));
    squads.OnOutcomeInviteExpired.Add(note("outcome expired"));
    squads.OnOutcomeInviteRejected.Add(note("rejected"));
    squads.OnMemberJoinedToSquad.Add(note("joined"));
    // One event covers both cases: the client's own id means that it was removed, any other id
    // that someone else went.
    squads.OnMemberLeavedSquad.Add(
        [this](const auto& id, const auto&) { events += id == CurrentPlayerId() ? "kicked; " : "left; "; });
    squads.OnMemberReadyToBattleChanged.Add(
        [this](const auto&, const auto&, bool isReady) { events += isReady ? "ready; " : "not ready; "; });
    squads.OnSquadOwnerChanged.Add(note("owner changed"));
    squads.OnGoToMatchMaking.Add([this](const SquadData& data) {
        // Swaps the changing squad id for a fixed word, so that two members give "go squad with 2;
        // ". It needs a current squad when the event arrives.
        events +=
            Format("go {0} with {1}; ", Text::Replace(data.SquadId, squads.TryGetCurrentSquad()->Id().Value(), "squad"),
                   data.SquadMembersCount);
    });
    squads.OnCancelMatchMaking.Add(note("cancel"));
    squads.OnSquadDisbanded.Add(note("disbanded"));
}

} // namespace Qel::Testing
