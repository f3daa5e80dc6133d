#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/binding/controller_with_analytics.h"
#include "client/meta/player_facade.h"
#include "client/screens/lobby_state_ids.h"
#include "meta_model/economy/shops/subscriptions.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class LobbyFsm;
class UserPrefs;

/// Names the subscription that ended, and offers to buy one again or, while rented content is still in a drop team,
/// to rebuild the hangar.
class GuiControllerSubscriptionExpiredPopUp final : public GuiControllerWithAnalytics {
public:
    void SetSubscription(const Model::SubscriptionDescription& subscription);
    void SetHasRebuildHangarButton(bool value) { _hasRebuildHangarButton->Value.Set(value); }

    GameEvent<> OnBackClick;
    GameEvent<> OnRebuildHangarClick;
    GameEvent<> OnBuySubscriptionClick;

private:
    void CustomInit() override;

    ModelComponentText* _subscription = nullptr;
    ModelComponentText* _subscriptionName = nullptr;
    ModelComponentBool* _hasRebuildHangarButton = nullptr;
};

/// Tells the player once that the subscription has ended since the lobby last looked. What it saw is kept per
/// player and device: the id of the subscription held then, empty for none; it is written before the pop-up opens,
/// so one end of a subscription shows once.
class ExpiredSubscriptionController final : public IDisposable {
public:
    static constexpr const char* LastSubscriptionIdKey = "LastSubscriptionId";

    ExpiredSubscriptionController(IPlayerManagerHighLevel& playerManager, IGuiManager& guiManager, LobbyFsm& lobbyFsm,
                                  UserPrefs& userPrefs);

    void TryShowSubscriptionExpiredDialog();
    /// Ends in the frame that finds no pop-up open.
    Routine WaitForFinish() const;
    void CreateDialog(const Model::SubscriptionDescription& lastSubscription);
    void CloseDialog();
    void Dispose() override { CloseDialog(); }

    GuiControllerSubscriptionExpiredPopUp* Dialog() const { return _dialog.get(); }

private:
    template <class TData>
    void ChangeState(LobbyStateId id, TData data);
    void ChangeState(LobbyStateId id);

    IPlayerManagerHighLevel& _playerManager;
    SubscribeAggregator _subscribeAggregator;
    IGuiManager& _guiManager;
    LobbyFsm& _lobbyFsm;
    UserPrefs& _userPrefs;
    std::shared_ptr<GuiControllerSubscriptionExpiredPopUp> _dialog;
};

} // namespace Qel::Lumo::Client
