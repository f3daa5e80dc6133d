#pragma once

#include <vector>

#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/shops/offers.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class OffersViewService;
class SubscriptionsShopViewService;

/// One offer of the carousel: how long it runs and the benefit of its first product that names one.
class GuiControllerOfferWidgetItem final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void Init(const Model::ActiveOffer& offer, DateTime now);

    const std::string& Id() const { return _id; }
    /// Null until the view has shown it.
    Ref<RectTransform> Transform() const;

private:
    void CustomInit() override;

    std::string _id;
    ModelComponentText* _idText = nullptr;
    ModelComponentText* _group = nullptr;
    ModelComponentBool* _hasRemainingTime = nullptr;
    ModelComponentTimer* _remainingTime = nullptr;
    ModelComponentBool* _hasBenefit = nullptr;
    ModelComponentText* _benefit = nullptr;
    ModelComponentTransform* _transform = nullptr;
};

/// A carousel of the player's offers that turns to the next one by itself `scrollDelay` seconds after the last turn,
/// by hand or by itself. A click names the offer on show.
class GuiControllerOffersWidget final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Neither moves the scroll nor restarts the delay.
    void AddOffers(const std::vector<Model::ActiveOffer>& offers, DateTime now);
    void AddOffer(const Model::ActiveOffer& offer, DateTime now);
    void SelectNextItem();
    void SelectPrevItem();
    void ScrollToCurrentItem();

    int CurrentItemIndex() const { return _currentItemIndex; }
    const std::vector<std::shared_ptr<GuiControllerOfferWidgetItem>>& Items() const { return _controllers; }

    GameEvent<GameEventSimpleArg<std::string>> OfferClicked;

private:
    void CustomInit() override;
    Routine ScrollToNextItem();
    void HandleWidgetClicked();

    int _currentItemIndex = 0;
    float _timeToScroll = 0;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    std::vector<std::shared_ptr<GuiControllerOfferWidgetItem>> _controllers;
    ModelComponentRichScroll* _scroll = nullptr;
    ModelComponentFloat* _scrollDelay = nullptr;
};

/// Keeps the carousel of offers on the main screen and the hangar's overview current: it refills on every change
/// of the player, and reloads the player when the next offer runs out or the next live event starts or ends. A click
/// opens the offers pop-up on the offer's group, or the subscriptions shop for the group of subscriptions; a click on
/// an offer that has run out since the last refill is ignored, and refills the carousel.
class OffersWidgetService final : public IDisposable {
public:
    OffersWidgetService(IPlayerManagerHighLevel& playerManager, std::unique_ptr<IProcessAggregator> processAggregator,
                        IGuiManager& guiManager, OffersViewService& offersViewService,
                        SubscriptionsShopViewService& subscriptionsViewService);

    void Show();
    void UpdateOffers();
    void Close();
    void Dispose() override { Close(); }
    /// Closes the carousel; the timer goes on.
    void CloseWidget();

    GuiControllerOffersWidget* Widget() const { return _widget.get(); }
    /// The earliest of the offers' ends and the events' starts and ends still ahead.
    DateTime GetUpdateDate() const;

private:
    void HandleOffersClicked(const std::string& offerId);
    Routine ShowOffersWindowProcess(std::string groupId);
    Routine WaitForTimerUpdate();

    IPlayerManagerHighLevel& _playerManager;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    SubscribeAggregator _subscribeAggregator;
    IGuiManager& _guiManager;
    OffersViewService& _offersViewService;
    SubscriptionsShopViewService& _subscriptionsViewService;
    std::shared_ptr<GuiControllerOffersWidget> _widget;
    RoutineHandle _showShopProcess;
    RoutineHandle _updateProcess;
};

} // namespace Qel::Lumo::Client
