/*
 * Runs the lobby's carousel of offers: a widget that turns by itself or by swipes, and a service
 * that fills it, opens the clicked offer's group and wakes at the next date that matters. The
 * service refills the widget when the player's state changes, after a group has been opened, and
 * when its timed wait ends. That wait reloads the player and calls Show, which registers the next
 * wait. The wait outlives a widget closed for lack of offers, which lets the carousel come back
 * later.
 */
#include "client/lobby/shops/offers_widget.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/shops/offers.h"
#include "client/lobby/shops/offers_view_service.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/player_queries.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// The offers that can be shown now: those without an event, and those whose event is on.
std::vector<Model::ActiveOffer> ShowableOffers(const IPlayerManagerHighLevel& playerManager) {
    // One moment serves both the query and the event check, so the two cannot disagree at a
    // boundary.
    const DateTime now = playerManager.Now();
    std::vector<Model::ActiveOffer> offers = playerManager.PlayerState().OffersManager.GetActiveOffers(now);
    std::erase_if(offers,
                  [now](const Model::ActiveOffer& offer) { return offer.Event && !offer.Event->IsActive(now); });
    return offers;
}

} // namespace

void GuiControllerOfferWidgetItem::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _idText = &model.Text("id");
    _group = &model.Text("group");
    _hasRemainingTime = &model.Bool("hasRemainingTime");
    _remainingTime = &model.Timer("remainingTime");
    _hasBenefit = &model.Bool("hasBenefit");
    _benefit = &model.Text("benefit");
    _transform = &model.Registry<ModelComponentTransform>("transform");
}

void GuiControllerOfferWidgetItem::Init(const Model::ActiveOffer& offer, DateTime now) {
    _id = offer.Id();
    _idText->Text.Set(_id);
    _group->Text.Set(offer.Description->Group.GetOrElse(""));
    // The largest date stands for an offer without an end, and its countdown is hidden.
    _hasRemainingTime->Value.Set(offer.ExpiresAt != DateTime::MaxValue());
    _remainingTime->Value.Set(offer.ExpiresAt - now);
    // The first product with a benefit supplies the badge for the whole offer. If the second and
    // third of three products have one, the second's is shown.
    const auto withBenefit = std::ranges::find_if(
        offer.Products, [](const Model::OfferProductDescription& product) { return product.Benefit.HasValue(); });
    _hasBenefit->Value.Set(withBenefit != offer.Products.end());
    _benefit->Text.Set(withBenefit != offer.Products.end() ? *withBenefit->Benefit : std::string());
}

// Gives an empty reference while the view has no target bound, which the scrolling code checks
// before use.
Ref<RectTransform> GuiControllerOfferWidgetItem::Transform() const {
    const Ref<SceneObject>& target = _transform->Target.Value();
    return target ? Ref<RectTransform>(&RectTransform::Of(*target)) : Ref<RectTransform>();
}

void GuiControllerOffersWidget::CustomInit() {
    _container = &ViewModel().Container("container");
    _scrollDelay = &ViewModel().Float("scrollDelay");
    _scroll = &ViewModel().Registry<ModelComponentRichScroll>("scroll");
    Subscriptions().ListenEvent(ViewModel().Clicked("swipeNext").OnEvent, [this] { SelectNextItem(); });
    Subscriptions().ListenEvent(ViewModel().Clicked("swipePrevious").OnEvent, [this] { SelectPrevItem(); });
    Subscriptions().ListenEvent(ViewModel().Clicked("button").OnEvent, [this] { HandleWidgetClicked(); });
    // The automatic turning is a routine that runs beside the swipe handlers and shares the
    // countdown with them.
    Processes().Register(ScrollToNextItem());
}

// Rebuilds the carousel from its first item, since an old index could lie beyond a shorter list.
// The countdown to the next turn is not restarted.
void GuiControllerOffersWidget::AddOffers(const std::vector<Model::ActiveOffer>& offers, DateTime now) {
    for (const std::shared_ptr<GuiControllerOfferWidgetItem>& item : std::exchange(_controllers, {})) {
        RemoveInnerController(item);
    }
    _container->Model.Clear();
    _currentItemIndex = 0;
    for (const Model::ActiveOffer& offer : offers) {
        AddOffer(offer, now);
    }
}

