/*
 * Turns values from the GUI model into the visible state of scene objects: active or not, enabled,
 * see-through or open to input. Each component lists its targets and settings in a Describe
 * method, and a value then reaches SetValue, or a lambda following a model field, which writes to
 * the target. Apart from a looked-up component, a remembered color, a running animation and a fade
 * direction, the components hold only configuration. AddActivationComponents registers them
 * together with the conditions that one of them uses.
 */
#include "client/gui/binding/view_component.h"
#include "client/gui/components/conditions.h"
#include "client/gui/core/gui_exceptions.h"
#include "client/gui/gui_content.h"
#include "platform/assets/content_types.h"
#include "platform/math/curve.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/graphic.h"

namespace Qel::Lumo::Client {
namespace {

using Objects = std::vector<Ref<SceneObject>>;

// Null entries are skipped, so a list may have unfilled slots, and an empty list does nothing.
// Objects are switched in list order; callers that pass several lists rely on later calls
// overriding earlier ones.
void SetAllActive(const Objects& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// The target has to stay a required field, because SetValue dereferences it without a check.
class GuiViewComponentSceneObjectActive final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("selectedSceneObject", _selectedSceneObject); }
    void SetValue(bool shown) override { _selectedSceneObject->SetActive(shown); }

    Ref<SceneObject> _selectedSceneObject;
};

// The list is optional here, since SetAllActive copes with an empty list and with null entries.
class GuiViewComponentSceneObjectsActive final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields("sceneObjects", _sceneObjects); }
    void SetValue(bool shown) override { SetAllActive(_sceneObjects, shown); }

    Objects _sceneObjects;
};

/// Enables the target's component of the class named by `component`, such as Image.
class GuiViewComponentSceneComponentActive final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("target", _target);
        fields.Required("component", _className);
    }

    // Resolves the class name once, so that SetValue can use the stored reference instead of
    // searching for every value. It needs _target and _className to be read already. If the object
    // has several components of the class, the first in Components() order is taken.
    void OnLoaded() override {
        const auto& all = _target->Components();
        const auto found = std::ranges::find(all, _className, [](const auto& one) { return ClassNameOf(*one); });
        if (found == all.end()) {
            // A name that matches nothing stops here with both names in the message, rather than
            // leaving _component empty for SetValue to dereference.
            throw ArgumentException(Format("'{0}' has no component {1}", _target->Name(), _className));
        }
        _component = found->get();
    }

    void SetValue(bool shown) override { _component->SetEnabled(shown); }

    Ref<SceneObject> _target;
    std::string _className;
    // Derived by OnLoaded from the two fields above, which is why DescribeTargets does not list
    // it.
    Ref<SceneComponent> _component;
};

/// Shows one set of objects for true and another for false.
class GuiViewComponentSceneObjectsState final : public GuiViewComponentValueBase<ModelComponentBool, bool> {
    void DescribeSettings(Fields& fields) override {
        fields("whenActive", _whenActive);
        fields("whenDisabled", _whenDisabled);
    }

    // The order decides for an object that is in both lists: the second call wins. With true such
    // an object is first switched on and then off; with false it ends up on.
    void SetValue(bool value) override {
        SetAllActive(_whenActive, value);
        SetAllActive(_whenDisabled, !value);
    }

    Objects _whenActive;
    Objects _whenDisabled;
};

/// The same for whether the text is `targetValue`. An absent text matches nothing, not even the empty one.
class GuiViewComponentObjectsToggleOnTextMatch final : public GuiViewComponentBase<ModelComponentText> {
    void DescribeSettings(Fields& fields) override {
        fields("targetValue", _targetValue);
        fields("whenActive", _whenActive);
        fields("whenDisabled", _whenDisabled);
    }

    // The two tests are opposites, so for each text one list is switched on and the other off. An
    // absent text counts as a mismatch and switches _whenDisabled on. The comparison is exact,
    // including case.
    void CustomInit() override {
        Follow(Model().Text, [this](const Maybe<std::string>& text) {
            SetAllActive(_whenActive, text == _targetValue);
            SetAllActive(_whenDisabled, text != _targetValue);
        });
    }

    std::string _targetValue;
    Objects _whenActive;
    Objects _whenDisabled;
};

/// Where groups share a target, the last one decides.
class GuiViewComponentSceneObjectActivateWithIntCondition final : public GuiViewComponentIntBase {
    struct GroupConfig {
        Ref<Condition> condition;
        Objects targets;
        // The condition result for which the targets are on. With the default of false they are
        // shown while the condition fails.
        bool activeValue = false;

        void Describe(Fields& fields) {
            fields.Required("condition", condition);
            fields("targets", targets);
            fields("activeValue", activeValue);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("groupConfigs", _groupConfigs); }

