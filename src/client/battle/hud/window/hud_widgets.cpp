/*
 * Fills small battle widgets from values pushed into them: weapon state, beacon capture and clicks
 * on a character. The weapon view remembers what it last showed, so that unchanged numbers are not
 * written to their labels again, and its own update turns the spinner between pushes.
 */
#include "client/battle/hud/window/hud_widgets.h"

#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::array Spinner{"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};

}

void WeaponInfoView::Describe(Fields& fields) {
    fields.Required("name", _nameLabel);
    fields.Required("reloading", _reloadingLabel);
    fields.Required("ammo", _ammoLabel);
    fields.Required("capacity", _capacityLabel);
    fields.Required("ammoProgress", _ammoProgress);
    fields.Required("canvasGroup", _canvasGroup);
    fields("disableAlpha", _disableAlpha);
}

void WeaponInfoView::UpdateData(const std::string& weaponName, bool isReloading, int weaponAmmo, int weaponCapacity,
                                bool reloadAllowShoot) {
    _nameLabel->SetText(weaponName);
    // `_reloading` starts as true, so a first call with false still switches the label off.
    if (std::exchange(_reloading, isReloading) != isReloading) {
        _reloadingLabel->SetEnabled(isReloading);
        ShowSpinner(0);
    }
    // `_ammo` starts empty and so differs from any number: even a first value of 0 is written.
    if (std::exchange(_ammo, weaponAmmo) != weaponAmmo) {
        _ammoLabel->SetText(ToText(weaponAmmo));
    }
    if (std::exchange(_capacity, weaponCapacity) != weaponCapacity) {
        _capacityLabel->SetText(ToText(weaponCapacity));
    }
    // 5 rounds of 20 fill 0.25 of the bar; a capacity below 1 leaves it empty and avoids a
    // division by zero.
    _ammoProgress->SetFillAmount(
        weaponCapacity >= 1 ? static_cast<float>(weaponAmmo) / static_cast<float>(weaponCapacity) : 0);
    _canvasGroup->SetAlpha(isReloading && !reloadAllowShoot ? _disableAlpha : 1);
}

void WeaponInfoView::OnUpdate() {
    if (!_reloading) {
        return;
    }
    _reloadingDelay -= Time().delta;
    if (_reloadingDelay < 0) {
        // Index 7 wraps to 0. ShowSpinner restarts the full delay, so a long frame moves the
        // spinner by one step and no more.
        ShowSpinner((_spinnerIndex + 1) % Spinner.size());
    }
}

void WeaponInfoView::ShowSpinner(std::size_t index) {
    _spinnerIndex = index;
    _reloadingLabel->SetText(Spinner[index]);
    _reloadingDelay = ReloadingDelay;
}

void BeaconHudItem::Describe(Fields& fields) {
    fields.Required("progress", _progress);
    fields("allyColor", _allyColor);
    fields("enemyColor", _enemyColor);
}

void BeaconHudItem::SetProgress(float beaconProgress, bool isAlly) {
    // The sign is dropped, so -0.4 fills as much as 0.4; the side comes from `isAlly` alone.
    _progress->SetFillAmount(std::abs(beaconProgress));
    _progress->SetColor(isAlly ? _allyColor : _enemyColor);
}

void SelectCharacterClickHandler::OnPointerClick(const PointerEvent& event) {
    // Without a handler object, or without the interface on it, the click is dropped.
    if (auto* handler = _handler ? _handler->Find<ISelectCharacterClickHandler>() : nullptr) {
        handler->OnCharacterClick(event);
    }
}

} // namespace Qel::Lumo::Client
