/*
 * Runs the lives of controller components, which form trees. A component receives its services,
 * starts, and passes its factory on to the children it adds; when it ends, its children end after
 * its own hook. The container holds components by id and mirrors their models in its view model.
 * Components removed early are handed to the factory, which keeps them until the frame ends.
 */
#include "client/gui/binding/controller_component.h"

#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/gui_factory.h"

namespace Qel::Lumo::Client {

void IGuiControllerComponent::Init(GuiFactory& factory) {
    AcquireServices(factory.GetCurrentContainer());
    factory.Inject(*this);
    // Set before `CustomInit`, because adding children there needs it; `Inject` runs too early to
    // add any.
    _factory = &factory;
    CustomInit();
}

// A null factory means that the component never started or has already ended. It is cleared after
// `CustomUninit`, which can therefore still add or remove children, and before the children end,
// when adding one throws.
void IGuiControllerComponent::Uninit() {
    if (!_factory) {
        return;
    }
    CustomUninit();
    _factory = nullptr;
    // The copy keeps the children alive and the walk steady, whatever their endings do to the
    // list.
    for (const auto& inner : std::vector(_innerControllers)) {
        inner->Uninit();
    }
    ReleaseOwned();
}

void IGuiControllerComponent::AddInner(const std::shared_ptr<IGuiControllerComponent>& component) {
    if (!_factory) {
        throw ExceptionGUIManager(Format("{0} is not initialised", ClassNameOf(*this)));
    }
    // Compares pointers: two buttons are fine, the same button twice is not.
    if (std::ranges::count(_innerControllers, component) > 0) {
        throw Exception(Format("{0}. Component: {1} already registered", ClassNameOf(*this), ClassNameOf(*component)));
    }
    _innerControllers.push_back(component);
    component->Init(*_factory);
}

// Both components need a model that holds a nested container. `AddSubController` calls this after
// `AddInner`, so when it throws, the child has already started and stays in the list.
void IGuiControllerComponent::Nest(const std::string& id, const IGuiControllerComponent& child) {
    const auto nestedModelOf = [&id](const IGuiControllerComponent& component) {
        const auto* holder = dynamic_cast<const GuiModelComponentSubComponentContainer*>(component._model.get());
        if (!holder) {
            throw ArgumentException(
                Format("Can't add sub controller (`{0}`). Got unexpected model type {1} required {2}", id,
                       ClassNameOf(*component._model), "GuiModelComponentSubComponentContainer"));
        }
        return holder->ComponentContainer.Value();
    };
    nestedModelOf(*this)->SubContainer(id, nestedModelOf(child));
}

void IGuiControllerComponent::RemoveInnerController(IGuiControllerComponent& component) {
    const auto found = std::ranges::find(_innerControllers, &component, [](const auto& inner) { return inner.get(); });
    if (found == _innerControllers.end()) {
        throw Exception(Format("Controller owner: {0}. Controller removed: {1} out in innerControllers list",
                               ClassNameOf(*this), ClassNameOf(component)));
    }
    // Once this component has ended, the child stays in the list and nothing else happens.
    if (_factory) {
        // Handed over before the erase, which drops the list's share while `component` is still
        // needed for `Uninit`.
        _factory->FreeAtEndOfFrame(*found);
        _innerControllers.erase(found);
        component.Uninit();
    }
}

void GuiControllersComponentContainer::Add(const std::string& id,
                                           const std::shared_ptr<IGuiControllerComponent>& component) {
    _controllerComponents.Add(id, component);
    // The component starts before its model is registered, so views bind to a model that
    // `CustomInit` has already filled.
    component->Init(ControllersFactory());
    ViewModel().RegistryComponent(id, component->ModelBase());
}

void GuiControllersComponentContainer::RemoveComponent(const std::string& id) {
    if (const auto component = FindBy(_controllerComponents, id)) {
        ControllersFactory().FreeAtEndOfFrame(*component);
        (*component)->Uninit();
        _controllerComponents.erase(id);
        ViewModel().ComponentsModels.Remove(id);
    }
}

void GuiControllersComponentContainer::CustomUninit() {
    // Walks a copy, since a component that ends may remove others from the map. Ending one of
    // those again does nothing.
    for (const auto& [id, component] : OrderedMap(_controllerComponents)) {
        component->Uninit();
    }
}

} // namespace Qel::Lumo::Client
