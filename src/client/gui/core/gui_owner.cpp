/*
 * Hands a GUI object its services on first initialisation and winds down what it took at the end.
 * The services survive ReleaseOwned, so a later AcquireServices finds them and does nothing. Until
 * the first acquisition the accessors throw.
 */
#include "client/gui/core/gui_owner.h"

#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

GuiOwner::GuiOwner() = default;
GuiOwner::~GuiOwner() = default;

IProcessAggregator& GuiOwner::Processes() const {
    RequireServices("IProcessAggregator");
    return *_processAggregator;
}

IResourcesAggregator& GuiOwner::Resources() const {
    RequireServices("IResourcesAggregator");
    return *_resourcesAggregator;
}

ILocalizationManager& GuiOwner::Localization() const {
    RequireServices("ILocalizationManager");
    return *_localization;
}

void GuiOwner::AcquireServices(DiContainer& container) {
    // The process aggregator is assigned last and so marks a complete set: if an earlier step
    // throws, the next call starts again.
    if (!_processAggregator) {
        container.Fill(_localization);
        _resourcesAggregator = std::make_unique<ResourcesAggregator>(container.Resolve<IResourceContextManager>());
        _processAggregator = container.Resolve<IProcessAggregatorsFactory>().Create();
    }
}

// Needs an earlier AcquireServices; without one the first line throws and nothing is released.
void GuiOwner::ReleaseOwned() {
    Processes().UnInit();
    _subscribeAggregator.Unsubscribe();
    Resources().ReleaseAllAssetHolders();
}

void GuiOwner::RequireServices(std::string_view wanted) const {
    if (!_processAggregator) {
        throw ExceptionGUIManager(Format("{0} of {1} does not exist before Init. Move this code into CustomInit",
                                         wanted, ClassNameOf(*this)));
    }
}

} // namespace Qel::Lumo::Client
