/*
 * Decides which groups of offers to show, opens the pop-up for them and steps through them. Both
 * ways in reload an outdated player state first, then build the list of groups, fill the pop-up
 * from the current one and mark the forced offers as seen. The group list and the current index
 * are shared by all these steps: a back click moves the index on, and a refresh rebuilds the list
 * and finds the index again. Closing drops the dialog and its subscriptions but keeps the list,
 * which the marking step still reads afterwards.
 */
#include "client/lobby/shops/offers_view_service.h"

#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/subscriptions_shop_view_service.h"
#include "client/meta/player_queries.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

OffersViewService::OffersViewService(Services services) : _services(std::move(services)) {}

DateTime OffersViewService::Now() const {
    return _services.playerManager.Now();
}

// An offer bound to an event that is not on is left out; one without an event always passes.
std::vector<Model::ActiveOffer> OffersViewService::GetOffersInGroup(const std::string& groupId) const {
    const Model::EventDescriptions& events = PlayerManagerExtensions::Config(_services.playerManager).Events;
    const DateTime now = Now();
    std::vector<Model::ActiveOffer> offers =
        OffersManagerExtensions::GetOffersInGroup(_services.playerManager.PlayerState().OffersManager, groupId, now);
    // The list is a local copy, so erasing from it leaves the player's state as it was. Whether an
    // event is on is looked up by id in the config, at the same moment that the offers were taken
    // for.
    std::erase_if(offers, [&](const Model::ActiveOffer& offer) {
        const Maybe<std::string>& eventId = offer.Description->EventId;
        return eventId && !Model::GetEvent(events, *eventId).IsActive(now);
    });
    return offers;
}

std::vector<OffersViewService::GroupInfo>
OffersViewService::GetGroups(const std::vector<std::string>& groupsIds) const {
    // Groups with nothing to show are dropped, so positions in the result need not match those in
    // the list of ids.
    std::vector<GroupInfo> groups;
    for (const std::string& id : groupsIds) {
        std::vector<Model::ActiveOffer> offers = GetOffersInGroup(id);
        if (offers.empty()) {
            continue;
        }
        // Offers whose event is off are already gone, so an event id here means a live event. This
        // is worked out before the offers are moved into the group.
        const bool hasEvent = std::ranges::any_of(
            offers, [](const Model::ActiveOffer& offer) { return offer.Description->EventId.HasValue(); });
        groups.push_back({id, hasEvent, std::move(offers)});
    }
    // Descending order on a bool puts true first, and the stable sort keeps the requested order
    // among equals. With an event only in B, the ids A, B, C come out as B, A, C.
    std::ranges::stable_sort(groups, std::greater<>(), &GroupInfo::HasOfferWithEvent);
    return groups;
}

// The state counts as outdated once the earliest end among the events, or among the active offers,
// has been reached. With events ending at 10:00 and 18:00, the answer at 11:00 is true. Both lists
// are checked for being empty first, because an empty range has no minimum.
bool OffersViewService::IsCurrentStateObsolete() const {
    const DateTime now = Now();
    const Model::EventDescriptions& events = PlayerManagerExtensions::Config(_services.playerManager).Events;
    if (!events.empty() && std::ranges::min(events, {}, &Model::EventDescription::EndDate).EndDate <= now) {
        return true;
    }
    const std::vector<Model::ActiveOffer> offers =
        _services.playerManager.PlayerState().OffersManager.GetActiveOffers(now);
    return !offers.empty() && std::ranges::min(offers, {}, &Model::ActiveOffer::ExpiresAt).ExpiresAt <= now;
}

Routine OffersViewService::ReloadIfObsolete() {
    if (IsCurrentStateObsolete()) {
        co_yield WaitWithRoutine(_services.playerManager.Get(true));
    }
}

Routine OffersViewService::TryShowOfferScreen(std::shared_ptr<bool> shown) {
    *shown = false;
    if (_services.lockedContent.IsLocked(LockableContent::MetaTutorialFinished)) {
        co_return;
    }
    co_yield ReloadIfObsolete();
    std::vector<std::string> groupsIds;
    for (const Model::ActiveOffer& offer : _services.playerManager.PlayerState().OffersManager.GetActiveOffers(Now())) {
        const std::string group = offer.Description->Group.GetOrElse("");
        // Each group is listed once, in the order in which its first forced offer appears: forced
        // offers in groups A, B, A give A, B. Offers without a group share the empty name.
        if (offer.NeedToForceShow && std::ranges::find(groupsIds, group) == groupsIds.end()) {
            groupsIds.push_back(group);
        }
    }
    // The groups are filled anew from their ids, so they also hold the offers that did not ask to
    // be shown.
    _groups = GetGroups(groupsIds);
    if (_groups.empty()) {
        co_return;
    }
    // TryShowNextGroup raises the index before it reads it, so starting at -1 makes the first
    // group index 0.
    _currentGroupIndex = -1;
    TryShowNextGroup();
    *shown = true;
    co_yield MarkOffersAsShowed();
}