void GuiControllerOffersWidget::AddOffer(const Model::ActiveOffer& offer, DateTime now) {
    const SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    const auto item = CreateInnerController<GuiControllerOfferWidgetItem>(model);
    item->Init(offer, now);
    _controllers.push_back(item);
    _container->Model.Add(offer.Id(), model);
}

void GuiControllerOffersWidget::SelectNextItem() {
    if (_controllers.empty()) {
        return;
    }
    // The index wraps round at the end: with three items, 2 goes to (2 + 1) % 3 = 0.
    _currentItemIndex = (_currentItemIndex + 1) % static_cast<int>(_controllers.size());
    ScrollToCurrentItem();
}

void GuiControllerOffersWidget::SelectPrevItem() {
    if (_controllers.empty()) {
        return;
    }
    const int count = static_cast<int>(_controllers.size());
    // The count is added first because the remainder of a negative number is not positive in C++.
    // With three items, index 0 gives (3 + 0 - 1) % 3 = 2.
    _currentItemIndex = (count + _currentItemIndex - 1) % count;
    ScrollToCurrentItem();
}

// Needs at least one item, which both callers check, as the lookup throws on an empty list.
void GuiControllerOffersWidget::ScrollToCurrentItem() {
    // A single item has nowhere to scroll to. The countdown is left alone here, and the turning
    // routine restarts it itself.
    if (_controllers.size() == 1) {
        return;
    }
    if (const Ref<RectTransform> element = _controllers.at(_currentItemIndex)->Transform()) {
        Processes().Register(_scroll->MakeFirst(element));
    }
    // A swipe restarts the countdown too, so the automatic turn does not follow right behind it.
    // With a delay of 5 seconds, a swipe after 3 puts the next turn at 8.
    _timeToScroll = _scrollDelay->Value.Value();
}

Routine GuiControllerOffersWidget::ScrollToNextItem() {
    _timeToScroll = _scrollDelay->Value.Value();
    while (true) {
        co_yield NextFrame;
        // Takes off the time of each frame. A turn that scrolls sets the countdown back to the
        // full delay through ScrollToCurrentItem.
        _timeToScroll -= Processes().DeltaTime();
        if (_timeToScroll <= 0) {
            SelectNextItem();
            // An empty or single carousel does not turn, and waits a whole delay again.
            if (_timeToScroll <= 0) {
                _timeToScroll = _scrollDelay->Value.Value();
            }
        }
    }
}

void GuiControllerOffersWidget::HandleWidgetClicked() {
    // With no items the index is 0 and so is the size, so the click is dropped.
    if (_currentItemIndex < std::ssize(_controllers)) {
        OfferClicked.Dispatch(this, _controllers[_currentItemIndex]->Id());
    }
}

OffersWidgetService::OffersWidgetService(IPlayerManagerHighLevel& playerManager,
                                         std::unique_ptr<IProcessAggregator> processAggregator, IGuiManager& guiManager,
                                         OffersViewService& offersViewService,
                                         SubscriptionsShopViewService& subscriptionsViewService)
    : _playerManager(playerManager), _processAggregator(std::move(processAggregator)), _guiManager(guiManager),
      _offersViewService(offersViewService), _subscriptionsViewService(subscriptionsViewService) {}

// Can be called again at any time: a running wait and an open widget are kept, and only the
// contents are refilled. The last step closes a widget just made if there is nothing to show.
void OffersWidgetService::Show() {
    if (!_updateProcess) {
        _updateProcess = _processAggregator->Register(WaitForTimerUpdate());
    }
    if (!_widget) {
        _widget = GuiManagerCompanion::CreateScreen<GuiControllerOffersWidget>(_guiManager, GuiMap::OffersWidget);
        _subscribeAggregator.ListenEvent(_widget->OfferClicked, [this](const GameEventSimpleArg<std::string>& id) {
            HandleOffersClicked(id.Value);
        });
        // This subscription ends with the widget. Once closed, the carousel comes back through
        // Show and not through a change of state.
        _subscribeAggregator.ListenEvent(_playerManager.OnPlayerStateChanged(), [this] { UpdateOffers(); });
    }
    UpdateOffers();
}

