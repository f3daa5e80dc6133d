/*
 * Signals that badge counts may have changed, after a change of the player's state or a tutorial
 * unlock, and fetches a count from a registered resolver on request.
 */
#include "client/meta/attention_marker_service.h"

#include <algorithm>

namespace Qel::Lumo::Client {

void AttentionMarkerService::Activate() {
    const auto announce = [this] { _onChangeAttentions.Dispatch(this); };
    _subscriptions.ListenEvent(_playerManager.OnPlayerStateChanged(), announce);
    _subscriptions.ListenEvent(_tutorialLock.OnUnlock(), announce);
}

int AttentionMarkerService::GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const {
    // Resolvers are matched by address, so another instance of the same class is refused.
    if (std::ranges::none_of(_resolvers,
                             [&resolver](const auto& registered) { return registered.get() == &resolver; })) {
        throw Exception("AttentionMarkerService. The resolver of '" + id + "' is not registered");
    }
    return resolver.Get(id);
}

} // namespace Qel::Lumo::Client