// The widget names a group that it saw a moment ago; should nothing of it be left, the pop-up closes again at once
// rather than stand empty.
Routine OffersViewService::ShowForGroup(std::string groupId) {
    // The id is taken by value because the routine suspends here and a reference could outlive the
    // caller's string.
    co_yield ReloadIfObsolete();
    CreateDialog();
    _groups = GetGroups({groupId});
    if (_groups.empty()) {
        Close();
        co_return;
    }
    // One id yields at most one group, so the first back click afterwards runs past the end and
    // closes the pop-up.
    _currentGroupIndex = 0;
    AddOffersFromCurrentGroup();
    co_yield MarkOffersAsShowed();
}

Routine OffersViewService::WaitForFinish() const {
    while (_dialog) {
        co_yield NextFrame;
    }
}

// Moves on to the following group, or closes after the last. With two groups the first back click
// shows the second, and the next one raises the index to 2, the size of the list, and closes.
void OffersViewService::TryShowNextGroup() {
    ++_currentGroupIndex;
    if (_currentGroupIndex >= std::ssize(_groups)) {
        Close();
        return;
    }
    if (_groups[_currentGroupIndex].Group == OffersGroup::Subscriptions) {
        // The pop-up is closed before the subscriptions shop opens, so its handlers no longer
        // listen by then.
        Close();
        _services.subscriptionsViewService.Show();
        return;
    }
    if (!_dialog) {
        CreateDialog();
    }
    AddOffersFromCurrentGroup();
}

void OffersViewService::CreateDialog() {
    // An open dialog is kept and its handlers are not added twice. They stay subscribed until
    // Close.
    if (_dialog) {
        return;
    }
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerOffersDialog>(_services.guiManager, GuiMap::OffersPopUp);
    _subscribeAggregator.ListenEvent(_dialog->OnBackClick, [this] { TryShowNextGroup(); });
    _subscribeAggregator.ListenEvent(_dialog->OnBuyClick, [this] { HandleBuyClick(); });
    _subscribeAggregator.ListenEvent(
        _services.currenciesViewService.OnAddCurrenciesClicked,
        [this](const GameEventSimpleArg<Engine::Currency>& currency) { HandleCurrenciesClicked(currency.Value); });
}

void OffersViewService::AddOffersFromCurrentGroup() {
    const std::vector<Model::ActiveOffer>& offers = _groups.at(_currentGroupIndex).Offers;
    const DateTime now = Now();
    // The first offer in the group with a live event gives the heading; without one the heading is
    // cleared.
    Maybe<Model::EventDescription> event;
    for (const Model::ActiveOffer& offer : offers) {
        if (offer.Event && offer.Event->IsActive(now)) {
            event = offer.Event;
            break;
        }
    }
    _dialog->SetEvent(event);
    _dialog->AddOffers(offers, now);
}

// Collects the forced offers of all listed groups, including those the player has not yet paged
// to. With none, no command is sent.
Routine OffersViewService::MarkOffersAsShowed() {
    std::vector<Model::ActiveOffer> forced;
    for (const GroupInfo& group : _groups) {
        std::ranges::copy_if(group.Offers, std::back_inserter(forced),
                             [](const Model::ActiveOffer& offer) { return offer.NeedToForceShow; });
    }
    if (!forced.empty()) {
        co_yield WaitWithRoutine(
            _services.playerManager.ExecuteCommand(Model::MarkOfferAsShowedCommand::Create(forced)));
    }
}

void OffersViewService::UpdateOffers() {
    if (!_dialog || _groups.empty()) {
        return;
    }
    // The shown group is remembered by name, as a copy, because rebuilding the list can drop or
    // reorder groups. If A has run out of A, B, C while B is shown, B moves from index 1 to 0 and
    // stays on screen.
    const std::string shown = _groups.at(_currentGroupIndex).Group;
    std::vector<std::string> ids;
    for (const GroupInfo& group : _groups) {
        ids.push_back(group.Group);
    }
    _groups = GetGroups(ids);
    if (_groups.empty()) {
        Close();
        return;
    }
    const auto still = std::ranges::find(_groups, shown, &GroupInfo::Group);
    if (still != _groups.end()) {
        _currentGroupIndex = static_cast<int>(still - _groups.begin());
        AddOffersFromCurrentGroup();
    } else {
        TryShowNextGroup();
    }
}

void OffersViewService::HandleCurrenciesClicked(const Engine::Currency& currency) {
    if (_dialog) {
        _dialog->SetLastClickButton("add_currency_button");
    }
    _services.shopViewService.Show(currency, false);
}

// The store that would sell them for real money is not part of this game.
void OffersViewService::HandleBuyClick() {
    GuiControllerPopUpDialogCompanion::ShowPopup(_services.guiManager, "offers_store_title",
                                                 "offers_store_unavailable_message", "common_close");
}

// Can be called when nothing is open: the close event goes out only if there was a dialog. The
// member is cleared before the dialog closes, so a nested call finds none.
void OffersViewService::Close() {
    if (_dialog) {
        std::exchange(_dialog, nullptr)->Close();
        OnCloseOfferScreen.Dispatch(this);
    }
    _subscribeAggregator.Unsubscribe();
    _services.processAggregator->UnInit();
}

// The subscriptions shop may have been opened from here, so it is closed as well.
void OffersViewService::Dispose() {
    Close();
    _services.subscriptionsViewService.Close();
}

} // namespace Qel::Lumo::Client
