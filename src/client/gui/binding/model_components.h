#pragma once

#include <any>

#include "base/signal.h"
#include "client/core/observables/notifier_list.h"
#include "client/gui/binding/view_model.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "platform/ui/alignment.h"

namespace Qel::Platform {
class Camera;
class RectTransform;
class SceneObject;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

// The model components beyond the everyday ones of view_model.h. The view raises the events called intents, and the
// controller decides what to write back.

// Values

struct ModelComponentDate final : ModelComponentGeneric<DateTime> {};
struct ModelComponentTimeSpan final : ModelComponentGeneric<TimeSpan> {};
struct ModelComponentAnimationCurve final : ModelComponentGeneric<Curve> {};
struct ModelComponentVector2 final : ModelComponentGeneric<Vector2> {};
struct ModelComponentVector3 final : ModelComponentGeneric<Vector3> {};
struct ModelComponentRectTransform final : ModelComponentGeneric<Ref<RectTransform>> {};

struct ModelComponentVector2AlwaysNotifiable final : ModelComponentBase {
    NotifierProperty<Vector2> Value{TypeDispatchEventMode::Always};
};

struct ModelComponentDoubleFloat final : ModelComponentBase {
    NotifierProperty<float> Value1;
    NotifierProperty<float> Value2;
};

struct ModelComponentMinMax final : ModelComponentBase {
    NotifierProperty<float> Min;
    NotifierProperty<float> Max;
};

struct ModelComponentGradient final : ModelComponentBase {
    NotifierProperty<Color> StartColor{Color::Clear};
    NotifierProperty<Color> EndColor{Color::Clear};
};

/// A picture that a camera renders: "texture:Name".
struct ModelComponentTexture final : ModelComponentBase {
    NotifierProperty<Sprite> Img;
};

/// The arguments of a text with placeholders.
struct ModelComponentTextArgs final : ModelComponentBase {
    NotifierProperty<std::vector<std::string>> Args;
};

struct GuiModelComponentAncor final : ModelComponentBase {
    NotifierProperty<Alignment> Anchor;
};

/// Only `Set` raises the event.
struct ModelComponentKeyObject final : ModelComponentBase {
    std::string Key;
    std::any Value;
    bool ExistValue = false;
    GameEvent<> OnChange;

    void Set(std::string key, std::any value) {
        Key = std::move(key);
        Value = std::move(value);
        ExistValue = true;
        OnChange.Dispatch(this);
    }
};

// Places

struct ModelComponentTransform : ModelComponentBase {
    NotifierProperty<Ref<SceneObject>> Target;
};

/// The view keeps an element over the point of the screen where the camera sees the target.
struct ModelComponentViewportMover final : ModelComponentTransform {
    Ref<Camera> camera;
};

/// Named elements that the view reports.
struct ModelComponentReferences final : ModelComponentBase {
    NotifierDictionary<std::string, Ref<RectTransform>> References;
};

// Input

struct ModelComponentUIEvents final : ModelComponentBase {
    GameEvent<> OnPointerDown;
    GameEvent<> OnPointerUp;
    GameEvent<> OnPointerEnter;
    GameEvent<> OnPointerExit;
    GameEvent<> OnPointerClick;
};

struct ModelTextInputComponent final : ModelComponentBase {
    GameEvent<GameEventSimpleArg<std::string>> IntentTextChange;
    NotifierProperty<Maybe<std::string>> Text;
};

struct ModelToggleInputComponent final : ModelComponentGeneric<bool> {
    GameEvent<GameEventSimpleArg<bool>> IntentToggleChanged;
};

struct ModelComponentInputSlider final : ModelComponentGeneric<float> {
    GameEvent<GameEventSimpleArg<float>> OnChangeValue;
    NotifierProperty<float> MaxValue;
};

/// The view writes the player's choice into `Text`.
struct ModelComponentDropdown final : ModelComponentBase {
    NotifierProperty<Maybe<std::string>> Text;
    NotifierList<std::string> Options;
};

/// Written by the view, every frame.
struct ModelComponentJoystick final : ModelComponentGeneric<Vector2> {
    NotifierProperty<Ref<RectTransform>> InteractiveArea;
    NotifierProperty<bool> IsJoystickVisible;
};

// Scrolling and paging

struct ModelComponentScrollTarget final : ModelComponentBase {
    struct Request {
        int index = 0;
        bool instantly = false;
    };

