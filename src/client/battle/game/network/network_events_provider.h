#pragma once

#include "base/clock.h"
#include "client/core/events/subscribe_aggregator.h"
#include "shared/namespaces.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/system_events.h"

namespace Qel::Lumo::Shared {
class IFinishGameService;
}

namespace Qel::Lumo::Client {

class IGuiManager;

/// Drives the battle's connection: connects while it is down, asks to join whenever it comes up, and turns what happens
/// into system events. A join that can never succeed ends in a dialog, whose button leaves the battle.
class RukNetworkEventsProvider final : public ISystemEventsService {
public:
    /// `joinRequest` lacks only its own checksum.
    RukNetworkEventsProvider(JoinRequest joinRequest, IClientToServerConnection& connection, IGuiManager& guiManager,
                             IFinishGameService& finishGameService)
        : _joinRequest(std::move(joinRequest)), _connection(connection), _guiManager(guiManager),
          _finishGameService(finishGameService) {}

    /// Services the connection. Of several server states, only the newest is passed on.
    std::vector<RukSystemEvent> GetEvents() override;

private:
    void FollowConnectionState(std::vector<RukSystemEvent>& events);
    void HandleJoinResponse(const MessagePtr& message, std::vector<RukSystemEvent>& events);
    void HandleRefusal(const std::string& error);
    void StopWithDialog(std::string_view titleKey, std::string_view messageKey, std::string_view buttonKey);
    Maybe<std::string> GameIdForLog() const;

    JoinRequest _joinRequest;
    IClientToServerConnection& _connection;
    IGuiManager& _guiManager;
    IFinishGameService& _finishGameService;
    Stopwatch _connectionTime = Stopwatch::StartNew();
    ConnectionState _lastConnectionState = ConnectionState::Disconnected;
    bool _stop = false;
    Subscription _onDialogClosed;
};

/// Gives a new game the events that came with its join, and then those of the connection.
class NetworkGameSystemEventsService final : public ISystemEventsService {
public:
    NetworkGameSystemEventsService(ISystemEventsService& networkEvents, std::vector<RukSystemEvent> deferredEvents)
        : _networkEvents(networkEvents), _deferredEvents(std::move(deferredEvents)) {}

    std::vector<RukSystemEvent> GetEvents() override;

private:
    ISystemEventsService& _networkEvents;
    std::vector<RukSystemEvent> _deferredEvents;
};

} // namespace Qel::Lumo::Client
