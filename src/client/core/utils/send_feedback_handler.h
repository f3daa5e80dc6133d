#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/client_utils.h"
#include "platform/services/url_opener.h"

namespace Qel::Lumo::Client {

/// Opens the player's mail program with a letter to us.
class SendFeedbackHandler {
public:
    SendFeedbackHandler(IUrlOpener& urlOpener, std::string feedbackAddress)
        : _urlOpener(urlOpener), _feedbackAddress(std::move(feedbackAddress)) {}

    /// Until `Uninit`, each click starts an empty letter.
    void Init(GameEvent<>& clickFeedbackEvent) {
        _subscriptions.ListenEvent(clickFeedbackEvent, [this] { SendEmail({}); });
    }
    void Uninit() { _subscriptions.Unsubscribe(); }

    void SendEmail(std::string_view text) const {
        _urlOpener.Open("mailto:" + _feedbackAddress + "?subject=Feedback&body=" + UrlUtils::EscapeURL(text));
    }

private:
    IUrlOpener& _urlOpener;
    std::string _feedbackAddress;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
