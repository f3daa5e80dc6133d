#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <string_view>
#include <vector>

#include "meta_engine/gateway_client/protocol/lobby.h"
#include "shared/foundation/log.h"
#include "shared/foundation/main_thread_actions_queue.h"
#include "shared/foundation/meta_providers.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Meta::Engine {
class GatewayClient;
class IAuthorizedConnection;
} // namespace Qel::Meta::Engine

namespace Qel::Lumo::Shared {

struct SquadTimeouts {
    TimeSpan IncomeInvite;
    TimeSpan OutcomeInvite;
    /// From the end of one comparison with the server to the start of the next.
    TimeSpan CheckSquadPeriod;
    /// A start of matchmaking that is this old when it arrives is not followed.
    TimeSpan GoToMatchMakingQueue;
};

/// Squads over the meta server's lobbies. A push that directly follows the squad's version is applied; after a gap,
/// and now and then anyway, the whole lobby is fetched. Pushes take their turns among the player's commands.
/// The main thread needs a `TaskContext`, so that commands resume on it, and the manager must outlive their tasks.
class SquadManager final : public ISquadManager {
public:
    static constexpr int MaxSquadMembersCount = 5;

    SquadManager(Engine::GatewayClient& client, Engine::IAuthorizedConnection& authorizedConnection,
                 ITimeProvider& mainThreadUpdate, IMainThreadActionsQueue& mainThreadActionsQueue,
                 Engine::IWaitTimeResolverFactory& waitTimeResolverFactory,
                 const ICurrentPlayerIdProvider& currentPlayerIdProvider, const SquadTimeouts& timeouts);
    ~SquadManager() override { Dispose(); }

    std::vector<SquadInviteIncome> GetIncomeInvites() const override;
    bool RejectIncomeInvite(const Engine::LobbyId& squadId) override;
    SquadView TryGetCurrentSquad() const override { return _currentSquad; }

    Task<SquadView> CreateSquad() override;
    Task<SquadView> AcceptInvite(const SquadInviteIncome& invite) override;
    Task<SquadView> InvitePlayer(const Engine::PlayerId& playerId) override;
    Task<SquadView> KickPlayer(const Engine::PlayerId& playerId) override;
    Task<SquadView> SetIsReadyToBattle(bool newStatus) override;
    Task<> LeaveSquad() override;
    Task<> StartMatchMaking() override;
    void CancelMatchMaking() override;

    /// Commands that have not begun fail.
    void Dispose() override;

private:
    using SquadPtr = std::shared_ptr<Squad>;

    struct AsyncCommand {
        TaskSource<> turn;
        std::function<bool()> isFinished;
    };

    static const Logger Log;

    // The queue, the player's commands and the invites: squad_manager.cpp.

    /// Queues `body`, which returns a task. Throws at the call on a client that never logged in.
    template <class TBody>
    auto Do(TBody body) {
        EnsureThatPlayerAuthorized();
        const TaskSource<> turn;
        const auto outcome = RunInTurn(turn.GetTask(), std::move(body));
        _asyncCommands.push({turn, [outcome] { return outcome.IsCompleted(); }});
        return outcome;
    }

    template <class TBody>
    std::invoke_result_t<TBody> RunInTurn(Task<> turn, TBody body) {
        co_await turn;
        co_await Reconnect();
        co_return co_await body();
    }

    /// Raises the event in the next tick, outside the command that caused it.
    template <class TSignal, class... TArgs>
    void RaiseLater(TSignal& signal, TArgs... arguments) {
        Post([&signal, arguments...] { signal.Raise(arguments...); });
    }

    /// From any thread. The action is dropped if the manager has been disposed by then.
    void Post(std::function<void()> action);
    /// For a request whose outcome changes nothing here, even if it can't be sent.
    static Task<> SendUnobserved(std::function<Task<>()> send);
    Task<> Reconnect();
    Engine::PlayerId EnsureThatPlayerAuthorized() const;
    SquadPtr RequireSquad(const char* refusal) const;

