#pragma once

#include "client/gui/binding/view_component.h"
#include "platform/ui/controls/joystick.h"

namespace Qel::Lumo::Client {

/// The stick with which an ability is aimed. It is shown while the ability's guideline is.
struct ModelComponentAbilityJoystick final : ModelComponentBase {
    ModelComponentBool JoystickInteractable;

    /// Registers "joystickVisible" in the container.
    void Init(const ModelComponentBool& abilityGuidelineEnabled, ModelsComponentContainer& container) {
        _subscriptions.ListenEvent(abilityGuidelineEnabled.Value,
                                   [&visible = container.Bool("joystickVisible")](
                                       const GenericEventArg<bool>& enabled) { visible.Value.Set(enabled.Value); });
    }

private:
    SubscribeAggregator _subscriptions;
};

/// A joystick whose knob can be held still.
class AbilityJoystick final : public Joystick {
public:
    bool MovementEnabled = false;

    void OnDrag(const PointerEvent& event) override {
        if (MovementEnabled) {
            Joystick::OnDrag(event);
        }
    }
};

class GuiViewComponentAbilityJoystick final : public GuiViewComponentBase<ModelComponentAbilityJoystick> {
    void DescribeSettings(Fields& fields) override { fields.Required("abilityJoystick", _abilityJoystick); }
    void CustomInit() override {
        Follow(Model().JoystickInteractable.Value,
               [this](bool enabled) { _abilityJoystick->MovementEnabled = enabled; });
    }

    Ref<AbilityJoystick> _abilityJoystick;
};

} // namespace Qel::Lumo::Client
