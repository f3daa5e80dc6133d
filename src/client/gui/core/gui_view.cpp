/*
 * Runs the life of a view and of the views nested in it. Init checks the model, stores the
 * arguments, injects services and then calls the subclass hooks; Uninit undoes this from the
 * inside out, ending the inner views before the view's own services. Inner views are created
 * through the factory or adopted from the template, and the owner's list of them decides what may
 * be initialised, removed or ended with it. GuiShooterView adds services, localisation and
 * injection for the components below it, using the same hooks.
 */
#include "client/gui/core/gui_view.h"

#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/gui_factory.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

// The flag is set last, so IsInited() is still false inside CustomInit and in OnInit handlers,
// although the model and the factory are already available there. If CustomInit throws, the view
// stays uninitialised.
void GUIWidget::Init(ViewInitArguments arguments) {
    if (_isInited) {
        return;
    }
    // Checked before the arguments are stored, so a refused model leaves the previous setup
    // untouched.
    CheckModel(arguments.model);
    _setup = std::move(arguments);
    // Needs the factory from the setup stored just above, and comes before the hooks so that
    // CustomInit can use what Inject took.
    Factory().Inject(*this);
    BeforeCustomInit();
    try {
        CustomInit();
    } catch (const std::exception&) {
        throw ExceptionGUIManager(Format("{0}. {1}. Exception in CustomInit", ClassNameOf(*this), Object().Name()),
                                  std::current_exception());
    }
    OnInit.Raise();
    _isInited = true;
}

void GUIWidget::CheckModel(const AnyModel& model) const {
    if (!model) {
        throw ExceptionGUIManager("View model = NULL. View type: " + ClassNameOf(*this));
    }
    if (!Accepts(*model)) {
        const InvalidCastException cause(
            Format("View type: '{0}', can work only '{1}' type and his derived types. Current set type: {2}",
                   ClassNameOf(*this), ShortTypeName(ViewModelType()), ClassNameOf(*model)));
        throw ExceptionGUIManager("Can not work with this type ViewModel", std::make_exception_ptr(cause));
    }
}

// CustomUninit runs first, while the model, the inner views and the services still exist. By the
// time OnUninit is raised they have been let go, and UntypedViewModel() throws.
void GUIWidget::Uninit() {
    if (!_isInited) {
        return;
    }
    try {
        CustomUninit();
    } catch (const std::exception&) {
        throw ExceptionGUIManager(ClassNameOf(*this) + ". Exception in CustomUninit", std::current_exception());
    }
    // The list is emptied before the loop, so a change to _innerViews made while an inner view
    // ends cannot disturb the iteration. Views already destroyed are skipped.
    for (const Ref<GUIWidget>& inner : std::exchange(_innerViews, {})) {
        if (inner) {
            inner->Uninit();
        }
    }
    // The model may be dispatching the very click that ends this view.
    Factory().FreeAtEndOfFrame(std::move(_setup.model));
    // The factory pointer and the isDynamicCreated flag are left in place, because the disposal
    // below still needs both.
    _setup.parent = nullptr;
    _setup.initParams = nullptr;
    _setup.resourcesContext.clear();
    AfterUninit();
    OnUninit.Raise();
    _isInited = false;
    if (_setup.isDynamicCreated) {
        Factory().DisposeView(*this);
    }
}

GUIWidget& GUIWidget::CreateInnerView(const ViewDescription& viewDescription, AnyModel model, SceneObject* pivot,
                                      InitialParams viewInitialParams) {
    return Adopt(
        Factory().CreateView(viewDescription, ForInnerView(std::move(model), std::move(viewInitialParams), true)),
        pivot);
}

GUIWidget& GUIWidget::CreateInnerView(const Ref<GUIWidget>& widgetTemplate, AnyModel model, SceneObject* pivot,
                                      InitialParams viewInitialParams) {
    if (!widgetTemplate) {
        throw Exception(Format("View: {0}, try create innver view with NULL template", Object().Name()));
    }
    return Adopt(
        Factory().CreateView(*widgetTemplate, ForInnerView(std::move(model), std::move(viewInitialParams), true)),
        pivot);
}

// The view is listed as owned straight away, which is what lets InitInnerView accept it later.
GUIWidget& GUIWidget::CreateInnerView(const ViewDescription& viewDescription) {
    return Adopt(Factory().CreateWidget(viewDescription.PathToTemplate(), _setup.resourcesContext).Get<GUIWidget>(),
                 nullptr);
}

// Takes a view that this one owns and that has not been initialised. It is marked as dynamically
// created, so its Uninit also disposes of it.
void GUIWidget::InitInnerView(GUIWidget& view, AnyModel model, InitialParams viewInitialParams) {
    if (!Owns(view)) {
        Refuse(view, "Trying inited view missing _innerViews list. This instanse view must be created via "
                     "CreateInnerView< TView >( ViewDescription viewDescription ) method");
    }
    if (view.IsInited()) {
        Refuse(view, "Trying inited view already inited");
    }
    Factory().InitView(view, ForInnerView(std::move(model), std::move(viewInitialParams), true));
}

