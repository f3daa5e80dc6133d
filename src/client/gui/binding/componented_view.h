#pragma once

#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"

namespace Qel::Lumo::Client {

/// Binds the view components on its own object to the model components with their ids, also those that are added
/// later, and runs the animation components below it. The components are searched for once.
class GuiViewComponentContainer final : public SceneComponent {
public:
    void Init(SharedModels modelsComponentContainer, IProcessAggregator& processAggregator);
    void Uninit();

    /// Null while unbound.
    const SharedModels& Model() const { return _modelsComponentContainer; }
    /// Writes the model's ids and their kinds to the debug log.
    void PrintModel() const;

    /// The nearest container at or above the object.
    static GuiViewComponentContainer* GetParentContainer(const SceneObject& target);

private:
    void GatherComponents();
    void TryAddComponent(const std::string& id, const std::shared_ptr<ModelComponentBase>& model);
    void RemoveComponent(const std::string& id);

    std::vector<Ref<IGuiViewComponent>> _foundComponents;
    std::vector<Ref<IGuiViewAnimationComponent>> _foundAnimationComponents;
    bool _getComponentCompleted = false;
    SharedModels _modelsComponentContainer;
    IProcessAggregator* _processAggregator = nullptr;
    SubscribeAggregator _subscriptions;
};

/// The view of nearly every screen, widget and list item: its template's view components do all the showing.
/// It adds its own `GuiViewComponentContainer` when the template has none.
class GuiComponentedView : public GuiViewShooterBase<ModelsComponentContainer> {
protected:
    void CustomInit() override;
    void CustomUninit() override;
};

/// A child of a view that owns the views which that view's components make.
class ViewFactoryForComponents final : public GuiViewShooterBase<GuiModelShooterBase> {};

/// A componented view whose factory is ready before any component is bound.
class GuiComponentedViewWithFactory final : public GuiComponentedView {
public:
    void Describe(Fields& fields) override { fields.Required("viewFactory", _viewFactory); }

private:
    void CustomInit() override;

    Ref<ViewFactoryForComponents> _viewFactory;
};

} // namespace Qel::Lumo::Client
