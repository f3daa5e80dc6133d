#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_target.h"

namespace Qel::Lumo::Client {

/// A weapon's name and ammunition, with a spinner while it reloads.
class WeaponInfoView final : public SceneComponent {
public:
    /// Seconds between two steps of the spinner.
    static constexpr float ReloadingDelay = 0.33F;

    void Describe(Fields& fields) override;
    void UpdateData(const std::string& weaponName, bool isReloading, int weaponAmmo, int weaponCapacity,
                    bool reloadAllowShoot);

private:
    void OnUpdate() override;
    void ShowSpinner(std::size_t index);

    Ref<Label> _nameLabel;
    Ref<Label> _reloadingLabel;
    Ref<Label> _ammoLabel;
    Ref<Label> _capacityLabel;
    Ref<Image> _ammoProgress;
    Ref<CanvasGroup> _canvasGroup;
    float _disableAlpha = 0.5F;

    bool _reloading = true;
    Maybe<int> _ammo;
    Maybe<int> _capacity;
    float _reloadingDelay = ReloadingDelay;
    std::size_t _spinnerIndex = 0;
};

/// A beacon's capture, in the colour of the side that makes it.
class BeaconHudItem final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void SetProgress(float beaconProgress, bool isAlly);

private:
    Ref<Image> _progress;
    Color _allyColor{0, 0, 1, 1};
    Color _enemyColor{1, 0, 0, 1};
};

class ISelectCharacterClickHandler {
public:
    virtual ~ISelectCharacterClickHandler() = default;
    virtual void OnCharacterClick(const PointerEvent& event) = 0;
};

/// Passes a click on a robot's card to the component of another object.
class SelectCharacterClickHandler final : public PointerTarget {
public:
    void Describe(Fields& fields) override { fields("handler", _handler); }
    bool Takes(Gesture gesture) const override { return gesture == Gesture::Press; }
    void OnPointerClick(const PointerEvent& event) override;

private:
    Ref<SceneObject> _handler;
};

class GuiControllerBenchmarkDebugDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {};

} // namespace Qel::Lumo::Client
