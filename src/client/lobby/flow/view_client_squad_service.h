#pragma once

#include "client/core/events/game_event.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/hangar/battle_button_state.h"

namespace Qel::Lumo::Shared {
class IProcessAggregator;
}

namespace Qel::Lumo::Client {

class GuiControllerSquadWidget;
class SubscribeAggregator;

/// The one way from the lobby's screens to the squads. The lobby container binds exactly one.
class IViewClientSquadService : public IInitializable, public IDisposable {
public:
    /// Hands over the drop-team overview's routines and subscriptions, and the hangar screen's squad widget.
    virtual void ConstructSquadGuiWidgets(IProcessAggregator& processes, SubscribeAggregator& subscriptions,
                                          GuiControllerSquadWidget& squadWidget) = 0;
    /// (Re)initialises the squad widget.
    virtual void SquadGuiWidgets() = 0;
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
    void UpdateWidgets() override {}
};

} // namespace Qel::Lumo::Client
