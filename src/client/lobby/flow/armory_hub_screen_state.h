#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Client {

class ArmorySelectionService;
class CurrenciesViewService;
class FactionViewService;
class GuiControllerArmoryHub;
class IContentHighlightController;

/// The armory's entry screen: robots, or weapons of one weight, each leading to its shop.
class ArmoryHubScreenState final : public BaseLobbyState {
public:
    ArmoryHubScreenState(ApplicationContainer& app, DiContainer& lobby);

private:
    void CustomEnter() override;
    void CustomExit() override;

    /// The tutorial's faction becomes the lobby's current one as it stands, unlocked or not.
    void ChooseFaction();
    void OpenCharacters();
    void OpenWeapons(Model::WeaponWeight weight);
    void HandleBack();
    void UpdateTabHighlight();
    void UpdateBackHighlight();

    CurrenciesViewService& _currenciesView;
    IContentHighlightController& _contentHighlight;
    FactionViewService& _factionViewService;
    ArmorySelectionService& _selectionService;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerArmoryHub> _hubScreen;
};

} // namespace Qel::Lumo::Client
