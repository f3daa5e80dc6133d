/*
 * Binds input widgets to model components. The settings supply the widget references, and
 * CustomInit then relies on them to wire events. In the two-way components, model changes reach
 * the widget through setters that do not notify, while user actions return as dispatched intents
 * or, for the dropdown, as a value set in the model; the silent setters keep the two directions
 * from feeding each other. The joystick and the swipe components carry data only from the widget
 * to the model. AddInputComponents registers all of these types, and the validators the text field
 * can use.
 */
#include "base/text.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/components/input_validator.h"
#include "client/gui/gui_content.h"
#include "client/gui/widgets/kit_widgets.h"
#include "platform/assets/asset_fields.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/controls/joystick.h"
#include "platform/ui/controls/slider.h"

namespace Qel::Lumo::Client {
namespace {

/// Typing raises the model's intent, cut to `maxLength` characters if that is above 0.
class GuiViewComponentRichTextInputField final : public GuiViewComponentBase<ModelTextInputComponent> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("inputField", _inputField);
        fields("maxLength", _maxLength);
        fields("validator", _validator);
    }

    void CustomInit() override {
        if (_validator) {
            // The callback holds its own reference to the validator and does not touch this
            // component, so it does not depend on how long the component lives.
            _inputField->SetValidator([validator = _validator](std::u32string& text, int&, char32_t typed) {
                return validator->Validate(text, typed);
            });
        }
        Follow(Model().Text,
               [this](const Maybe<std::string>& text) { _inputField->SetTextWithoutNotify(text.GetOrElse("")); });
        Subscriptions().ListenEvent(_inputField->ValueChanged, [this](const std::string& typed) {
            // With a `maxLength` of 5, "abcdefg" is cut to "abcde". The test for above 0 also
            // keeps a negative setting from turning into a huge size in the cast.
            const std::string text =
                _maxLength > 0 ? Text::Substring(typed, 0, static_cast<std::size_t>(_maxLength)) : typed;
            // The cut text goes straight back into the field, so the surplus vanishes whether or
            // not the model's text ever changes. The silent setter keeps this handler from being
            // called again by its own write.
            _inputField->SetTextWithoutNotify(text);
            // Only the intent is raised; the model's Text is not written here, so accepting the
            // text is up to whoever listens.
            Model().IntentTextChange.Dispatch(this, text);
        });
    }

    Ref<InputField> _inputField;
    int _maxLength = 0;
    AssetRef<InputValidator> _validator;
};

// A click raises the intent with the new state but does not write the model's Value. When Value
// does change, the toggle is set silently, so no second intent follows.
class GuiViewComponentToggle final : public GuiViewComponentBase<ModelToggleInputComponent> {
    void DescribeSettings(Fields& fields) override { fields.Required("toggle", _toggle); }

    void CustomInit() override {
        Follow(Model().Value, [this](bool on) { _toggle->SetOnWithoutNotify(on); });
        Subscriptions().ListenEvent(_toggle->ValueChanged,
                                    [this](bool on) { Model().IntentToggleChanged.Dispatch(this, on); });
    }

    Ref<Toggle> _toggle;
};

/// Only shows the value.
class GuiViewComponentSlider final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields.Required("slider", _slider); }
    // The plain setter starts no loop here, because this class does not listen to the slider.
    void SetValue(float value) override { _slider->SetValue(value); }

    Ref<Slider> _slider;
};

/// The slider keeps the template's maximum until the model's changes.
class GuiViewComponentInputSlider final : public GuiViewComponentBase<ModelComponentInputSlider> {
    void DescribeSettings(Fields& fields) override { fields.Required("slider", _slider); }

    void CustomInit() override {
        Follow(Model().Value, [this](float value) { _slider->SetValueWithoutNotify(value); });
        OnChange(Model().MaxValue, [this](float max) { _slider->SetMaxValue(max); });
        // As with the toggle, dragging only dispatches the wanted value and leaves the model's
        // Value to the listener.
        Subscriptions().ListenEvent(_slider->ValueChanged,
                                    [this](float value) { Model().OnChangeValue.Dispatch(this, value); });
    }

    Ref<Slider> _slider;
};

