/*
 * Carries input into the GUI model and attaches side effects to it. Some components turn button
 * clicks, key presses and pointer events into events or flags of a model component; others listen
 * early to such model events to play a sound or notify the tutorial. The two sides share nothing
 * but the model component, so either can be used without the other. The remaining components link
 * a locked element with a control or with a model flag.
 */
#include "client/core/events/meta_tutorial_events.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/gui_content.h"
#include "client/gui/widgets/kit_widgets.h"
#include "client/gui/widgets/locked_content_element.h"
#include "platform/assets/content_types.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/controls/control.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

// All the buttons lead to the same model event. The dispatch passes this component and not the
// button, so listeners cannot tell which one was clicked. An empty list never raises the event.
class GuiViewComponentClicked final : public GuiViewComponentBase<ModelComponentClicked> {
    void DescribeSettings(Fields& fields) override { fields("buttons", _buttons); }

    void CustomInit() override {
        for (const Ref<Button>& button : _buttons) {
            Subscriptions().ListenEvent(*button, [this] { Model().OnEvent.Dispatch(this); });
        }
    }

    std::vector<Ref<Button>> _buttons;
};

/// A click from the keyboard. Several keys in one frame make one.
class GuiViewComponentKeyPressed final : public GuiViewComponentBase<ModelComponentClicked> {
    void DescribeSettings(Fields& fields) override { fields("keys", _keys); }

    // The search stops at the first pressed key, which is why the event is raised at most once a
    // frame. With no keys configured any_of is false and nothing is raised. The input object is
    // looked up once and captured by reference, so it has to outlive the frame callback.
    void CustomInit() override {
        EveryFrame([this, &input = World().Get<Input>()] {
            if (std::ranges::any_of(_keys, [&](KeyCode key) { return input.WasKeyPressed(key); })) {
                Model().OnEvent.Dispatch(this);
            }
        });
    }

    std::vector<KeyCode> _keys;
};

/// Passes an element's pointer events on, without their data.
class GuiViewEventsComponent final : public GuiViewComponentBase<ModelComponentUIEvents> {
    void DescribeSettings(Fields& fields) override { fields.Required("listener", _listener); }

    void CustomInit() override {
        Relay(_listener->Released, Model().OnPointerUp);
        Relay(_listener->Pressed, Model().OnPointerDown);
        Relay(_listener->Entered, Model().OnPointerEnter);
        Relay(_listener->Exited, Model().OnPointerExit);
        Relay(_listener->Clicked, Model().OnPointerClick);
    }

    // The target event takes no arguments, so the pointer data is dropped here. The target is
    // captured by reference, which works because it is a member of the model component and has to
    // live as long as the subscription.
    void Relay(Signal<const PointerEvent&>& source, GameEvent<>& target) {
        Subscriptions().ListenEvent(source, [this, &target](const PointerEvent&) { target.Dispatch(this); });
    }

    Ref<UiEventListener> _listener;
};

/// Base of the components that keep their flag true while the pointer is held down on an object.
class GuiViewComponentPressedNotifierBase : public GuiViewComponentBase<ModelComponentBool> {
    // Called from CustomInit, so an override needs its reference to be loaded by then.
    virtual SceneObject& ButtonObject() const = 0;

    void CustomInit() override {
        // The object needs no listener of its own in advance: an existing one is reused, otherwise
        // one is added.
        auto& trigger = ButtonObject().GetOrAdd<UiEventListener>();
        Subscriptions().ListenEvent(trigger.Pressed, [this](const PointerEvent&) { Model().Value.Set(true); });
        // Only a release clears the flag here; the pointer leaving the object does not.
        Subscriptions().ListenEvent(trigger.Released, [this](const PointerEvent&) { Model().Value.Set(false); });
    }
};

class GuiViewComponentPressedNotifier final : public GuiViewComponentPressedNotifierBase {
    void DescribeSettings(Fields& fields) override { fields.Required("buttonObject", _buttonObject); }
    SceneObject& ButtonObject() const override { return *_buttonObject; }

