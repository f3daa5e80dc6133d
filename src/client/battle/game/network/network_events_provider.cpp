/*
 * Each call of `GetEvents` advances the battle's connection one step: it reacts to the
 * connection's state, then services it and turns what arrived into events. Coming up sends the
 * join request, and the response later arrives among the ordinary messages, where it yields the
 * connected event or closes the connection. Some refusals also set `_stop`, after which the
 * provider leaves the connection alone. The second service wraps such a source and puts saved
 * events before its first batch.
 */
#include "client/battle/game/network/network_events_provider.h"

#include "client/gui/dialogs/pop_up_dialog.h"
#include "shared/foundation/log.h"
#include "shared/netcode/shadow_server_state.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Services.Network.RukNetworkEventsProvider");

constexpr std::string_view JoinFailedReason = "Error occured on join to game";

bool IsServerState(const MessagePtr& message) {
    return message->As<ServerStateDelta>() != nullptr;
}

} // namespace

std::vector<RukSystemEvent> RukNetworkEventsProvider::GetEvents() {
    std::vector<RukSystemEvent> events;
    if (_stop) {
        return events;
    }
    // Goes before `Service`, so a join request sent here is already with the connection when it is
    // serviced, and a disconnect event precedes the messages of the same call.
    FollowConnectionState(events);

    const std::vector<MessagePtr> messages = _connection.Service();
    // Counts down to the last state: with three in the batch the loop sees 2, 1 and 0, and passes
    // only the third on, in its own place among the other messages.
    auto statesToCome = std::ranges::count_if(messages, IsServerState);
    for (const MessagePtr& message : messages) {
        if (message->As<JoinResponse>() != nullptr) {
            HandleJoinResponse(message, events);
        } else if (!IsServerState(message) || --statesToCome == 0) {
            events.emplace_back(RukNetworkEvent{message});
        }
    }
    return events;
}

void RukNetworkEventsProvider::FollowConnectionState(std::vector<RukSystemEvent>& events) {
    const ConnectionState state = _connection.State();
    // The remembered state starts as disconnected, so a first call that finds the connection down
    // connects without reporting a loss.
    const bool hasChanged = std::exchange(_lastConnectionState, state) != state;
    if (state == ConnectionState::Disconnected) {
        if (hasChanged) {
            events.emplace_back(RukClientDisconnected{});
        }
        // Restarts on every call that finds the connection down, so the time reported on joining
        // runs from the last of those calls to the accepted response.
        _connectionTime.Restart();
        _connection.EstablishConnection();
    } else if (state == ConnectionState::Connected && hasChanged) {
        // An earlier join may have put its game id into the request, so the sum is taken afresh
        // before each send.
        _joinRequest.MsgCheckSum = JoinRequestCheckSum::Calc(_joinRequest);
        _connection.SendReliable(MakeMessage(_joinRequest));
    }
}

void RukNetworkEventsProvider::HandleJoinResponse(const MessagePtr& message, std::vector<RukSystemEvent>& events) {
    const JoinResponse& response = *message->As<JoinResponse>();
    if (response.Error) {
        HandleRefusal(response.Error->Message);
    } else if (response.Success) {
        _connectionTime.Stop();
        _joinRequest.GameId = response.Success->GameId;
        const auto actorId = RukActorId::ValueOf(static_cast<std::int32_t>(response.Success->ActorId));
        // The connected event precedes the response itself, so its receiver knows the game and the
        // actor before it reads the message.
        events.emplace_back(RukClientConnected{GameId(_joinRequest.GameId), actorId, _connectionTime.Elapsed()});
        events.emplace_back(RukNetworkEvent{message});
    } else {
        Log.Error("Unexpected join response without any decision (game_id={0},player_id={1})", GameIdForLog(),
                  _joinRequest.PlayerId);
        _connection.Disconnect(JoinFailedReason);
    }
}

void RukNetworkEventsProvider::HandleRefusal(const std::string& error) {
    Log.Error("An error occured on join to game (game_id={0},player_id={1}\r\n){2}", GameIdForLog(),
              _joinRequest.PlayerId, error);
    _connection.Disconnect(JoinFailedReason);
    // Any other error leaves `_stop` unset, so the next call that finds the connection down
    // connects and asks to join again.
    if (error == JoinErrors::WrongCheckSum) {
        StopWithDialog("client_incompatible_title", "client_incompatible_message", "client_incompatible_button");
    } else if (error == JoinErrors::InternalError) {
        StopWithDialog("client_internal_error_title", "client_internal_error_message", "client_internal_error_button");
    }
}

void RukNetworkEventsProvider::StopWithDialog(std::string_view titleKey, std::string_view messageKey,
                                              std::string_view buttonKey) {
    _stop = true;
    const auto dialog = GuiControllerPopUpDialogCompanion::ShowPopup(_guiManager, titleKey, messageKey, buttonKey);
    // The handler uses `this`, so the provider must still exist whenever the dialog closes.
    _onDialogClosed = dialog->OnClose.Subscribe([this] { _finishGameService.Exit(); });
}

Maybe<std::string> RukNetworkEventsProvider::GameIdForLog() const {
    return _joinRequest.GameId.empty() ? Maybe<std::string>() : _joinRequest.GameId;
}

std::vector<RukSystemEvent> NetworkGameSystemEventsService::GetEvents() {
    std::vector<RukSystemEvent> events = _networkEvents.GetEvents();
    // Cleared after this, so the saved events are given once; if the inner call throws, they stay
    // for the next one.
    events.insert(events.begin(), _deferredEvents.begin(), _deferredEvents.end());
    _deferredEvents.clear();
    return events;
}

} // namespace Qel::Lumo::Client