/// With `usePredefinedDropList` the template's options stay until the model's list changes.
class GuiViewComponentDropdown final : public GuiViewComponentBase<ModelComponentDropdown> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("dropdown", _dropdown);
        fields("usePredefinedDropList", _usePredefinedDropList);
    }

    void CustomInit() override {
        const auto& options = Model().Options;
        // A new list of options still shows the model's choice: the text is often set again to the same value,
        // which tells nobody.
        const auto rebuild = [this] {
            // The options go in before the selection, because Select searches the dropdown's own
            // list.
            _dropdown->SetOptions(Model().Options.Items());
            if (Model().Text.Value()) {
                Select(Model().Text.Value());
            }
        };
        if (!_usePredefinedDropList) {
            rebuild();
        }
        // Whatever changes in the model's list, the whole set of options is replaced, and the
        // selection is looked up again since its index may have moved.
        for (auto* event : {&options.OnAddItem, &options.OnRemoveItem, &options.OnElementChange}) {
            Subscriptions().ListenEvent(*event, rebuild);
        }
        for (auto* event : {&options.OnAddRange, &options.OnClear}) {
            Subscriptions().ListenEvent(*event, rebuild);
        }
        // This comes after the first rebuild, so that the choice is looked up in a filled list.
        // With predefined options it is looked up among the template's.
        Follow(Model().Text, [this](const Maybe<std::string>& text) { Select(text); });
        // The model stores the option's text, not its index, so the choice survives a reordered
        // list. Setting it leads back to Select, which is silent and so ends the round trip.
        Subscriptions().ListenEvent(_dropdown->ValueChanged,
                                    [this](int index) { Model().Text.Set(At(_dropdown->Options(), index)); });
    }

    // Turns a text into an index: with the options "EU" and "US", "US" gives 1. No text, or one
    // that is not listed, gives -1. Of several equal options the first is taken.
    void Select(const Maybe<std::string>& text) {
        const std::vector<std::string>& shown = _dropdown->Options();
        const auto found = text ? std::ranges::find(shown, *text) : shown.end();
        _dropdown->SetValueWithoutNotify(found == shown.end() ? -1 : static_cast<int>(found - shown.begin()));
    }

    Ref<Dropdown> _dropdown;
    bool _usePredefinedDropList = true;
};

// Copies the joystick's state into the model once per frame instead of listening for events, so
// the model holds what the latest frame callback saw. The interactive area is handed over once, at
// the start, and is an optional setting.
class GuiViewComponentJoystickBridge final : public GuiViewComponentBase<ModelComponentJoystick> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("joystick", _joystick);
        fields("interactiveArea", _interactiveArea);
        fields.Required("stick", _stick);
    }

    void CustomInit() override {
        EveryFrame([this] {
            Model().Value.Set(_joystick->Direction());
            Model().IsJoystickVisible.Set(_stick->IsActive());
        });
        Model().InteractiveArea.Set(_interactiveArea);
    }

    void CustomUninit() override { _joystick->Release(); }

    Ref<Joystick> _joystick;
    Ref<RectTransform> _interactiveArea;
    Ref<SceneObject> _stick;
};

/// Clicks on a swipe that goes further than `threshold` on each axis where that is not 0, in that direction.
/// A `maxTime` of 0 is no limit.
class GuiViewComponentSwiped final : public GuiViewComponentBase<ModelComponentClicked> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("button", _button);
        fields("threshold", _threshold);
        fields("minTime", _minTime);
        fields("maxTime", _maxTime);
    }

    void CustomInit() override {
        Subscriptions().ListenEvent(_button->OnSwipe, [this](const SwipeButton::SwipeInfo& swipe) {
            // Both bounds are inclusive. With the default settings a swipe of 0.05 seconds is too
            // short, one of 0.5 passes and one of 1.5 is too long.
            const bool inTime = swipe.Duration >= _minTime && (_maxTime == 0 || swipe.Duration <= _maxTime);
            if (inTime && Passes(swipe.Delta.x, _threshold.x) && Passes(swipe.Delta.y, _threshold.y)) {
                Model().OnEvent.Dispatch(this);
            }
        });
    }

    // The sign of the threshold picks the direction. For -50, a travel of -60 gives 60 > 50 and
    // passes, +60 gives -60 and fails, and exactly -50 fails because the comparison is strict.
    static bool Passes(float travel, float threshold) {
        return threshold == 0 || travel * Sign(threshold) > std::abs(threshold);
    }

    Ref<SwipeButton> _button;
    Vector2 _threshold;
    float _minTime = 0.1F;
    float _maxTime = 1;
};

