#pragma once

#include "base/signal.h"
#include "client/gui/core/dialog_options.h"
#include "client/gui/core/gui_owner.h"
#include "client/gui/core/typed_view_model.h"

namespace Qel::Lumo::Client {

class GuiControllersComponentContainer;
class GuiFactory;
class ModelsComponentContainer;

/// Implemented by a controller that wants to know from which resource context its dialog was opened.
class IGuiViewControllerWithResourceContext {
public:
    virtual ~IGuiViewControllerWithResourceContext() = default;
    virtual void SetResourceContext(const std::string& resourceContext) = 0;
};

/// The logic of a screen, dialog or widget, whatever its model. It fills the model before any view exists.
/// The model and the inner controllers last as long as the controller, so a closed one can still be written to.
class IGuiViewController : public IInjectable {
public:
    using InitialParams = std::shared_ptr<GUIControllerInitialParams>;

    void Init(IGuiViewController* parent, std::shared_ptr<ViewModelGuiBase> model, GuiFactory& guiFactory,
              InitialParams controllerInitParams = {});
    /// Does nothing the second time.
    void Uninit();
    /// Closes the dialog of which this is the root controller. May be called twice, and from the dialog's own click.
    void Close() { OnClose.Raise(); }

    bool IsInited() const { return _isInited; }
    IGuiViewController* Parent() const { return _parent; }
    const std::shared_ptr<ViewModelGuiBase>& UntypedViewModel() const { return _viewModel; }

    /// Override it to take services, as in `container.Fill(_sound)`.
    void Inject(DiContainer&) override {}

    Signal<> OnClose;
    Signal<> OnInit;
    Signal<> OnUninit;

protected:
    virtual void BeforeCustomInit() {}
    virtual void CustomInit() {}
    virtual void CustomUninit() {}

    /// A child that ends with this controller. Without a model it gets a new one.
    template <class TController, class TModel = typename TController::ViewModelType>
    std::shared_ptr<TController> CreateInnerController(std::shared_ptr<std::type_identity_t<TModel>> model = {},
                                                       InitialParams controllerInitParams = {}) {
        const auto controller = std::make_shared<TController>();
        AddInnerController(controller, model ? std::move(model) : std::make_shared<TModel>(),
                           std::move(controllerInitParams));
        return controller;
    }

    /// The container for controller components, such as buttons, over a model: by default this controller's own.
    GuiControllersComponentContainer&
    CreateDefaultInnerController(std::shared_ptr<ModelsComponentContainer> model = {});
    void RemoveInnerController(std::shared_ptr<IGuiViewController> controller);

    /// Null when there are none, or they are of another type.
    template <class TInitialParams>
    TInitialParams* GetInitialParams() const {
        return dynamic_cast<TInitialParams*>(_initParams.get());
    }

    GuiFactory& ControllersFactory() const;

private:
    virtual bool Accepts(const ViewModelGuiBase& model) const = 0;
    /// Runs once the inner controllers have ended.
    virtual void AfterUninit() {}

    void AddInnerController(std::shared_ptr<IGuiViewController> controller, std::shared_ptr<ViewModelGuiBase> model,
                            InitialParams controllerInitParams);

    std::shared_ptr<ViewModelGuiBase> _viewModel;
    std::vector<std::shared_ptr<IGuiViewController>> _innerControllers;
    InitialParams _initParams;
    IGuiViewController* _parent = nullptr;
    GuiFactory* _guiFactory = nullptr;
    bool _isInited = false;
};

/// A controller with routines, subscriptions and assets of its own.
class GuiShooterController : public IGuiViewController, public GuiOwner {
public:
    /// For a controller that asks its opener to close it.
    GameEvent<> OnCloseClick;

protected:
    void BeforeCustomInit() override;

private:
    void AfterUninit() final { ReleaseOwned(); }
};

/// Gives a controller the type of its model.
template <class TGuiViewModel, class TCore = IGuiViewController>
class GUIControllerBase : public TypedViewModel<TGuiViewModel, TCore> {
public:
    using ViewModelType = TGuiViewModel;
};

/// Base of the game's controllers.
template <class TGuiViewModel>
using GuiControllerShooterBase = GUIControllerBase<TGuiViewModel, GuiShooterController>;

/// Lets an object that is no controller own controllers.
class GuiControllerFactory final : public GuiControllerShooterBase<ViewModelGuiBase> {
public:
    using IGuiViewController::CreateInnerController;
    using IGuiViewController::RemoveInnerController;
};

} // namespace Qel::Lumo::Client
