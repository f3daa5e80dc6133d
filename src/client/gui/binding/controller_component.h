#pragma once

#include "base/ordered_map.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

class GuiFactory;

/// A reusable piece of a controller, such as a button, that owns one model component. It is used once.
class IGuiControllerComponent : public IInjectable, public GuiOwner {
public:
    const std::shared_ptr<ModelComponentBase>& ModelBase() const { return _model; }

    /// Injects the component and starts it.
    void Init(GuiFactory& factory);
    /// Does nothing the second time.
    void Uninit();

    /// Override it to take services.
    void Inject(DiContainer&) override {}

protected:
    explicit IGuiControllerComponent(std::shared_ptr<ModelComponentBase> model) : _model(std::move(model)) {}

    virtual void CustomInit() {}
    virtual void CustomUninit() {}

    /// Starts a child, which ends right after this component's `CustomUninit` and lasts as long as this component.
    template <class T>
    T& RegistryInnerController(std::shared_ptr<T> component) {
        AddInner(component);
        return *component;
    }

    /// The same for a child with a nested model, which is shown under `id` in this component's own nested model.
    template <class T>
    T& AddSubController(const std::string& id, std::shared_ptr<T> component = std::make_shared<T>()) {
        AddInner(component);
        Nest(id, *component);
        return *component;
    }

    /// The child is freed when the frame ends.
    void RemoveInnerController(IGuiControllerComponent& component);

private:
    void AddInner(const std::shared_ptr<IGuiControllerComponent>& component);
    void Nest(const std::string& id, const IGuiControllerComponent& child);

    std::shared_ptr<ModelComponentBase> _model;
    std::vector<std::shared_ptr<IGuiControllerComponent>> _innerControllers;
    /// Set between `Init` and `Uninit`.
    GuiFactory* _factory = nullptr;
};

/// Gives a controller component the type of its model component.
template <class TModelComponent>
class GuiControllerComponentBase : public IGuiControllerComponent {
public:
    GuiControllerComponentBase() : IGuiControllerComponent(std::make_shared<TModelComponent>()) {}

    TModelComponent& Model() const { return static_cast<TModelComponent&>(*ModelBase()); }
};

template <class TModelComponent>
using GuiControllerComponentBaseWithInnerControllers = GuiControllerComponentBase<TModelComponent>;

/// Base of a controller component that fills the model of a nested view.
class GuiControllerSubComponent : public GuiControllerComponentBase<GuiModelComponentSubComponentContainer> {
public:
    ModelsComponentContainer& SubModel() const { return *Model().ComponentContainer.Value(); }
};

/// Holds the controller components of one view model by id, and puts their model components there under those ids.
class GuiControllersComponentContainer final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The component lasts as long as this container, or until the end of the frame in which it is removed.
    template <class TComponent>
    TComponent& RegistryComponent(const std::string& id, std::shared_ptr<TComponent> component) {
        Add(id, component);
        return *component;
    }

    template <class TComponent>
    TComponent& Registry(const std::string& id) {
        return RegistryComponent(id, std::make_shared<TComponent>());
    }

    /// Throws for an unknown id; null for a component of another type.
    template <class TComponent>
    TComponent* GetComponent(const std::string& id) const {
        return dynamic_cast<TComponent*>(_controllerComponents.at(id).get());
    }

    template <class TComponent>
    TComponent* TryGetComponent(const std::string& id) const {
        return _controllerComponents.contains(id) ? GetComponent<TComponent>(id) : nullptr;
    }

    /// Takes its model component out of the view model too. An unknown id is ignored.
    void RemoveComponent(const std::string& id);

private:
    void CustomUninit() override;
    void Add(const std::string& id, const std::shared_ptr<IGuiControllerComponent>& component);

    OrderedMap<std::string, std::shared_ptr<IGuiControllerComponent>> _controllerComponents;
};

} // namespace Qel::Lumo::Client