void OffersWidgetService::UpdateOffers() {
    if (!_widget) {
        return;
    }
    const std::vector<Model::ActiveOffer> offers = ShowableOffers(_playerManager);
    if (offers.empty()) {
        CloseWidget();
    } else {
        _widget->AddOffers(offers, _playerManager.Now());
    }
}

// Leaves the timed wait running, since that is what calls Show again when an offer or an event may
// have begun.
void OffersWidgetService::CloseWidget() {
    if (_widget) {
        std::exchange(_widget, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
}

void OffersWidgetService::Close() {
    CloseWidget();
    // The handles are cleared along with the processes. A leftover one would make Show skip its
    // wait, or make clicks be ignored as if a group were still opening.
    _processAggregator->UnInit();
    _showShopProcess = nullptr;
    _updateProcess = nullptr;
}

// Finds the nearest moment at which the set of offers may change: an offer's expiry, or an event's
// start or end. At 12:00, with an offer until 15:00 and an event from 13:00 to 18:00, it gives
// 13:00. With none of these it gives the largest date.
DateTime OffersWidgetService::GetUpdateDate() const {
    const DateTime now = _playerManager.Now();
    DateTime date = DateTime::MaxValue();
    for (const Model::ActiveOffer& offer : _playerManager.PlayerState().OffersManager.GetActiveOffers(now)) {
        date = std::min(date, offer.ExpiresAt);
    }
    for (const Model::EventDescription& event : PlayerManagerExtensions::Config(_playerManager).Events) {
        // Dates already past are skipped. One of them would win the minimum and end the wait at
        // once, round after round.
        if (event.StartDate >= now) {
            date = std::min(date, event.StartDate);
        }
        if (event.EndDate >= now) {
            date = std::min(date, event.EndDate);
        }
    }
    return date;
}

// An offer that ran out since the last refill finds nothing: the click only refills the carousel.
void OffersWidgetService::HandleOffersClicked(const std::string& offerId) {
    // One opening at a time: clicks are ignored until the process below clears its handle.
    if (_showShopProcess) {
        return;
    }
    const std::vector<Model::ActiveOffer> offers =
        _playerManager.PlayerState().OffersManager.GetActiveOffers(_playerManager.Now());
    const auto offer = std::ranges::find(offers, offerId, &Model::ActiveOffer::Id);
    if (offer == offers.end()) {
        UpdateOffers();
        return;
    }
    const std::string group = offer->Description->Group.GetOrElse("");
    // Subscriptions have a shop of their own, which opens directly without a process to wait for.
    if (group == OffersGroup::Subscriptions) {
        _subscriptionsViewService.Show();
        return;
    }
    _showShopProcess = _processAggregator->Register(ShowOffersWindowProcess(group));
}

Routine OffersWidgetService::ShowOffersWindowProcess(std::string groupId) {
    co_yield _offersViewService.ShowForGroup(std::move(groupId));
    // ShowForGroup ends once the offers are marked, not when the pop-up closes. The carousel is
    // refilled at that point, and clicks are accepted again.
    UpdateOffers();
    _showShopProcess = nullptr;
}

// A date in the past waits for nothing; with no date ahead it waits, in practice, for ever.
Routine OffersWidgetService::WaitForTimerUpdate() {
    const TimeSpan wait = GetUpdateDate() - _playerManager.Now();
    if (wait > TimeSpan::Zero()) {
        co_yield RoutineSystemWaitForSeconds(wait);
    }
    co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
    co_yield WaitWithRoutine(_playerManager.Get(true));
    // The handle has to be empty before Show runs. Otherwise Show would take this wait for a
    // running one and register no next one, and the carousel would stop renewing itself.
    _updateProcess = nullptr;
    Show();
}

} // namespace Qel::Lumo::Client
