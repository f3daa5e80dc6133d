/*
 * Connects the components of a view template to the model components with matching ids, and keeps
 * them connected while the model changes. A view, when it starts, passes its model to the
 * container on its object; the container gathers its components, listens for added and removed
 * models, binds those already there and then starts the animations. Ending the view undoes the
 * bindings but keeps the gathered lists, so a later start binds the same components again.
 */
#include "client/gui/binding/componented_view.h"

#include "base/log_sink.h"
#include "client/gui/core/gui_exceptions.h"

namespace Qel::Lumo::Client {

void GuiViewComponentContainer::Init(SharedModels modelsComponentContainer, IProcessAggregator& processAggregator) {
    using Change = GenericPairEventArgs<std::string, std::shared_ptr<ModelComponentBase>>;

    // Has to come first, since binding searches the lists that this fills.
    GatherComponents();
    _processAggregator = &processAggregator;
    _modelsComponentContainer = std::move(modelsComponentContainer);

    const auto& models = _modelsComponentContainer->ComponentsModels;
    // Listening starts before the walk below, so a model that is added while another is being
    // bound gets bound too. The `IsBound` check keeps the two paths from binding a component
    // twice.
    _subscriptions.ListenEvent(models.OnAddItem,
                               [this](const Change& added) { TryAddComponent(added.Key, added.Value); });
    _subscriptions.ListenEvent(models.OnRemoveItem, [this](const Change& removed) { RemoveComponent(removed.Key); });
    // Binding may make the controller change the model.
    for (const std::string& id : models.Keys()) {
        // Binding an earlier id may have removed this one in the meantime.
        if (const auto model = models.GetSafe(id)) {
            TryAddComponent(id, model);
        }
    }
    for (const auto& animation : _foundAnimationComponents) {
        if (animation) {
            animation->Init(processAggregator);
        }
    }
}

// The subscriptions end first, so a change to the model while the components let go of it binds
// nothing anew.
void GuiViewComponentContainer::Uninit() {
    _subscriptions.Unsubscribe();
    _subscriptions.InvalidateHandles();
    for (const auto& component : _foundComponents) {
        if (component) {
            component->Uninit();
        }
    }
    for (const auto& animation : _foundAnimationComponents) {
        if (animation) {
            animation->Uninit();
        }
    }
    _modelsComponentContainer = nullptr;
}

void GuiViewComponentContainer::PrintModel() const {
    std::string text;
    if (_modelsComponentContainer) {
        for (const auto& [id, model] : _modelsComponentContainer->ComponentsModels) {
            text += Format("{0}:{1}\n", id, ClassNameOf(*model));
        }
    }
    LogSink::Write(LogLevel::Debug, text);
}

GuiViewComponentContainer* GuiViewComponentContainer::GetParentContainer(const SceneObject& target) {
    return target.FindInParents<GuiViewComponentContainer>(Inactive::Include);
}

void GuiViewComponentContainer::GatherComponents() {
    // The exchange returns the old flag, so a second start leaves here with the lists as they are.
    // Components put on the object after the first start are not found.
    if (std::exchange(_getComponentCompleted, true)) {
        return;
    }
    // View components come from this object alone, but animations from the whole tree below it,
    // which is why those need the ownership checks that follow.
    std::ranges::copy(Object().FindAll<IGuiViewComponent>(), std::back_inserter(_foundComponents));
    for (auto* animation : Object().FindAllInChildren<IGuiViewAnimationComponent>(Inactive::Include)) {
        // A nested view may not have added its container yet.
        const SceneObject& holder = dynamic_cast<SceneComponent&>(*animation).Object();
        const auto* view = holder.FindInParents<GuiComponentedView>(Inactive::Include);
        // For an animation inside a list item, the nearest view is the item's. This container's
        // object does not lie within that item, so the animation is left to the item's own
        // container.
        const bool isInNestedView = view && !Object().IsWithin(view->Object());
        if (!isInNestedView && GetParentContainer(holder) == this) {
            _foundAnimationComponents.emplace_back(animation);
        }
    }
}

// Several components may share an id, and each unbound one gets the model. A bound component keeps
// its old model until `RemoveComponent` frees it.
void GuiViewComponentContainer::TryAddComponent(const std::string& id,
                                                const std::shared_ptr<ModelComponentBase>& model) {
    for (const auto& component : _foundComponents) {
        if (component && component->ID() == id && !component->IsBound()) {
            component->Init(model, _processAggregator);
        }
    }
}

void GuiViewComponentContainer::RemoveComponent(const std::string& id) {
    for (const auto& component : _foundComponents) {
        if (component && component->ID() == id) {
            component->Uninit();
        }
    }
}

void GuiComponentedView::CustomInit() {
    Object().GetOrAdd<GuiViewComponentContainer>().Init(SharedViewModel(), Processes());
}

// Expects the container that `CustomInit` found or added.
void GuiComponentedView::CustomUninit() {
    Object().Get<GuiViewComponentContainer>().Uninit();
}

void GuiComponentedViewWithFactory::CustomInit() {
    // The base call binds the components at once, so the inner view must be added before it.
    AddInnerView(*_viewFactory, std::make_shared<GuiModelShooterBase>());
    GuiComponentedView::CustomInit();
}

} // namespace Qel::Lumo::Client
