/*
 * Keeps the resolvers that count what waits for the player, and answers the badges from them.
 * Activate loads the collection asset, registers its resolvers and ties three sources of change to
 * one event, on which views ask for their counts again.
 */
#include "client/lobby/guidance/attention_marker_service.h"

#include <algorithm>

#include "client/lobby/guidance/attention_markers.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

// Injects before listing, so FindResolver cannot hand out a resolver that lacks its services.
void AttentionMarkerService::Registry(std::shared_ptr<IAttentionMarkerResolver> resolver) {
    resolver->Inject(_services.container);
    _resolvers.push_back(std::move(resolver));
}

// Meant to run once: a second call would register every resolver and subscribe every source again.
void AttentionMarkerService::Activate() {
    const auto collection =
        _services.resources
            .GetAsset<AttentionMarkerCollection>(ResourcesPathUtils::MakeAttentionMarkerCollectionPath(),
                                                 ResourcesContextsMap::CommonUi)
            .Share();
    for (const Polymorphic<BaseAttentionMarkerResolver>& resolver : collection->resolvers) {
        // Shares the collection, which owns the resolver.
        Registry(std::shared_ptr<IAttentionMarkerResolver>(collection, resolver.Get()));
    }
    const auto announce = [this] { _onChangeAttentions.Dispatch(this); };
    _subscriptions.ListenEvent(_services.playerManager.OnPlayerStateChanged(), announce);
    _subscriptions.ListenEvent(_services.visitedCalendars.OnCalendarVisited, announce);
    _subscriptions.ListenEvent(_services.tutorialLock.OnUnlock(), announce);
}

int AttentionMarkerService::GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const {
    // Compares addresses, so another resolver with the same name does not pass.
    if (std::ranges::none_of(_resolvers,
                             [&resolver](const auto& registered) { return registered.get() == &resolver; })) {
        throw Exception("AttentionMarkerService. " + resolver.Name() + " is not registered");
    }
    return resolver.Get(id);
}

// With two resolvers of one name, the one registered first is found.
const IAttentionMarkerResolver* AttentionMarkerService::FindResolver(const std::string& name) const {
    const auto found = std::ranges::find(_resolvers, name, [](const auto& resolver) { return resolver->Name(); });
    return found != _resolvers.end() ? found->get() : nullptr;
}

} // namespace Qel::Lumo::Client
