#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/gui/binding/view_model.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class GUIWidget;

/// A component anywhere below a view that runs by itself, without a model, for as long as the view is shown.
class IGuiViewAnimationComponent {
public:
    virtual ~IGuiViewAnimationComponent() = default;

    virtual void Init(IProcessAggregator& processAggregator) = 0;
    virtual void Uninit() = 0;
};

/// A component on a view's root that is bound to the model component with its id. What it subscribes and runs through
/// the helpers below ends when it is unbound.
class IGuiViewComponent : public SceneComponent {
public:
    const std::string& ID() const { return _id; }
    /// Takes effect at the next binding.
    void SetId(std::string newId) { _id = std::move(newId); }
    bool IsBound() const { return _isBound; }

    /// A component that runs no routines may be bound without an aggregator.
    void Init(std::shared_ptr<ModelComponentBase> model, IProcessAggregator* processAggregator);
    void Uninit();

    void Describe(Fields& fields) final;

protected:
    /// Lists the fields besides `id`.
    virtual void DescribeSettings(Fields&) {}
    virtual void CustomInit() {}
    virtual void CustomUninit() {}

    ModelComponentBase& UntypedModel() const;
    SubscribeAggregator& Subscriptions() { return _subscriptions; }
    IProcessAggregator& Processes() const;

    template <class T>
    using Apply = std::type_identity_t<std::function<void(const T&)>>;

    template <class T>
    void OnChange(const NotifierProperty<T>& property, Apply<T> apply) {
        _subscriptions.ListenEvent(
            property, [apply = std::move(apply)](const GenericEventArg<T>& change) { apply(T(change.Value)); });
    }

    /// Applies the value now, and after every change.
    template <class T>
    void Follow(const NotifierProperty<T>& property, Apply<T> apply) {
        OnChange(property, apply);
        apply(T(property.Value()));
    }

    RoutineHandle Run(Routine routine);
    /// Stops the routine that `running` holds, and puts this one in its place.
    void Restart(RoutineHandle& running, Routine routine);
    void EveryFrame(std::function<void()> step);

    /// The view that owns the views this component makes: its factory if the template names one, else its own view.
    GUIWidget& HostView(const Ref<GUIWidget>& factory) const;

    void OnDestroyed() override { Detach(); }

private:
    virtual bool Accepts(const ModelComponentBase& model) const = 0;

    void Detach();

    std::string _id;
    /// Kept past the unbinding, which may happen inside one of this component's own handlers.
    std::shared_ptr<ModelComponentBase> _model;
    IProcessAggregator* _processAggregator = nullptr;
    SubscribeAggregator _subscriptions;
    std::vector<RoutineHandle> _routines;
    bool _isBound = false;
};

/// Gives a view component the type of its model component.
template <class TModelComponent>
class GuiViewComponentBase : public IGuiViewComponent {
protected:
    TModelComponent& Model() const { return static_cast<TModelComponent&>(UntypedModel()); }

private:
    bool Accepts(const ModelComponentBase& model) const final {
        return dynamic_cast<const TModelComponent*>(&model) != nullptr;
    }
};

/// Base of a component that shows the `Value` of its model component.
template <class TModelComponent, class T>
class GuiViewComponentValueBase : public GuiViewComponentBase<TModelComponent> {
public:
    virtual void SetValue(T value) = 0;

protected:
    void CustomInit() override {
        this->Follow(this->Model().Value, [this](T value) { SetValue(value); });
    }
};

using GuiViewComponentIntBase = GuiViewComponentValueBase<ModelComponentInt, int>;
using GuiViewComponentSetFloatBase = GuiViewComponentValueBase<ModelComponentFloat, float>;
using GuiViewComponentColorBase = GuiViewComponentValueBase<ModelComponentColor, Color>;

/// Base of a component that shows a flag, or with `invert` its opposite.
class GuiViewComponentBoolBase : public GuiViewComponentBase<ModelComponentBool> {
public:
    /// Applies a value as if the model had it.
    void InnerSetValue(bool value) { SetValue(value != _invert); }
    /// Takes effect from the next value.
    void SetInvert(bool isInvert) { _invert = isInvert; }

protected:
    virtual void SetValue(bool shown) = 0;
    /// Lists the fields besides `id` and `invert`.
    virtual void DescribeTargets(Fields& fields) = 0;

    void CustomInit() override;

private:
    void DescribeSettings(Fields& fields) final;

    bool _invert = false;
};

/// Base of a component that shows a text; an absent one is shown as empty.
class GuiViewComponentTextBase : public GuiViewComponentBase<ModelComponentText> {
public:
    virtual void SetText(const std::string& text) = 0;

protected:
    void CustomInit() override;
};

/// `format` with the text as its {0}; the bare text when the format is empty.
std::string FormatOrPlain(const std::string& format, const std::string& text);

} // namespace Qel::Lumo::Client
