#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/localization/localization_manager.h"
#include "platform/services/di_container.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class IResourcesAggregator;

/// Gives the objects of the GUI their services.
class IDependencyInjector {
public:
    virtual ~IDependencyInjector() = default;

    virtual DiContainer& GetCurrentContainer() const = 0;
    void Inject(IInjectable& target) const { target.Inject(GetCurrentContainer()); }
};

/// What every controller, controller component and view has: routines, subscriptions and assets that end with it.
/// All but the subscriptions exist only from its first initialisation on.
class GuiOwner {
public:
    IProcessAggregator& Processes() const;
    SubscribeAggregator& Subscriptions() { return _subscribeAggregator; }
    IResourcesAggregator& Resources() const;
    ILocalizationManager& Localization() const;

protected:
    GuiOwner();
    virtual ~GuiOwner();

    void AcquireServices(DiContainer& container);
    /// Stops the routines, drops the subscriptions and gives the assets back. The owner can start again afterwards.
    void ReleaseOwned();

private:
    void RequireServices(std::string_view wanted) const;

    SubscribeAggregator _subscribeAggregator;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    std::unique_ptr<IResourcesAggregator> _resourcesAggregator;
    ILocalizationManager* _localization = nullptr;
};

} // namespace Qel::Lumo::Client
