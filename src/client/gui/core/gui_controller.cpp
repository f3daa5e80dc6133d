/*
 * Runs the life of a controller. `Init` checks and stores the model, injects services and then
 * calls the subclass hooks; `Uninit` ends the subclass part, then the inner controllers, then what
 * the controller owns. Inner controllers go through the same pair, started by their owner with its
 * factory, so one `Uninit` ends the whole tree.
 */
#include "client/gui/core/gui_controller.h"

#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/gui_factory.h"

namespace Qel::Lumo::Client {

void IGuiViewController::Init(IGuiViewController* parent, std::shared_ptr<ViewModelGuiBase> model,
                              GuiFactory& guiFactory, InitialParams controllerInitParams) {
    if (!model) {
        throw ExceptionGUIManager(Format("Controller type: {0}, initialize ViewModel is NULL", ClassNameOf(*this)));
    }
    if (!Accepts(*model)) {
        throw InvalidCastException(Format("{0} can not work with {1}", ClassNameOf(*this), ClassNameOf(*model)));
    }
    // Ended inner controllers stay in the list after `Uninit`; a new start drops them here, before
    // `CustomInit` adds its own.
    std::erase_if(_innerControllers, [](const auto& inner) { return !inner->IsInited(); });
    _viewModel = std::move(model);
    _parent = parent;
    _initParams = std::move(controllerInitParams);
    _guiFactory = &guiFactory;
    guiFactory.Inject(*this);
    BeforeCustomInit();
    // Set before `CustomInit`, so that an `Uninit` from inside that hook takes effect.
    _isInited = true;
    CustomInit();
    OnInit.Raise();
}

void IGuiViewController::Uninit() {
    // Clearing the flag first makes a second or nested call return at once.
    if (!std::exchange(_isInited, false)) {
        return;
    }
    CustomUninit();
    // A copy, since a handler run by `inner->Uninit()` may remove from the list being walked.
    for (const auto& inner : std::vector(_innerControllers)) {
        inner->Uninit();
    }
    _initParams = nullptr;
    _parent = nullptr;
    AfterUninit();
    OnUninit.Raise();
}

GuiControllersComponentContainer&
IGuiViewController::CreateDefaultInnerController(std::shared_ptr<ModelsComponentContainer> model) {
    const auto container = std::make_shared<GuiControllersComponentContainer>();
    AddInnerController(container, model ? std::move(model) : _viewModel, {});
    return *container;
}

void IGuiViewController::AddInnerController(std::shared_ptr<IGuiViewController> controller,
                                            std::shared_ptr<ViewModelGuiBase> model,
                                            InitialParams controllerInitParams) {
    // If `Init` throws, the controller does not enter the list.
    controller->Init(this, std::move(model), ControllersFactory(), std::move(controllerInitParams));
    _innerControllers.push_back(std::move(controller));
}

void IGuiViewController::RemoveInnerController(std::shared_ptr<IGuiViewController> controller) {
    if (!controller) {
        throw ExceptionGUIManager(
            Format("Removed controller can not be null. Owner controllerType: {0}", ClassNameOf(*this)));
    }
    if (std::erase(_innerControllers, controller) == 0) {
        throw ExceptionGUIManager(Format("Controller owner: {0}. Controller removed: {1} out in innerControllers list",
                                         ClassNameOf(*this), ClassNameOf(*controller)));
    }
    // Keeps a controller that is removed from inside its own handler alive until the frame ends.
    ControllersFactory().FreeAtEndOfFrame(controller);
    controller->Uninit();
}

GuiFactory& IGuiViewController::ControllersFactory() const {
    if (!_guiFactory) {
        throw ExceptionGUIManager(Format("{0} is not initialised", ClassNameOf(*this)));
    }
    return *_guiFactory;
}

// Relies on `Init` setting the factory before it calls this hook.
void GuiShooterController::BeforeCustomInit() {
    AcquireServices(ControllersFactory().GetCurrentContainer());
}

} // namespace Qel::Lumo::Client
