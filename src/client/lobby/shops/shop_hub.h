#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

/// The screen from which the player picks a shop: loot boxes, currency, subscriptions or the armory. The armory's
/// entry can be marked for the guidance.
class GuiControllerShopHub final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetHighlightArmory(bool isHighlight) { _highlightArmory->Value.Set(isHighlight); }
    bool IsArmoryHighlighted() const { return _highlightArmory->Value.Value(); }

    GameEvent<> OnLootBoxesClicked;
    GameEvent<> OnCurrencyShopClicked;
    GameEvent<> OnSubscriptionsClicked;
    GameEvent<> OnArmoryClicked;

private:
    void CustomInit() override;

    ModelComponentBool* _highlightArmory = nullptr;
};

} // namespace Qel::Lumo::Client
