#pragma once

#include <memory>

#include "client/core/events/subscribe_aggregator.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class GuiControllerDestroyItemConfirmationPopUp;
class IGuiManager;

/// The question whether an item is to be destroyed, asked by a hangar state that closes it when it is left: a routine
/// that is stopped on the way would leave the dialog open over the next screen.
class HangarDestroyConfirmation {
public:
    explicit HangarDestroyConfirmation(IGuiManager& guiManager) : _guiManager(guiManager) {}
    ~HangarDestroyConfirmation() { Close(); }

    /// Ends when the player has answered, or when the dialog was closed meanwhile.
    Routine Ask();
    bool Confirmed() const { return _confirmed; }
    bool IsOpen() const { return _dialog != nullptr; }
    /// May be called twice.
    void Close();

private:
    IGuiManager& _guiManager;
    std::shared_ptr<GuiControllerDestroyItemConfirmationPopUp> _dialog;
    SubscribeAggregator _subscriptions;
    bool _confirmed = false;
};

} // namespace Qel::Lumo::Client
