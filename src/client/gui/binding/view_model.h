#pragma once

#include "base/date_time.h"
#include "base/maybe.h"
#include "client/core/observables/notifier_dictionary.h"
#include "client/core/observables/notifier_property.h"
#include "client/gui/core/dialog_options.h"
#include "platform/math/color.h"
#include "platform/ui/sprite.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class ModelsComponentContainer;
using SharedModels = std::shared_ptr<ModelsComponentContainer>;

/// One piece of a view model: plain observable data and events, which know nothing of views.
class ModelComponentBase {
public:
    ModelComponentBase() = default;
    ModelComponentBase(const ModelComponentBase&) = delete;
    ModelComponentBase& operator=(const ModelComponentBase&) = delete;
    virtual ~ModelComponentBase() = default;
};

template <class TValue>
struct ModelComponentGeneric : ModelComponentBase {
    NotifierProperty<TValue> Value;
};

/// Raised by the controller for the view to play something, or by the view for a click.
template <class TEvent = GameEventArgs>
struct ModelComponentEvent : ModelComponentBase {
    GameEvent<TEvent> OnEvent;
};

struct ModelComponentClicked final : ModelComponentEvent<> {};

/// A fresh text is absent, which differs from an empty one.
struct ModelComponentText final : ModelComponentBase {
    NotifierProperty<Maybe<std::string>> Text;

    std::string TextOrEmpty() const { return Text.Value().GetOrElse(""); }
};

struct ModelComponentBool final : ModelComponentGeneric<bool> {};
struct ModelComponentInt final : ModelComponentGeneric<int> {};
struct ModelComponentFloat final : ModelComponentGeneric<float> {};

struct ModelComponentColor final : ModelComponentBase {
    NotifierProperty<Color> Value{Color::Clear};
};

struct ModelComponentImage final : ModelComponentBase {
    NotifierProperty<Sprite> Img;
};

/// The time left. The view counts it down from the moment it is bound or the value changes.
struct ModelComponentTimer final : ModelComponentGeneric<TimeSpan> {
    GameEvent<> OnCountdownFinished;
};

/// Names an animation to take the place of the view's own; absent keeps that.
struct SkeletalRichAnimationArgs {
    Maybe<std::string> AnimationName;
};

/// An animation of the view that a controller can start and wait for.
struct ModelComponentRichAnimation final : ModelComponentBase {
    GameEvent<> PlayRequest;
    GameEvent<SkeletalRichAnimationArgs> PrepareAnimationRequest;
    GameEvent<> CompleteAnimationRequest;
    /// Set by the view: makes a routine that waits for the latest play.
    std::function<Routine()> animationProcess;

    /// Starts it at once. The result waits for its end, and is empty if no view ever played.
    Routine Play();
    /// Shows its first pose.
    void PrepareAnimation(const SkeletalRichAnimationArgs& args = {}) { PrepareAnimationRequest.Dispatch(this, args); }
    void CompleteAnimation() { CompleteAnimationRequest.Dispatch(this); }
};

/// A list: one nested view model an item, in the order of adding.
struct ModelComponentDictionaryComponentsContainer final : ModelComponentBase {
    NotifierDictionary<std::string, SharedModels> Model;

    /// Rebuilds the list. `initializationProcess(key, itemModel, item)` fills each model before its view is made.
    template <class TCollection, class TKeySelector, class TInitialize>
    void FillWith(const TCollection& collection, TKeySelector keySelector, TInitialize initializationProcess) {
        Model.Clear();
        for (const auto& item : collection) {
            const SharedModels itemModel = NewItem();
            const std::string key = keySelector(item);
            initializationProcess(key, *itemModel, item);
            Model.Add(key, itemModel);
        }
    }

    /// Visits the models that the items already have.
    template <class TCollection, class TKeySelector, class TInitialize>
    void PostFillWith(const TCollection& collection, TKeySelector keySelector, TInitialize postInitializationProcess) {
        for (const auto& item : collection) {
            const std::string key = keySelector(item);
            postInitializationProcess(key, *Model[key], item);
        }
    }

    static SharedModels NewItem();
};

/// The model of a nested view. The controller may replace it, or take it away.
struct GuiModelComponentSubComponentContainer final : ModelComponentBase {
    NotifierProperty<SharedModels> ComponentContainer{std::make_shared<ModelsComponentContainer>()};
};

/// The view model of nearly every screen, widget and list item: model components by id. The ids are the contract
/// with the template, whose view components bind to them. A component lasts until it is removed or the model dies.
class ModelsComponentContainer final : public GuiModelShooterBase {
public:
    NotifierDictionary<std::string, std::shared_ptr<ModelComponentBase>> ComponentsModels;

    /// The id must be new. An open view binds to the component inside this call.
    template <class TComponent>
    TComponent& RegistryComponent(const std::string& id, std::shared_ptr<TComponent> component) {
        Add(id, component);
        return *component;
    }

    template <class TComponent>
    TComponent& Registry(const std::string& id) {
        return RegistryComponent(id, std::make_shared<TComponent>());
    }

    /// Throws when there is none, or it is of another type.
    template <class TComponent>
    TComponent& Get(const std::string& id) const {
        auto* component = dynamic_cast<TComponent*>(ComponentsModels[id].get());
        if (!component) {
            ThrowWrongType(id, typeid(TComponent));
        }
        return *component;
    }

    // Each registers a new component.
    ModelComponentText& Text(const std::string& id, Maybe<std::string> text = {});
    ModelComponentBool& Bool(const std::string& id, bool value = false);
    ModelComponentInt& Int(const std::string& id, int value = 0);
    ModelComponentFloat& Float(const std::string& id, float value = 0);
    ModelComponentColor& Color(const std::string& id, Platform::Color value = Platform::Color::Clear);
    ModelComponentImage& Image(const std::string& id, Sprite sprite = {});
    ModelComponentClicked& Clicked(const std::string& id);
    ModelComponentTimer& Timer(const std::string& id);
    ModelComponentRichAnimation& RichAnimation(const std::string& id);
    ModelComponentDictionaryComponentsContainer& Container(const std::string& id);
    /// Shows `subModel`, or else a new model, in a nested view.
    GuiModelComponentSubComponentContainer& SubContainer(const std::string& id, SharedModels subModel = {});
    ModelComponentText& Id(const std::string& value) { return Text("id", value); }
    ModelComponentText& AttentionMarker(const std::string& value) { return Text("attentionMarkerId", value); }

private:
    void Add(const std::string& id, std::shared_ptr<ModelComponentBase> component);
    [[noreturn]] static void ThrowWrongType(const std::string& id, const std::type_info& wanted);
};

} // namespace Qel::Lumo::Client
