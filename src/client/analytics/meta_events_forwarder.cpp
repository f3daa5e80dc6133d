/*
 * Replays the analytics events stored in a player's state through the analytics client and then
 * has them removed. PushAnalyticsUpdates sets the global properties first, sends the events that
 * the locally kept mark does not cover yet, and issues the removal command. With nothing to send
 * it gives back the same player and issues no command.
 */
#include "client/analytics/meta_events_forwarder.h"

#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Analytics.PlayerMetaAnalyticsEventsForwarder");

// The match is exact: an attribute of another type, such as a long, is skipped in SendEvent
// without a message.
template <class T>
concept AnalyticsParameter = std::same_as<T, int> || std::same_as<T, bool> || std::same_as<T, double> ||
                             std::same_as<T, std::string> || std::same_as<T, DateTime>;

} // namespace

PlayerMetaAnalyticsEventsForwarder::PlayerMetaAnalyticsEventsForwarder(GameEnvironmentKind environmentKind,
                                                                       Preferences& preferences,
                                                                       IAnalyticsClient& analyticsClient)
    : _analyticsClient(analyticsClient), _localData(preferences, Format("{0}_analytics_forwarder", environmentKind)) {}

Task<SharedPlayer> PlayerMetaAnalyticsEventsForwarder::PushAnalyticsUpdates(SharedPlayer player,
                                                                            LumoPlayerManager& playerManager) {
    PlayerGlobalAnalytic::SetAnalyticsGlobalParameters(_analyticsClient, *player);
    const auto events = player->Analytics.GetNotSentEvents(_localData.Get(player->Id()).LastSentEventId);
    if (events.empty()) {
        co_return player;
    }
    for (const Model::PlayerAnalyticsEvent& event : events) {
        try {
            SendEvent(event);
        } catch (...) {
            Log.Error(std::current_exception(), "Stored analytics event is refused (event_id={0})", event.Id);
        }
        // Saved after each event, refused ones too, so a run that breaks off midway resumes after
        // the last one tried and a bad event does not block the rest.
        _localData.Set(player->Id(), {event.Id});
    }
    // The last event's id stands for the whole batch, which relies on the events being in
    // ascending order of id.
    co_return co_await playerManager.ExecuteCommand(
        Model::PlayerAnalyticsRemoveSentEventsCommand{{}, events.back().Id});
}

void PlayerMetaAnalyticsEventsForwarder::SendEvent(const Model::PlayerAnalyticsEvent& event) {
    const auto builder = _analyticsClient.CreateEvent(event.Name);
    builder->Set("meta_event_id", event.Id)
        .Set("meta_event_tx", event.TransactionId)
        .Set("meta_event_time", event.CreatedAt);
    for (const auto& attribute : event.Attrs) {
        attribute.second.Accept([&]<class T>(const T& value) {
            if constexpr (AnalyticsParameter<T>) {
                builder->Set(attribute.first.AsString(), value);
            }
        });
    }
    builder->Complete();
}

} // namespace Qel::Lumo::Client
