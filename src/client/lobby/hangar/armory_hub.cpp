/*
 * Turns clicks on the armory's entries into events and keeps one highlight flag for each tab. The
 * robots entry has its own event, while the weapon entries share one that carries the weight.
 * `CustomInit` has to run before the highlight setters and `NavigationWidget` are used, as it
 * fills what they read.
 */
#include "client/lobby/hangar/armory_hub.h"

#include "client/lobby/hangar/hangar_navigation_widget.h"

namespace Qel::Lumo::Client {

std::string GuiControllerArmoryHub::HighlightId(ArmoryTab tab) {
    return EnumName(tab) + std::string("Highlight");
}

void GuiControllerArmoryHub::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("characters").OnEvent, OnCharactersClicked);
    const auto forwardWeight = [this](const char* id, Model::WeaponWeight weight) {
        // `weight` is copied into the handler because the click arrives after this helper has
        // returned.
        Subscriptions().ListenEvent(ViewModel().Clicked(id).OnEvent, [this, weight] {
            OnWeaponClicked.Dispatch(this, GameEventSimpleArg<Model::WeaponWeight>(weight));
        });
    };
    forwardWeight("lightWeapons", Model::WeaponWeight::Light);
    forwardWeight("mediumWeapons", Model::WeaponWeight::Medium);
    forwardWeight("heavyWeapons", Model::WeaponWeight::Heavy);

    _navigationWidget = &CreateDefaultInnerController().Registry<GuiControllerHangarNavigationWidget>("navigation");
    _navigationWidget->SetScreenName("lobby_menu_control_main_armory");

    for (const auto& entry : EnumEntries<ArmoryTab>()) {
        _highlights[entry.value] = &ViewModel().Bool(HighlightId(entry.value));
    }
}

void GuiControllerArmoryHub::SetHighlight(ArmoryTab tab, bool isHighlighted) {
    // `at` throws for a tab without an entry, as before `CustomInit` or after `CustomUninit`.
    _highlights.at(tab)->Value.Set(isHighlighted);
}

void GuiControllerArmoryHub::SetHighlightForAll(bool isHighlighted) {
    for (const auto& [tab, highlight] : _highlights) {
        highlight->Value.Set(isHighlighted);
    }
}

} // namespace Qel::Lumo::Client
