/*
 * Keeps one visible state for a button and decides from it whether a click counts. Pointer events
 * set the hover and pressed flags, while the setters write the disable and selected components or
 * the default state; both ways end in `UpdateState`, which picks a state by priority. `SetState`
 * then writes it to the state text and to the flags, and the click handler reads that text back.
 */
#include "client/gui/binding/button.h"

#include "client/gui/binding/model_components.h"

namespace Qel::Lumo::Client {

GuiComponentButton::GuiComponentButton(std::string buttonId, ModelsComponentContainer& parentContainer,
                                       std::vector<std::string> customStates)
    : _buttonId(std::move(buttonId)), _parentContainer(&parentContainer), _customStates(std::move(customStates)) {}

// Puts the default state back to normal, so `SetDefaultState` has to be called after the start to
// last. The disable and selected values are not reset: what was set before the start is shown by
// the `UpdateState` at the end.
void GuiComponentButton::CustomInit() {
    _defaultState = StateNormal;
    Clear();
    ModelsComponentContainer& model = SubModel();
    // The constructor that takes an id also sets the parent, so the pointer is not null here.
    if (!_buttonId.empty()) {
        _parentContainer->SubContainer(_buttonId, Model().ComponentContainer.Value());
    }
    model.RegistryComponent("disable", _disableComponent);
    model.RegistryComponent("selected", _selectComponent);
    model.RegistryComponent("state", _stateComponent);

    auto& events = model.Registry<ModelComponentUIEvents>("events");
    Subscriptions().ListenEvent(events.OnPointerClick, [this] { HandleClick(); });
    Subscriptions().ListenEvent(events.OnPointerDown, [this] { SetPointer(_hoverNow, true); });
    Subscriptions().ListenEvent(events.OnPointerUp, [this] { SetPointer(_hoverNow, false); });
    Subscriptions().ListenEvent(events.OnPointerEnter, [this] { SetPointer(true, _pressedNow); });
    // Leaving also drops the press, so a pointer that comes back while still held down shows
    // hover, not pressed.
    Subscriptions().ListenEvent(events.OnPointerExit, [this] { SetPointer(false, false); });

    std::vector<std::string> states(AllStates.begin(), AllStates.end());
    states.insert(states.end(), _customStates.begin(), _customStates.end());
    // A custom state "locked" gets the flag "lockedState". The list keeps plain pointers, so the
    // model has to keep these components while the list is in use.
    for (const std::string& state : states) {
        _stateFlags.emplace_back(state, &model.Bool(state + "State"));
    }
    UpdateState();
}

void GuiComponentButton::SetDisable(bool disable) {
    _disableComponent->Value.Set(disable);
    UpdateState();
}

void GuiComponentButton::SetSelect(bool select) {
    _selectComponent->Value.Set(select);
    UpdateState();
}

void GuiComponentButton::SetDefaultState(std::string state) {
    _defaultState = std::move(state);
    UpdateState();
}

// A name outside the list turns all the flags off, while the text still carries it.
void GuiComponentButton::SetState(const std::string& state) {
    _stateComponent->Text.Set(state);
    for (const auto& [name, flag] : _stateFlags) {
        flag->Value.Set(name == state);
    }
}

// Until `CustomInit` fills the list again, `SetState` changes the text alone.
void GuiComponentButton::Clear() {
    _stateFlags.clear();
    _hoverNow = _pressedNow = false;
}

bool GuiComponentButton::Shows(const char* state) const {
    return _stateComponent->TextOrEmpty() == state;
}

void GuiComponentButton::SetPointer(bool hover, bool pressed) {
    _hoverNow = hover;
    _pressedNow = pressed;
    UpdateState();
}

// Disabled wins over selected, selected over pressed, and pressed over hover. A selected button
// that is pressed therefore keeps showing "selected".
void GuiComponentButton::UpdateState() {
    if (_disableComponent->Value.Value()) {
        SetState(StateDisable);
    } else if (_selectComponent->Value.Value()) {
        SetState(StateSelected);
    } else if (_pressedNow) {
        SetState(StatePressed);
    } else {
        SetState(_hoverNow ? StateHover : _defaultState);
    }
}

// Goes by the state on show, not by the disable component, so `SetState` with "disable" also
// blocks clicks until the next `UpdateState`.
void GuiComponentButton::HandleClick() {
    if (!Shows(StateDisable) && (CanClickAtSelection || !Selected())) {
        OnClick.Dispatch(this);
    }
}

// The animations join the nested model that already holds the button's own components.
void GuiComponentAnimatedButton::CustomInit() {
    GuiComponentButton::CustomInit();
    SubModel().RegistryComponent("showAnimation", showAnimation);
    SubModel().RegistryComponent("clickAnimation", clickAnimation);
    SubModel().RegistryComponent("hideAnimation", hideAnimation);
}

} // namespace Qel::Lumo::Client