    GameEvent<GameEventSimpleArg<int>> OnDragToTarget;
    NotifierProperty<Request> SetTarget{TypeDispatchEventMode::Always};
};

/// Brings an element of a scroll view into sight. Each request starts the move and returns a routine that waits for it.
struct ModelComponentRichScroll final : ModelComponentBase {
    using Element = NotifierProperty<Ref<RectTransform>>;

    Element FirstElement{TypeDispatchEventMode::Always};
    Element CentralElement{TypeDispatchEventMode::Always};
    Element LastElement{TypeDispatchEventMode::Always};
    /// Set by the view.
    std::function<Routine()> moveProcess;

    Routine MakeFirst(const Ref<RectTransform>& element) { return Move(FirstElement, element); }
    Routine MakeCentral(const Ref<RectTransform>& element) { return Move(CentralElement, element); }
    Routine MakeLast(const Ref<RectTransform>& element) { return Move(LastElement, element); }

private:
    Routine Move(Element& place, const Ref<RectTransform>& element) {
        place.Set(element);
        return moveProcess ? moveProcess() : Routine();
    }
};

/// The controller sends "back" and "next"; the view keeps `index`.
struct ModelTutorialScrollerComponent final : ModelComponentEvent<GameEventSimpleArg<std::string>> {
    NotifierProperty<int> index;
};

// The battle HUD

struct ModelComponentMinimap final : ModelComponentBase {
    NotifierProperty<Vector2> Position;
};

/// The crosshair's confirmations.
struct ModelComponentHitVisualizer final : ModelComponentBase {
    GameEvent<> OnHit;
    GameEvent<> OnKill;
};

/// The recent hits from one source.
struct HitInfo {
    float power = 0; ///< From 0 to 1.
    float timer = 0;
    Vector3 sourcePosition;
};

struct ModelComponentHitInfo final : ModelComponentBase {
    Ref<Camera> camera;
    /// The entries are changed in place; the view reads them every frame.
    NotifierDictionary<int, std::shared_ptr<HitInfo>> HitDict;
};

struct ModelComponentAttackVisualizer final : ModelComponentBase {
    Ref<Camera> camera;
    Signal<int, Vector3, Vector3> OnReceiveDamage;

    void ReceiveDamage(int id, Vector3 dealerPosition, Vector3 targetPosition) const {
        OnReceiveDamage.Raise(id, dealerPosition, targetPosition);
    }
};

/// Every write is announced, changed or not.
class ModelComponentDigitalProgressbar final : public ModelComponentBase {
public:
    Signal<> OnValueChange;

    int CurrentValue() const { return _currentValue; }
    int MaxValue() const { return _maxValue; }
    void SetCurrentValue(int value) { Write(_currentValue, value); }
    void SetMaxValue(int value) { Write(_maxValue, value); }
    void Dispatch() const { OnValueChange.Raise(); }

private:
    void Write(int& field, int value) {
        field = value;
        Dispatch();
    }

    int _currentValue = 0;
    int _maxValue = 0;
};

/// The progress values are shares of the whole bar.
struct ModelComponentSegmentedHpBar final : ModelComponentBase {
    NotifierProperty<float> HealthProgress;
    NotifierProperty<float> DeferredDamageProgress;
    NotifierProperty<float> HealthRecoveredProgress;
    NotifierProperty<float> HealthExtraProgress;
    NotifierProperty<int> Segments;
    NotifierProperty<int> AvailableSegments;
    Signal<> OnResetViewRequested;
    Signal<> OnRenewViewRequested;

    /// Empties the bar, and makes sure that the next values are announced.
    void ResetView() const { OnResetViewRequested.Raise(); }
    /// The same, and from now on the bar shows what it is given as a bar made now would, its first loss lingering too.
    void RenewView() const { OnRenewViewRequested.Raise(); }
};

} // namespace Qel::Lumo::Client