    Ref<SceneObject> _buttonObject;
};

// Differs from the class above only in its setting: it takes a button and listens on that button's
// object.
class GuiViewComponentPressedNotifierButton final : public GuiViewComponentPressedNotifierBase {
    void DescribeSettings(Fields& fields) override { fields.Required("button", _button); }
    SceneObject& ButtonObject() const override { return _button->Object(); }

    Ref<Button> _button;
};

/// Sounds before the screen reacts, which may be by closing.
class GuiViewComponentPlaySound final : public GuiViewComponentBase<ModelComponentClicked>, public INeedInjection {
    void DescribeSettings(Fields& fields) override { fields("sound", _sound); }
    // The service may be absent. The pointer is then null, CustomInit subscribes to nothing, and
    // the component stays silent. Injection therefore has to come before CustomInit.
    void Inject(DiContainer& container) override { _soundService = container.TryResolve<ISoundService>(); }

    void CustomInit() override {
        if (_soundService) {
            Subscriptions().ListenEventEarly(Model().OnEvent, [this] { _soundService->SendUISoundEvent(_sound); });
        }
    }

    UISoundEventTypes _sound = UISoundEventTypes::GenericButton;
    ISoundService* _soundService = nullptr;
};

// A new value also has to be added to the name list below, and it needs its own PlayOn call in
// GuiViewComponentEventSoundPlayer, or sounds configured for it will not play.
enum class PointerEventType { Click, PointerUp, PointerDown, PointerEnter, PointerExit };
QEL_ENUM_NAMES(PointerEventType, Click, PointerUp, PointerDown, PointerEnter, PointerExit);

