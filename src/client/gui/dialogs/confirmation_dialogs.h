#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/items/slot_number.h"

namespace Qel::Lumo::Client {

/// Warns, before a battle, of an empty slot or an unfinished tutorial. It remembers the slot for its opener.
class GuiControllerNonAllSlotsAssignedDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    using SlotNumber = Qel::Lumo::Meta::Model::SlotNumber;

    void SetTitleKey(std::string_view locKey) { _title->Text.Set(Localization().GetTranslate(locKey)); }
    void SetDescriptionKey(std::string_view locKey) { _description->Text.Set(Localization().GetTranslate(locKey)); }
    void SetupEmptyCharacterSlot(SlotNumber slotNumber);
    void SetupEmptyWeaponSlotOnCharacter(SlotNumber characterSlot, SlotNumber emptyWeaponSlot);

    SlotNumber CharacterSlot() const { return _characterSlot; }
    const Maybe<SlotNumber>& WeaponSlot() const { return _weaponSlot; }
    bool EmptyWeaponState() const { return _weaponSlot.HasValue(); }

    GameEvent<> OnClickToSlots;
    GameEvent<> OnClickToBattle;

private:
    void CustomInit() override;

    ModelComponentText* _title = nullptr;
    ModelComponentText* _description = nullptr;
    SlotNumber _characterSlot;
    Maybe<SlotNumber> _weaponSlot;
};

/// Tells that the meta server can't be reached, and offers to try again or to play without it.
class GuiControllerNoHostDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetTexts(const std::string& title, const std::string& description);

    GameEvent<> OnRetryClick;
    GameEvent<> OnOfflineClick;

private:
    void CustomInit() override;

    ModelComponentText* _title = nullptr;
    ModelComponentText* _description = nullptr;
};

/// Asks whether an item is to be destroyed.
class GuiControllerDestroyItemConfirmationPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnBackClick;
    GameEvent<> OnDestroyClick;

private:
    void CustomInit() override;
};

} // namespace Qel::Lumo::Client