// Init comes before the listing, so a view whose initialisation throws is not adopted. The false
// flag keeps Uninit from disposing of a part of the template.
void GUIWidget::AddInnerView(GUIWidget& view, AnyModel model, InitialParams viewInitialParams) {
    if (Owns(view)) {
        Refuse(view, "Trying add view already added to this view.");
    }
    view.Init(ForInnerView(std::move(model), std::move(viewInitialParams), false));
    _innerViews.emplace_back(view);
}

// The reference is taken by value: a caller may pass an element of _innerViews itself, which the
// erase would otherwise overwrite while comparing.
void GUIWidget::RemoveInnerView(Ref<GUIWidget> view) {
    if (view == Ref<GUIWidget>()) {
        throw ExceptionGUIManager("Removed view can not be null. Owner viewType: " + ClassNameOf(*this));
    }
    const bool wasOwned = std::erase(_innerViews, view) > 0;
    // A reference that was set but whose view has since been destroyed ends here: its entry is
    // gone from the list and there is nothing left to end. A reference that was never set was
    // refused above.
    if (!view) {
        return;
    }
    if (!wasOwned) {
        throw ExceptionGUIManager(
            Format("View owner: {0}. View removed: {1} out in innerView list", ClassNameOf(*this), ClassNameOf(*view)));
    }
    view->Uninit();
}

void GUIWidget::RemoveInnerUnmanagedView(const SceneComponent& component) {
    RemoveInnerView(component.Object().Find<GUIWidget>());
}

// The anchored position is read before the move and written back after the pose reset. An element
// anchored at (10, 20) is at (10, 20) under the pivot too.
void GUIWidget::AddChild(SceneObject& target, SceneObject& pivot) {
    auto* element = target.Find<RectTransform>();
    const Vector2 anchored = element ? element->AnchoredPosition() : Vector2::Zero;
    target.SetParent(&pivot, Keep::LocalPose);
    target.SetLocalPose({});
    if (element) {
        element->SetAnchoredPosition(anchored);
    }
    Factory().AddInnerView(Root());
}

const GUIWidget::AnyModel& GUIWidget::UntypedViewModel() const {
    if (!_setup.model) {
        throw ExceptionGUIManager("View model = NULL. View type: " + ClassNameOf(*this));
    }
    return _setup.model;
}

GuiFactory& GUIWidget::Factory() const {
    if (!_setup.guiFactory) {
        throw ExceptionGUIManager(Format("{0} on '{1}' is not initialised", ClassNameOf(*this), Object().Path()));
    }
    return *_setup.guiFactory;
}

// Compares identity and looks at direct children; a view nested deeper belongs to its own parent.
bool GUIWidget::Owns(const GUIWidget& view) const {
    return std::ranges::any_of(_innerViews, [&](const Ref<GUIWidget>& inner) { return inner.Get() == &view; });
}

ViewInitArguments GUIWidget::ForInnerView(AnyModel model, InitialParams viewInitialParams, bool isDynamicCreated) {
    return {this,
            std::move(model),
            _setup.layer,
            isDynamicCreated,
            &Factory(),
            std::move(viewInitialParams),
            _setup.resourcesContext};
}

GUIWidget& GUIWidget::Adopt(GUIWidget& view, SceneObject* pivot) {
    _innerViews.emplace_back(view);
    if (pivot) {
        AddChild(view.Object(), *pivot);
    }
    return view;
}

void GUIWidget::InjectIfWanted(SceneComponent& component) const {
    if (auto* injectable = dynamic_cast<IInjectable*>(&component)) {
        Factory().Inject(*injectable);
    }
}

void GUIWidget::Refuse(const GUIWidget& child, std::string_view reason) const {
    throw ExceptionGUIViewInitialize(Format("View owner type: {0}. \nView child type: {1}. \n{2}\n", ClassNameOf(*this),
                                            ClassNameOf(child), reason));
}

// Services come first, because Localization() and the subscription below depend on them. The
// component lists are gathered on the first initialisation and reused, so components added to the
// hierarchy later are not picked up.
void GuiShooterView::BeforeCustomInit() {
    AcquireServices(Factory().GetCurrentContainer());
    if (!std::exchange(_isCollected, true)) {
        std::ranges::copy(Object().FindAllInChildren<ITextLocalizer>(Inactive::Include),
                          std::back_inserter(_localizers));
        std::ranges::copy(Object().FindAllInChildren<INeedInjection>(Inactive::Include),
                          std::back_inserter(_injectionRequesters));
    }
    // Repeated at each initialisation, since ReleaseOwned dropped the subscription when the view
    // last ended.
    if (!_localizers.empty()) {
        Subscriptions().ListenEvent(Localization().OnChangeLanguage(),
                                    {this, &GuiShooterView::HandleChangeCurrentLanguage}, GameEventArgs::Empty);
    }
    // The lists outlive single initialisations, so a component may have been destroyed in between.
    for (const Ref<INeedInjection>& requester : _injectionRequesters) {
        if (requester) {
            Factory().Inject(*requester);
            requester->AfterInjection();
        }
    }
}

void GuiShooterView::HandleChangeCurrentLanguage() {
    for (const Ref<ITextLocalizer>& localizer : _localizers) {
        if (localizer) {
            localizer->Localize(Localization());
        }
    }
}

} // namespace Qel::Lumo::Client
