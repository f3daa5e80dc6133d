#pragma once

#include "base/signal.h"
#include "client/gui/core/dialog_options.h"
#include "client/gui/core/gui_owner.h"
#include "client/gui/core/typed_view_model.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

class GuiFactory;
class GUIWidget;

/// A component that fills a label in the current language. Its view calls it at the start and after every change.
class ITextLocalizer {
public:
    virtual ~ITextLocalizer() = default;
    virtual void Localize(const ILocalizationManager& localizationManager) = 0;
};

/// A component below a view that takes services whenever that view is initialised.
class INeedInjection : public IInjectable {
public:
    virtual void AfterInjection() {}
};

/// What a view is initialised with. Inner views take the layer, the factory and the resource context from their owner.
struct ViewInitArguments {
    Ref<GUIWidget> parent;
    std::shared_ptr<ViewModelGuiBase> model;
    UILayers layer = UILayers::Screen;
    /// The factory instantiated the view, and destroys it at `Uninit`.
    bool isDynamicCreated = false;
    GuiFactory* guiFactory = nullptr;
    std::shared_ptr<GUIViewInitialParams> initParams;
    std::string resourcesContext;
};

/// The component on a template's root that shows a view model, whatever its type, and owns the views nested in it.
class GUIWidget : public SceneComponent, public IInjectable {
public:
    using AnyModel = std::shared_ptr<ViewModelGuiBase>;
    using InitialParams = std::shared_ptr<GUIViewInitialParams>;

    /// Each does nothing the second time.
    void Init(ViewInitArguments arguments);
    void Uninit();

    void SetActive(bool active) { Object().SetActive(active); }
    bool IsInited() const { return _isInited; }
    bool IsDynamicCreated() const { return _setup.isDynamicCreated; }
    UILayers Layer() const { return _setup.layer; }
    GUIWidget* Parent() const { return _setup.parent.Get(); }
    GUIWidget& Root() { return Parent() ? Parent()->Root() : *this; }
    const std::vector<Ref<GUIWidget>>& InnerViews() const { return _innerViews; }

    /// Instantiates and initialises a nested view, and places it under the pivot if there is one.
    GUIWidget& CreateInnerView(const ViewDescription& viewDescription, AnyModel model, SceneObject* pivot = nullptr,
                               InitialParams viewInitialParams = {});
    /// The same with a copy of a view that the caller holds.
    GUIWidget& CreateInnerView(const Ref<GUIWidget>& widgetTemplate, AnyModel model, SceneObject* pivot = nullptr,
                               InitialParams viewInitialParams = {});
    /// Only instantiates; `InitInnerView` follows.
    GUIWidget& CreateInnerView(const ViewDescription& viewDescription);
    void InitInnerView(GUIWidget& view, AnyModel model, InitialParams viewInitialParams = {});
    /// Adopts a view that is part of this one's template. It ends with this one, but is never destroyed by it.
    void AddInnerView(GUIWidget& view, AnyModel model, InitialParams viewInitialParams = {});
    void RemoveInnerView(Ref<GUIWidget> view);

    /// The component `T` of a template that has no model of its own. Its root carries an `EmptyView`.
    template <class T>
    T& CreateInnerUnmanagedView(const ViewDescription& viewDescription, SceneObject* pivot = nullptr) {
        T& component = CreateInnerView(viewDescription, _setup.model, pivot).Object().Get<T>();
        InjectIfWanted(component);
        return component;
    }

    void RemoveInnerUnmanagedView(const SceneComponent& component);

    /// A UI element keeps its anchoring; any other object goes to the pivot's origin.
    void AddChild(SceneObject& target, SceneObject& pivot);

    /// Override it to take services.
    void Inject(DiContainer&) override {}

    Signal<> OnCloseClick;
    Signal<> OnInit;
    Signal<> OnUninit;

protected:
    virtual void BeforeCustomInit() {}
    virtual void CustomInit() {}
    virtual void CustomUninit() {}

    void FireEventClose() { OnCloseClick.Raise(); }

    /// Null when there are none, or they are of another type.
    template <class TInitialParams>
    TInitialParams* GetInitialParams() const {
        return dynamic_cast<TInitialParams*>(_setup.initParams.get());
    }

    /// Throws while the view is not initialised.
    const AnyModel& UntypedViewModel() const;
    GuiFactory& Factory() const;

private:
    virtual bool Accepts(const ViewModelGuiBase& model) const = 0;
    virtual const std::type_info& ViewModelType() const = 0;
    /// Runs once the inner views have ended.
    virtual void AfterUninit() {}

    void CheckModel(const AnyModel& model) const;
    bool Owns(const GUIWidget& view) const;
    ViewInitArguments ForInnerView(AnyModel model, InitialParams viewInitialParams, bool isDynamicCreated);
    GUIWidget& Adopt(GUIWidget& view, SceneObject* pivot);
    void InjectIfWanted(SceneComponent& component) const;
    [[noreturn]] void Refuse(const GUIWidget& child, std::string_view reason) const;

    ViewInitArguments _setup;
    std::vector<Ref<GUIWidget>> _innerViews;
    bool _isInited = false;
};

using IGuiView = GUIWidget;

/// A view with routines and subscriptions of its own, which localizes and injects the components below it.
class GuiShooterView : public GUIWidget, public GuiOwner {
protected:
    void BeforeCustomInit() override;
    /// Runs when the object is created, before any of the view's services exist.
    virtual void CustomCreate() {}

    void OnCreated() override { CustomCreate(); }

private:
    void AfterUninit() final { ReleaseOwned(); }
    void HandleChangeCurrentLanguage();

    bool _isCollected = false;
    std::vector<Ref<ITextLocalizer>> _localizers;
    std::vector<Ref<INeedInjection>> _injectionRequesters;
};

/// Gives a view the type of its model.
template <class TViewModel, class TCore = GUIWidget>
class ViewGuiBase : public TypedViewModel<TViewModel, TCore> {
private:
    const std::type_info& ViewModelType() const final { return typeid(TViewModel); }
};

/// Base of the game's views.
template <class TViewModel>
using GuiViewShooterBase = ViewGuiBase<TViewModel, GuiShooterView>;

/// Manages the life of an inner template that has no model.
class EmptyView final : public ViewGuiBase<ViewModelGuiBase> {};

} // namespace Qel::Lumo::Client