    // Every group is written for each value, including those whose condition fails, so targets are
    // also switched off again. The equality makes activeValue choose the sense: with a condition
    // that holds only for 3 and activeValue true, value 3 gives true == true and shows the
    // targets, while 4 gives false == true and hides them. With activeValue false both results are
    // reversed.
    void SetValue(int value) override {
        for (const GroupConfig& group : _groupConfigs) {
            SetAllActive(group.targets, group.condition->Check(value) == group.activeValue);
        }
    }

    std::vector<GroupConfig> _groupConfigs;
};

/// Shows as many of its widgets as the value says.
class GuiViewComponentPlayerMechCount final : public GuiViewComponentIntBase {
    void DescribeSettings(Fields& fields) override { fields("mechWidgets", _mechWidgets); }

    // Widgets are filled from the front of the list. With four widgets and a value of 2, indexes 0
    // and 1 are below 2 and go on, while 2 and 3 go off. Zero or a negative value hides them all,
    // and a value above the list size simply shows them all.
    void SetValue(int value) override {
        for (int index = 0; const Ref<SceneObject>& widget : _mechWidgets) {
            widget->SetActive(index++ < value);
        }
    }

    Objects _mechWidgets;
};

/// By default the target is a placeholder, shown while there is no picture.
class GuiViewComponentActiveSceneObjectIfImgNull final : public GuiViewComponentBase<ModelComponentImage> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("activeIfNull", _activeIfNull);
    }

    void CustomInit() override {
        // The negation binds before the comparison, so this reads (no sprite) == _activeIfNull.
        // With the default, a missing sprite gives true == true and shows the target; with the
        // setting false, the target shows only while there is a sprite.
        Follow(Model().Img, [this](const Sprite& sprite) { _target->SetActive(!sprite == _activeIfNull); });
    }

    Ref<SceneObject> _target;
    bool _activeIfNull = true;
};

/// Switches the object at once, and plays a curve of alpha over seconds on the group.
class GuiViewComponentSceneObjectActiveWithAlphaAnimation final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("selectedSceneObject", _selectedSceneObject);
        fields.Required("group", _group);
        fields.Required("turnOnAnimation", _turnOnAnimation);
        fields.Required("turnOffAnimation", _turnOffAnimation);
    }

    // The object does not wait for the turn-off curve: it is inactive before that curve starts.
    // The handle is kept so that a new value can replace a curve still playing, as two routines
    // would otherwise write the same alpha.
    void SetValue(bool shown) override {
        _selectedSceneObject->SetActive(shown);
        Restart(_animation, Animate(shown ? &_turnOnAnimation : &_turnOffAnimation));
    }

    // The routine lives on after SetValue returns, so it takes a pointer to a curve that is a
    // member of the component, not a temporary.
    Routine Animate(const Curve* curve) {
        const float start = Time().now;
        // Written before the first wait, so that no yielded frame keeps the alpha from before.
        _group->SetAlpha(curve->Evaluate(0));
        // The time is tested before the wait and the curve read after it, so the last write falls
        // past the end. With a duration of 0.5 and frames at 0.4 and 0.6, the test passes at 0.4,
        // the curve is read at 0.6, and then the loop ends. Stopping earlier could leave the group
        // short of its final alpha.
        while (Time().now - start <= curve->Duration()) {
            co_yield NextFrame;
            _group->SetAlpha(curve->Evaluate(Time().now - start));
        }
    }

    Ref<SceneObject> _selectedSceneObject;
    Ref<CanvasGroup> _group;
    Curve _turnOnAnimation;
    Curve _turnOffAnimation;
    RoutineHandle _animation;
};

class GuiViewComponentGraphicAlpha final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("graphic", _graphic);
        fields("onValue", _onValue);
        fields("offValue", _offValue);
    }

    // The color must be read before the base initializes: SetValue builds on _color, and a value
    // delivered during that call would otherwise paint a default color.
    void CustomInit() override {
        _color = _graphic->GetColor();
        GuiViewComponentBoolBase::CustomInit();
    }

    // Only the alpha varies; the rest comes from the color read at initialization. A color set
    // elsewhere later is overwritten by the next value.
    void SetValue(bool shown) override { _graphic->SetColor(_color.WithAlpha(shown ? _onValue : _offValue)); }

    Ref<Graphic> _graphic;
    float _onValue = 1;
    float _offValue = 0;
    Color _color;
};

// The value is passed on as it is, with no clamping here.
class GuiViewComponentCanvasGroupAlpha final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields.Required("group", _group); }
    void SetValue(float value) override { _group->SetAlpha(value); }

    Ref<CanvasGroup> _group;
};

// Jumps between two alphas without a fade. Only the alpha is written, so the object stays active
// even at _offValue.
class GuiViewComponentCanvasGroupToggleAlpha final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("group", _group);
        fields("onValue", _onValue);
        fields("offValue", _offValue);
    }
    void SetValue(bool shown) override { _group->SetAlpha(shown ? _onValue : _offValue); }

    Ref<CanvasGroup> _group;
    float _onValue = 1;
    float _offValue = 0;
};

