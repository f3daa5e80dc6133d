#pragma once

#include <string_view>
#include <vector>

#include "base/signal.h"
#include "base/task.h"
#include "shared/matchmaking/player_match_making_data.h"
#include "shared/matchmaking/squads/squad.h"

namespace Qel::Lumo::Shared {

namespace SquadsFeature {
inline constexpr std::string_view Name = "squads";
}

/// The client's squad and its invites. The operations that return a task run one at a time, in the order of the calls.
/// The local player's own changes raise no event, but for the start of matchmaking. Main thread only.
class ISquadManager {
public:
    virtual ~ISquadManager() = default;

    /// Those that have not expired, oldest first.
    virtual std::vector<SquadInviteIncome> GetIncomeInvites() const = 0;
    /// False when that squad has no invite here.
    virtual bool RejectIncomeInvite(const Engine::LobbyId& squadId) = 0;
    /// Null outside a squad.
    virtual SquadView TryGetCurrentSquad() const = 0;

    /// These two leave the current squad first.
    virtual Task<SquadView> CreateSquad() = 0;
    virtual Task<SquadView> AcceptInvite(const SquadInviteIncome& invite) = 0;

    virtual Task<SquadView> InvitePlayer(const Engine::PlayerId& playerId) = 0;
    virtual Task<SquadView> KickPlayer(const Engine::PlayerId& playerId) = 0;
    virtual Task<SquadView> SetIsReadyToBattle(bool newStatus) = 0;
    virtual Task<> LeaveSquad() = 0;

    /// The server lets only the owner start and cancel. Nobody checks that the members are ready.
    virtual Task<> StartMatchMaking() = 0;
    virtual void CancelMatchMaking() = 0;

    virtual void Dispose() = 0;

    Signal<const SquadInviteIncome&> OnIncomeInviteReceived;
    Signal<const SquadInviteIncome&> OnIncomeInviteExpired;
    Signal<const SquadInviteOutcome&> OnOutcomeInviteExpired;
    Signal<const SquadInviteOutcome&> OnOutcomeInviteRejected;
    Signal<const Engine::PlayerId&, const SquadView&> OnMemberJoinedToSquad;
    /// Names the local player when it was kicked.
    Signal<const Engine::PlayerId&, const SquadView&> OnMemberLeavedSquad;
    Signal<const Engine::PlayerId&, const SquadView&, bool> OnMemberReadyToBattleChanged;
    Signal<const Engine::PlayerId&, const SquadView&> OnSquadOwnerChanged;
    /// Every member gets the same data, for its matchmaking ticket.
    Signal<const SquadData&> OnGoToMatchMaking;
    Signal<> OnCancelMatchMaking;
    Signal<const Engine::LobbyId&> OnSquadDisbanded;
};

/// For environments without squads: it can be subscribed to, and refuses everything else.
class SquadManagerDisabled final : public ISquadManager {
public:
    std::vector<SquadInviteIncome> GetIncomeInvites() const override { Refuse(); }
    bool RejectIncomeInvite(const Engine::LobbyId&) override { Refuse(); }
    SquadView TryGetCurrentSquad() const override { Refuse(); }
    Task<SquadView> CreateSquad() override { Refuse(); }
    Task<SquadView> AcceptInvite(const SquadInviteIncome&) override { Refuse(); }
    Task<SquadView> InvitePlayer(const Engine::PlayerId&) override { Refuse(); }
    Task<SquadView> KickPlayer(const Engine::PlayerId&) override { Refuse(); }
    Task<SquadView> SetIsReadyToBattle(bool) override { Refuse(); }
    Task<> LeaveSquad() override { Refuse(); }
    Task<> StartMatchMaking() override { Refuse(); }
    void CancelMatchMaking() override { Refuse(); }
    void Dispose() override {}

private:
    [[noreturn]] static void Refuse() { throw NotImplementedException("Squad manager disabled."); }
};

} // namespace Qel::Lumo::Shared
