/*
 * Connects the buttons of three dialogs that ask the player to choose, and holds the texts and
 * slots that their openers set. A click only dispatches an event; acting on it and closing the
 * dialog fall to the opener. The text setters write through pointers that CustomInit fills, so
 * they must come after it.
 */
#include "client/gui/dialogs/confirmation_dialogs.h"

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

void GuiControllerNonAllSlotsAssignedDialog::CustomInit() {
    _title = &ViewModel().Text("title");
    _description = &ViewModel().Text("description");
    // These are default texts. An opener with another warning replaces them after creation, as
    // ShowTutorNotFinishedDialog does.
    SetTitleKey("lobby_non_all_slots_assigned_dialog_title");
    SetDescriptionKey("lobby_not_all_slots_assigned_dialog_description");

    auto& components = CreateDefaultInnerController();
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("buttonGoToSlots").OnClick, OnClickToSlots);
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("buttonGoToBattle").OnClick, OnClickToBattle);
}

void GuiControllerNonAllSlotsAssignedDialog::SetupEmptyCharacterSlot(SlotNumber slotNumber) {
    _characterSlot = slotNumber;
    // Clearing the weapon slot makes EmptyWeaponState false, even if an earlier setup had named
    // one.
    _weaponSlot = {};
}

void GuiControllerNonAllSlotsAssignedDialog::SetupEmptyWeaponSlotOnCharacter(SlotNumber characterSlot,
                                                                             SlotNumber emptyWeaponSlot) {
    // Both slots are needed here: the character's tells whose weapon slot is the empty one.
    _characterSlot = characterSlot;
    _weaponSlot = emptyWeaponSlot;
}

void GuiControllerNoHostDialog::CustomInit() {
    _title = &ViewModel().Text("title");
    _description = &ViewModel().Text("description");
    auto& components = CreateDefaultInnerController();
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("buttonRetry").OnClick, OnRetryClick);
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("buttonOffline").OnClick, OnOfflineClick);
}

void GuiControllerNoHostDialog::SetTexts(const std::string& title, const std::string& description) {
    _title->Text.Set(title);
    _description->Text.Set(description);
}

void GuiControllerDestroyItemConfirmationPopUp::CustomInit() {
    auto& components = CreateDefaultInnerController();
    // The cross and the cancel button both count as going back, so only the destroy button can
    // lead to destruction.
    Subscriptions().Redispatch(ViewModel().Clicked("closeButton").OnEvent, OnBackClick);
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("cancelButton").OnClick, OnBackClick);
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("destroyButton").OnClick, OnDestroyClick);
}

} // namespace Qel::Lumo::Client