    void OnMainThreadUpdate(float deltaTime);
    void ProcessAsyncCommandsQueue();
    void ServiceIncomeExpiredInvites();
    void ServiceOutcomeExpiredInvites();

    Task<SquadView> RunCreateSquad();
    Task<SquadView> RunAcceptInvite(SquadInviteIncome invite);
    Task<SquadView> RunInvitePlayer(Engine::PlayerId playerId);
    Task<SquadView> RunKickPlayer(Engine::PlayerId playerId);
    Task<> LeaveCurrentSquad();
    Task<SquadView> CreateSquadFromSnapshot(Engine::LobbySnapshot lobby);
    Task<std::vector<SquadMember>> LookUpMembers(std::vector<Engine::PlayerId> ids);

    // Pushes and snapshots: squad_synchronization.cpp.

    void SubscribeToPushes();
    template <class TSignal, class THandler>
    void Listen(TSignal& signal, THandler handler);
    template <class TPush>
    Task<> NotificationHandler(TPush push, std::string_view pushName);
    Task<> Apply(SquadPtr squad, Engine::LobbyMemberJoinedNotification push);
    Task<> Apply(SquadPtr squad, Engine::LobbyMemberLeaveNotification push);
    Task<> Apply(SquadPtr squad, Engine::LobbyMemberDataChangedNotification push);
    Task<> Apply(SquadPtr squad, Engine::LobbyOwnerChangedNotification push);
    Task<> Apply(SquadPtr squad, Engine::LobbyDataChangedNotification push);
    Task<> OnSquadInviteReceived(Engine::LobbyInvitePlayerNotification push);
    void OnInviteRejected(const Engine::LobbyInviteRejectedNotification& push);

    void ScheduleSquadConsistencyCheck();
    Task<> CheckSquadConsistency();
    Task<> UpdateSquadWithSnapshot();
    /// False for a refusal that does not mean the end of the squad.
    bool TryDropSquad(const SquadPtr& squad, Engine::ErrorCode refusal);
    Task<> UpdateSquadMembers(SquadPtr squad, Engine::LobbySnapshot lobby);
    Task<> AddSquadMembers(SquadPtr squad, std::vector<Engine::PlayerId> ids);
    void RemoveSquadMembers(const SquadPtr& squad, const std::vector<Engine::PlayerId>& ids);
    void UpdateSquadOwner(const SquadPtr& squad, const Engine::PlayerId& newOwnerId);

    // Getting ready and starting: squad_handshake.cpp.

    Task<SquadView> RunSetIsReadyToBattle(bool newStatus);
    Task<> RunStartMatchMaking();
    /// Whether the lobby's data names a battle that the squad did not know of.
    static bool AdoptBattleNumber(Squad& squad, const Engine::BundleSnapshot& lobbyData);
    void SetMemberReadyToBattleStatus(const SquadPtr& squad, const Engine::PlayerId& memberId,
                                      const Engine::BundleSnapshot& memberData);
    Task<> UpdateSquadReadyToBattleState(SquadPtr squad, Engine::BundleSnapshot lobbyData);

    Engine::GatewayClient& _client;
    Engine::IAuthorizedConnection& _authorizedConnection;
    IMainThreadActionsQueue& _mainThreadActionsQueue;
    Engine::IWaitTimeResolverFactory& _waitTimeResolverFactory;
    const ICurrentPlayerIdProvider& _currentPlayerIdProvider;
    const SquadTimeouts _timeouts;

    SquadPtr _currentSquad;
    OrderedMap<Engine::LobbyId, SquadInviteIncome> _invites;
    int _lastIncomeInviteId = 0;

    std::queue<AsyncCommand> _asyncCommands;
    Maybe<AsyncCommand> _currentAsyncCommand;
    Maybe<Task<>> _consistencyCheck;
    Stopwatch _timeSinceLastCheck;

    const std::shared_ptr<bool> _disposed = std::make_shared<bool>(false);
    std::vector<std::function<void()>> _pushUnsubscribers;
    TickSubscription _tick{{this, &SquadManager::OnMainThreadUpdate}};
};

} // namespace Qel::Lumo::Shared
