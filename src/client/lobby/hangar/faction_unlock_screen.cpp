/*
 * Fills the faction unlock screen with one card per faction and passes a card's choice up as the
 * screen's own event. CustomInit binds the model components first, since the setters write through
 * those pointers. Registering a faction again updates its card.
 */
#include "client/lobby/hangar/faction_unlock_screen.h"

#include "client/gui/binding/button.h"
#include "client/lobby/hangar/meta_view_components.h"

namespace Qel::Lumo::Client {

void GuiControllerFactionUnlockCard::CustomInit() {
    _isUnlocked = &SubModel().Bool("isUnlocked");
    auto& button = AddSubController<GuiComponentButton>("unlockButton");
    Subscriptions().ListenEvent(button.OnClick, [this] { OnUnlockSelected.Dispatch(this, _faction); });
}

void GuiControllerFactionUnlockCard::Init(Model::Faction faction, bool isUnlocked) {
    _faction = faction;
    _isUnlocked->Value.Set(isUnlocked);
}

void GuiControllerFactionUnlockScreen::CustomInit() {
    _cards = &CreateDefaultInnerController();
    _isLastFaction = &ViewModel().Bool("isLastFaction");
    _nextUnlockLevel = &ViewModel().Text("nextUnlockLevel");
}

void GuiControllerFactionUnlockScreen::RegistryFaction(Model::Faction faction, bool isUnlocked) {
    const std::string id(faction.Name());
    auto* card = _cards->TryGetComponent<GuiControllerFactionUnlockCard>(id);
    if (card == nullptr) {
        // Subscribing only when the card is made keeps one click from being dispatched twice after
        // a repeated registration.
        card = &_cards->Registry<GuiControllerFactionUnlockCard>(id);
        Subscriptions().Redispatch(card->OnUnlockSelected, OnUnlockSelected);
    }
    // Runs for new and existing cards alike, so a later call can change the unlocked mark.
    card->Init(faction, isUnlocked);
}

void GuiControllerFactionUnlockScreen::SetNextUnlockLevel(int nextUnlockLevel) {
    _nextUnlockLevel->Text.Set(std::to_string(MetaViewExtensions::LevelView(nextUnlockLevel)));
}

} // namespace Qel::Lumo::Client
