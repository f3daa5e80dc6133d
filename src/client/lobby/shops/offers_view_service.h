#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/shops/offers.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

class CurrencyShopViewService;
class ILockedContentManager;
class SubscriptionsShopViewService;

/// Shows the player's offers a group at a time: by itself once a visit of the main screen for the groups that ask
/// to be seen, or for one group that the offers widget names. Each opening marks the force-show offers of its
/// groups as seen on the meta server. The group of subscriptions is shown by the subscriptions shop instead. The
/// products are sold by the platform's store, which this game does not reach: a buy click says so.
class OffersViewService final : public IDisposable {
public:
    /// The offers of one group, the groups with a live event first.
    struct GroupInfo {
        /// Empty for the offers without a group.
        std::string Group;
        bool HasOfferWithEvent = false;
        std::vector<Model::ActiveOffer> Offers;
    };

    struct Services {
        IPlayerManagerHighLevel& playerManager;
        IGuiManager& guiManager;
        std::unique_ptr<IProcessAggregator> processAggregator;
        CurrenciesViewService& currenciesViewService;
        CurrencyShopViewService& shopViewService;
        ILockedContentManager& lockedContent;
        SubscriptionsShopViewService& subscriptionsViewService;
    };

    explicit OffersViewService(Services services);

    /// `shown` is set when the pop-up opened for offers that asked to be seen. Nothing before the meta tutorial
    /// is over.
    Routine TryShowOfferScreen(std::shared_ptr<bool> shown);
    /// A group with nothing left to show opens nothing.
    Routine ShowForGroup(std::string groupId);
    /// Ends in the frame that finds no pop-up open.
    Routine WaitForFinish() const;
    /// Refills the open pop-up from the player's offers as they are now.
    void UpdateOffers();
    void Close();
    void Dispose() override;

    GuiControllerOffersDialog* Dialog() const { return _dialog.get(); }
    const std::vector<GroupInfo>& Groups() const { return _groups; }

    GameEvent<> OnCloseOfferScreen;

private:
    DateTime Now() const;
    std::vector<GroupInfo> GetGroups(const std::vector<std::string>& groupsIds) const;
    std::vector<Model::ActiveOffer> GetOffersInGroup(const std::string& groupId) const;
    bool IsCurrentStateObsolete() const;
    Routine ReloadIfObsolete();
    void TryShowNextGroup();
    void CreateDialog();
    void AddOffersFromCurrentGroup();
    Routine MarkOffersAsShowed();
    void HandleCurrenciesClicked(const Engine::Currency& currency);
    void HandleBuyClick();

    Services _services;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerOffersDialog> _dialog;
    std::vector<GroupInfo> _groups;
    int _currentGroupIndex = 0;
};

} // namespace Qel::Lumo::Client