/// Of several sounds for one kind of event, the first counts.
class GuiViewComponentEventSoundPlayer final : public GuiViewComponentBase<ModelComponentUIEvents>,
                                               public INeedInjection {
    // An entry that leaves out both fields means the generic button sound on a click.
    struct SoundDescription {
        PointerEventType type = PointerEventType::Click;
        UISoundEventTypes sound = UISoundEventTypes::GenericButton;

        void Describe(Fields& fields) {
            fields("type", type);
            fields("sound", sound);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("sounds", _sounds); }
    void Inject(DiContainer& container) override { _soundService = container.TryResolve<ISoundService>(); }

    void CustomInit() override {
        PlayOn(Model().OnPointerClick, PointerEventType::Click);
        PlayOn(Model().OnPointerDown, PointerEventType::PointerDown);
        PlayOn(Model().OnPointerUp, PointerEventType::PointerUp);
        PlayOn(Model().OnPointerEnter, PointerEventType::PointerEnter);
        PlayOn(Model().OnPointerExit, PointerEventType::PointerExit);
    }

    // Chooses the sound once, at initialization. With entries Click A, PointerDown B and Click C,
    // the search for Click stops at A, and C is never used. A kind of event without an entry, or a
    // missing service, gets no subscription at all.
    void PlayOn(GameEvent<>& event, PointerEventType type) {
        const auto description = std::ranges::find(_sounds, type, &SoundDescription::type);
        if (_soundService && description != _sounds.end()) {
            Subscriptions().ListenEventEarly(
                event, [this, sound = description->sound] { _soundService->SendUISoundEvent(sound); });
        }
    }

    std::vector<SoundDescription> _sounds;
    ISoundService* _soundService = nullptr;
};

/// Tells the meta tutorial of a click before the screen reacts.
template <class TModelComponent, auto Click>
class TutorialEventDispatcher final : public GuiViewComponentBase<TModelComponent>, public INeedInjection {
    void DescribeSettings(Fields& fields) override { fields("eventName", _eventName); }
    // The click handler uses _events without a check, so it has to be filled before the first
    // click arrives.
    void Inject(DiContainer& container) override { container.Fill(_events); }

    void CustomInit() override {
        // Click is a pointer to a member, and .* picks that event from the model, so one template
        // serves both model types. The explicit this-> is required because the base class depends
        // on a template parameter and its members are not found by plain name.
        this->Subscriptions().ListenEventEarly(this->Model().*Click,
                                               [this] { _events->NotifyGeneralEvent(_eventName); });
    }

    std::string _eventName;
    MetaTutorialEventsAggregator* _events = nullptr;
};

using GuiViewComponentDispatchMetaTutorialEventOnClicked =
    TutorialEventDispatcher<ModelComponentClicked, &ModelComponentClicked::OnEvent>;
using GuiViewComponentMetaTutorialEventDispatcherOnEvent =
    TutorialEventDispatcher<ModelComponentUIEvents, &ModelComponentUIEvents::OnPointerClick>;

/// Lets a control be used only while a locked element is shown, or with `invert` only while it is not.
class GuiViewComponentChangeInteractionByLockedContentElement final : public SceneComponent,
                                                                      public IGuiViewAnimationComponent {
    void Describe(Fields& fields) override {
        fields.Required("lockedContentElement", _lockedContentElement);
        fields("invert", _invert);
        fields.Required("interactable", _interactable);
    }

    // The direct call after subscribing gives the control its right state at once; otherwise it
    // would keep its initial state until the element first changes.
    void Init(IProcessAggregator&) override {
        _subscriptions.ListenEvent(_lockedContentElement->OnChangeUnlocking, [this] { UpdateUnlocking(); });
        UpdateUnlocking();
    }

    // The handler captures this, so the subscription must not outlive the component. The class
    // does not derive from GuiViewComponentBase and therefore keeps and ends its own
    // subscriptions.
    void Uninit() override { _subscriptions.Unsubscribe(); }
    // The inequality flips the flag when _invert is set. While unlocking, true != false enables
    // the control, and with _invert true != true disables it.
    void UpdateUnlocking() { _interactable->SetInteractable(_lockedContentElement->IsUnlocking() != _invert); }

    Ref<LockedContentElement> _lockedContentElement;
    bool _invert = false;
    Ref<Control> _interactable;
    SubscribeAggregator _subscriptions;
};

// Works in the opposite direction to the component above: the model's flag is written to the
// locked element, where true sets the external lock.
class GuiViewChangeLockingContent final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("lockedContentElement", _lockedContentElement); }
    void SetValue(bool shown) override { _lockedContentElement->ChangeExternalLock(shown); }

    Ref<LockedContentElement> _lockedContentElement;
};

} // namespace

// Both tutorial aliases are instances of one template and are registered as separate types.
// LockedContentElement is declared in a widget header but is registered here.
void AddClickComponents(ContentTypes& types) {
    types.Add<GuiViewChangeLockingContent>("GuiViewChangeLockingContent");
    types.Add<GuiViewComponentChangeInteractionByLockedContentElement>(
        "GuiViewComponentChangeInteractionByLockedContentElement");
    types.Add<GuiViewComponentClicked>("GuiViewComponentClicked");
    types.Add<GuiViewComponentDispatchMetaTutorialEventOnClicked>("GuiViewComponentDispatchMetaTutorialEventOnClicked");
    types.Add<GuiViewComponentEventSoundPlayer>("GuiViewComponentEventSoundPlayer");
    types.Add<GuiViewComponentKeyPressed>("GuiViewComponentKeyPressed");
    types.Add<GuiViewComponentMetaTutorialEventDispatcherOnEvent>("GuiViewComponentMetaTutorialEventDispatcherOnEvent");
    types.Add<GuiViewComponentPlaySound>("GuiViewComponentPlaySound");
    types.Add<GuiViewComponentPressedNotifier>("GuiViewComponentPressedNotifier");
    types.Add<GuiViewComponentPressedNotifierButton>("GuiViewComponentPressedNotifierButton");
    types.Add<GuiViewEventsComponent>("GuiViewEventsComponent");
    types.Add<LockedContentElement>("LockedContentElement");
}

} // namespace Qel::Lumo::Client