/// Fades the group in and out, by so much alpha a second.
class GuiViewComponentCanvasGroupVisible final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields.Required("canvasGroup", _canvasGroup);
        fields("alphaSpeedUpChange", _alphaSpeedUpChange);
        fields("alphaSpeedDownChange", _alphaSpeedDownChange);
        fields("onValue", _onValue);
        fields("offValue", _offValue);
        fields("immediatelyDefault", _immediatelyDefault);
        fields("default", _default);
    }

    void CustomInit() override {
        GuiViewComponentBoolBase::CustomInit();
        // Without this setting the fade starts from whatever alpha the group already has. A
        // default outside the range from _offValue to _onValue is clamped on the first frame
        // update.
        if (_immediatelyDefault) {
            _canvasGroup->SetAlpha(_default);
        }
        // Both speeds are configured as positive numbers, and the sign is applied here. With an up
        // speed of 2, a frame of 0.1 seconds raises the alpha from 0.5 to 0.7, and the clamp stops
        // it at _onValue. A speed of 0, the default, gives no movement in that direction. The
        // update keeps running at the limits, so an alpha set elsewhere is moved back over time.
        EveryFrame([this] {
            const float speed = _shown ? _alphaSpeedUpChange : -_alphaSpeedDownChange;
            _canvasGroup->SetAlpha(Clamp(_canvasGroup->Alpha() + speed * Time().delta, _offValue, _onValue));
        });
    }

    // Only the direction is recorded, and the frame update does the rest. A change in mid-fade
    // therefore turns around from the current alpha without a jump.
    void SetValue(bool shown) override { _shown = shown; }

    Ref<CanvasGroup> _canvasGroup;
    float _alphaSpeedUpChange = 0;
    float _alphaSpeedDownChange = 0;
    float _onValue = 1;
    float _offValue = 0;
    bool _immediatelyDefault = false;
    float _default = 0;
    bool _shown = false;
};

// Leaves alpha and activity alone, so it can be combined with the components above on one group.
class GuiViewComponentCanvasGroupInteraction final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("group", _group); }
    void SetValue(bool shown) override { _group->SetInteractable(shown); }

    Ref<CanvasGroup> _group;
};

class GuiViewComponentButtonInteractable final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("button", _button); }
    void SetValue(bool shown) override { _button->SetInteractable(shown); }

    Ref<Button> _button;
};

class GuiViewComponentToggleInteractable final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("toggle", _toggle); }
    void SetValue(bool shown) override { _toggle->SetInteractable(shown); }

    Ref<Toggle> _toggle;
};

} // namespace

// The classes above sit in an unnamed namespace and cannot be named from other source files, so a
// new component has to be registered here. The conditions are declared in a header but are
// registered here too.
void AddActivationComponents(ContentTypes& types) {
    types.Add<AndCondition>("AndCondition");
    types.Add<ComparisonCondition>("ComparisonCondition");
    types.Add<GuiViewComponentActiveSceneObjectIfImgNull>("GuiViewComponentActiveSceneObjectIfImgNull");
    types.Add<GuiViewComponentButtonInteractable>("GuiViewComponentButtonInteractable");
    types.Add<GuiViewComponentCanvasGroupAlpha>("GuiViewComponentCanvasGroupAlpha");
    types.Add<GuiViewComponentCanvasGroupInteraction>("GuiViewComponentCanvasGroupInteraction");
    types.Add<GuiViewComponentCanvasGroupToggleAlpha>("GuiViewComponentCanvasGroupToggleAlpha");
    types.Add<GuiViewComponentCanvasGroupVisible>("GuiViewComponentCanvasGroupVisible");
    types.Add<GuiViewComponentGraphicAlpha>("GuiViewComponentGraphicAlpha");
    types.Add<GuiViewComponentObjectsToggleOnTextMatch>("GuiViewComponentObjectsToggleOnTextMatch");
    types.Add<GuiViewComponentPlayerMechCount>("GuiViewComponentPlayerMechCount");
    types.Add<GuiViewComponentSceneComponentActive>("GuiViewComponentSceneComponentActive");
    types.Add<GuiViewComponentSceneObjectActivateWithIntCondition>(
        "GuiViewComponentSceneObjectActivateWithIntCondition");
    types.Add<GuiViewComponentSceneObjectActive>("GuiViewComponentSceneObjectActive");
    types.Add<GuiViewComponentSceneObjectActiveWithAlphaAnimation>(
        "GuiViewComponentSceneObjectActiveWithAlphaAnimation");
    types.Add<GuiViewComponentSceneObjectsActive>("GuiViewComponentSceneObjectsActive");
    types.Add<GuiViewComponentSceneObjectsState>("GuiViewComponentSceneObjectsState");
    types.Add<GuiViewComponentToggleInteractable>("GuiViewComponentToggleInteractable");
    types.Add<OrCondition>("OrCondition");
}

} // namespace Qel::Lumo::Client
