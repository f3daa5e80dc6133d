#pragma once

#include "client/gui/binding/controller_component.h"

namespace Qel::Lumo::Client {

/// Turns the pointer events of its nested view into a visual state, and into clicks that respect that state.
/// Its model has "events", "disable", "selected", the text "state", and a flag "<name>State" for every state.
class GuiComponentButton : public GuiControllerSubComponent {
public:
    static constexpr const char* StateNormal = "normal";
    static constexpr const char* StateHover = "hover";
    static constexpr const char* StatePressed = "pressed";
    static constexpr const char* StateSelected = "selected";
    static constexpr const char* StateDisable = "disable";
    static constexpr std::array AllStates{StateNormal, StateHover, StatePressed, StateSelected, StateDisable};

    GuiComponentButton() = default;
    /// A button that, when it starts, enters itself in the parent model under this id.
    GuiComponentButton(std::string buttonId, ModelsComponentContainer& parentContainer,
                       std::vector<std::string> customStates = {});

    void SetDisable(bool disable);
    void SetSelect(bool select);
    /// The state shown when no other applies.
    void SetDefaultState(std::string state);
    /// Shows a state until something about the button changes.
    void SetState(const std::string& state);
    void Clear();
    bool Selected() const { return Shows(StateSelected); }

    bool CanClickAtSelection = false;
    GameEvent<> OnClick;

protected:
    void CustomInit() override;

private:
    bool Shows(const char* state) const;
    void SetPointer(bool hover, bool pressed);
    void UpdateState();
    void HandleClick();

    std::string _buttonId;
    ModelsComponentContainer* _parentContainer = nullptr;
    std::vector<std::string> _customStates;
    std::shared_ptr<ModelComponentBool> _disableComponent = std::make_shared<ModelComponentBool>();
    std::shared_ptr<ModelComponentBool> _selectComponent = std::make_shared<ModelComponentBool>();
    std::shared_ptr<ModelComponentText> _stateComponent = std::make_shared<ModelComponentText>();
    std::vector<std::pair<std::string, ModelComponentBool*>> _stateFlags;
    std::string _defaultState = StateNormal;
    bool _hoverNow = false;
    bool _pressedNow = false;
};

/// A button with three animations, which its screen plays.
class GuiComponentAnimatedButton final : public GuiComponentButton {
public:
    using GuiComponentButton::GuiComponentButton;

    const std::shared_ptr<ModelComponentRichAnimation> showAnimation = std::make_shared<ModelComponentRichAnimation>();
    const std::shared_ptr<ModelComponentRichAnimation> clickAnimation = std::make_shared<ModelComponentRichAnimation>();
    const std::shared_ptr<ModelComponentRichAnimation> hideAnimation = std::make_shared<ModelComponentRichAnimation>();

private:
    void CustomInit() override;
};

} // namespace Qel::Lumo::Client
