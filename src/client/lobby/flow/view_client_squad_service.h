#pragma once

#include <memory>
#include <vector>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/hangar/battle_button_state.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Lumo::Shared {
class IProcessAggregator;
}

namespace Qel::Lumo::Client {

class GuiControllerSquadWidget;
class IGuiManager;
class IPlayerManagerHighLevel;
class SquadGuiWidgetsBehaviour;

/// The one way from the lobby's screens to the squads. The lobby container binds exactly one.
class IViewClientSquadService : public IInitializable, public IDisposable {
public:
    /// Hands over the drop-team overview's routines and subscriptions, and the hangar screen's squad widget.
    virtual void ConstructSquadGuiWidgets(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                                          GuiControllerSquadWidget& squadWidget) = 0;
    /// (Re)initialises the squad widget.
    virtual void SquadGuiWidgets() = 0;
    /// The drop-team overview has gone: its widget, routines and subscriptions are not to be used any more.
    virtual void ReleaseSquadGuiWidgets() = 0;
    /// Refreshes the squad widget and the battle button, without counting online friends.
    virtual void UpdateWidgets() = 0;

    GameEvent<GameEventSimpleArg<BattleButtonState>> OnUpdateToBattleButton;
    /// True when the dialog that adds a player to the squad opens, false when it closes.
    GameEvent<GameEventSimpleArg<bool>> OnChangeActiveInvitePlayerDialog;
};

/// For an environment without squads: nothing is ever raised, so the battle button keeps what the hangar set, the
/// widget shows nothing and no invitation arrives.
class ViewClientDisabledSquadService final : public IViewClientSquadService {
public:
    void Initialize() override {}
    void Dispose() override {}
    void ConstructSquadGuiWidgets(IProcessAggregator&, SubscribeAggregator&, GuiControllerSquadWidget&) override {}
    void SquadGuiWidgets() override {}
    void ReleaseSquadGuiWidgets() override {}
    void UpdateWidgets() override {}
};

/// Owns the lobby's squad behaviours, forwards their two events, and shows the pop-ups of being kicked, of becoming
/// the leader and of a declined invitation.
class ViewClientSquadService final : public IViewClientSquadService {
public:
    /// Makes a behaviour for the service; each is initialised when it is registered.
    using BehaviourFactory = std::function<std::shared_ptr<IInitializable>(ViewClientSquadService&)>;

    ViewClientSquadService(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager, ISquadManager& squadManager,
                           std::function<std::shared_ptr<SquadGuiWidgetsBehaviour>()> makeWidgetsBehaviour,
                           std::vector<BehaviourFactory> makeOtherBehaviours);

    void Initialize() override;
    void Dispose() override;
    void ConstructSquadGuiWidgets(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                                  GuiControllerSquadWidget& squadWidget) override;
    void SquadGuiWidgets() override;
    void ReleaseSquadGuiWidgets() override;
    void UpdateWidgets() override;

private:
    void Registry(std::shared_ptr<IInitializable> behaviour);
    void HandleKickFromSquad(const Engine::PlayerId& playerId);
    void HandlePlayerBecameLeader(const Engine::PlayerId& newOwnerId);
    void HandleInviteRejected();

    IGuiManager& _guiManager;
    IPlayerManagerHighLevel& _playerManager;
    ISquadManager& _squadManager;
    std::function<std::shared_ptr<SquadGuiWidgetsBehaviour>()> _makeWidgetsBehaviour;
    std::vector<BehaviourFactory> _makeOtherBehaviours;
    std::vector<std::shared_ptr<IInitializable>> _behaviours;
    std::shared_ptr<SquadGuiWidgetsBehaviour> _squadGuiWidgetsBehaviour;
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _squadManagerSubscriptions;
};

} // namespace Qel::Lumo::Client