/// Writes each frame's drag into the model.
class GuiViewComponentSwipeRotation final : public GuiViewComponentBase<ModelComponentVector2> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("button", _button);
        fields("sensitivity", _sensitivity);
    }

    void CustomInit() override {
        // Each drag event replaces the previous value, so the model holds the latest scaled step
        // and not a running total.
        Subscriptions().ListenEvent(_button->Dragged,
                                    [this](Vector2 delta) { Model().Value.Set(delta * _sensitivity); });
    }

    Ref<SwipeButton> _button;
    float _sensitivity = 1;
};

/// Shows one page at a time, with the buttons that make sense on it.
class GuiViewComponentTutorialScroller final : public GuiViewComponentBase<ModelTutorialScrollerComponent> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("nextButton", _nextButton);
        fields.Required("backButton", _backButton);
        fields.Required("battleButton", _battleButton);
        fields("steps", _steps);
    }

    void CustomInit() override {
        // The index is reset before it is followed, so a model that was left on a later page opens
        // on the first one again.
        SetCurrentStepIndex(0);
        Follow(Model().index, [this](int index) { Show(index); });
        Subscriptions().ListenEvent(Model().OnEvent, [this](const GameEventSimpleArg<std::string>& command) {
            // Other commands on the same event are ignored. Stepping past either end is harmless,
            // as the setter clamps the index.
            if (command.Value == "back" || command.Value == "next") {
                SetCurrentStepIndex(Model().index.Value() + (command.Value == "next" ? 1 : -1));
            }
        });
    }

    int LastStep() const { return static_cast<int>(_steps.size()) - 1; }
    // With 3 steps, 3 becomes 2 and -1 becomes 0. With no steps LastStep is -1, so an index of 0
    // becomes -1, a case in which the bounds would be the wrong way round for std::clamp.
    void SetCurrentStepIndex(int index) { Model().index.Set(index < 0 ? 0 : std::min(index, LastStep())); }

    void Show(int current) {
        for (int index = 0; const Ref<SceneObject>& step : _steps) {
            step->SetActive(index++ == current);
        }
        // With 3 pages, the first offers next, the second next and back, and the last back and
        // battle. With one page or none, only the battle button is left.
        const bool hasPages = _steps.size() >= 2;
        _nextButton->SetActive(hasPages && current < LastStep());
        _backButton->SetActive(hasPages && current > 0);
        _battleButton->SetActive(!hasPages || current == LastStep());
    }

    Ref<SceneObject> _nextButton;
    Ref<SceneObject> _backButton;
    Ref<SceneObject> _battleButton;
    std::vector<Ref<SceneObject>> _steps;
};

} // namespace

// The registered names are written out separately from the class names, so renaming a class must
// not change its string if content refers to it.
void AddInputComponents(ContentTypes& types) {
    types.Add<GuiViewComponentDropdown>("GuiViewComponentDropdown");
    types.Add<GuiViewComponentInputSlider>("GuiViewComponentInputSlider");
    types.Add<GuiViewComponentJoystickBridge>("GuiViewComponentJoystickBridge");
    types.Add<GuiViewComponentRichTextInputField>("GuiViewComponentRichTextInputField");
    types.Add<GuiViewComponentSlider>("GuiViewComponentSlider");
    types.Add<GuiViewComponentSwipeRotation>("GuiViewComponentSwipeRotation");
    types.Add<GuiViewComponentSwiped>("GuiViewComponentSwiped");
    types.Add<GuiViewComponentToggle>("GuiViewComponentToggle");
    types.Add<GuiViewComponentTutorialScroller>("GuiViewComponentTutorialScroller");
    types.Add<InputValidator>("InputValidator");
    types.Add<LimitCharsInputValidator>("LimitCharsInputValidator");
}

} // namespace Qel::Lumo::Client
