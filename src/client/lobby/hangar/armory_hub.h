#pragma once

#include <map>

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "client/screens/armory_tab.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Client {

class GuiControllerHangarNavigationWidget;

/// The armory's entry: robots, and weapons of each weight. Its state turns the clicks into the shops.
class GuiControllerArmoryHub final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The key of a tab's highlight: its name followed by "Highlight".
    static std::string HighlightId(ArmoryTab tab);

    void SetHighlight(ArmoryTab tab, bool isHighlighted);
    void SetHighlightForAll(bool isHighlighted);

    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigationWidget; }

    GameEvent<> OnCharactersClicked;
    GameEvent<GameEventSimpleArg<Model::WeaponWeight>> OnWeaponClicked;

private:
    void CustomInit() override;
    void CustomUninit() override { _highlights.clear(); }

    GuiControllerHangarNavigationWidget* _navigationWidget = nullptr;
    std::map<ArmoryTab, ModelComponentBool*> _highlights;
};

} // namespace Qel::Lumo::Client
