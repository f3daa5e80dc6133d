#pragma once

#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/simple_controller_components.h"

namespace Qel::Lumo::Client {

/// The model of one tab.
class GUIModelTab : public GuiModelShooterBase {
public:
    NotifierProperty<std::string> ID;
    NotifierProperty<bool> IsSelected;
    NotifierProperty<bool> IsHighlighted;
    /// What the tab's view binds to.
    const SharedModels ComponentContainer = std::make_shared<ModelsComponentContainer>();
};

using SharedTab = std::shared_ptr<GUIModelTab>;

/// A strip of tabs. Register it in a screen's model for the view, and hand it to a `GUIModelTabsContainer`.
struct ComponentModelTabsContainer final : ModelComponentBase {
    NotifierDictionary<std::string, SharedTab> Tabs;
    /// Null while none is.
    NotifierProperty<SharedTab> SelectedTab;
    std::vector<SharedTab> TabsList;
};

struct ModelComponentInventoryDropDown final : ModelComponentBase {
    const std::shared_ptr<ComponentModelTabsContainer> TabsModels = std::make_shared<ComponentModelTabsContainer>();
    NotifierProperty<SharedTab> MainTab;
};

class GUIModelTabsContainer final : public GuiModelShooterBase {
public:
    explicit GUIModelTabsContainer(
        std::shared_ptr<ComponentModelTabsContainer> tabs = std::make_shared<ComponentModelTabsContainer>())
        : Tabs(std::move(tabs)) {}

    const std::shared_ptr<ComponentModelTabsContainer> Tabs;
};

struct TabEventArgs {
    SharedTab Model;
};

/// The controller of one tab. Its view can bind "IDselected", "tabClicked", "isHighlighted", "name", "color",
/// "defaultColor", "id" and "isActive".
class ITabController : public GuiShooterController {
public:
    SharedTab TabModel() const { return std::static_pointer_cast<GUIModelTab>(UntypedViewModel()); }

    void SetID(const std::string& id);
    void ChangeSelected(bool selected);
    void SetHighlighted(bool isHighlighted);
    void SetName(const std::string& name);
    /// Without one, the tab takes its default colour.
    void SetColor(Maybe<Color> color);
    void SetIsActive(bool isActive);
    bool IsActive() const;

    GameEvent<TabEventArgs> OnClick;

protected:
    void CustomInit() override;

    GuiControllersComponentContainer& ComponentContainer() const { return *_componentContainer; }

private:
    ModelsComponentContainer& Components() const { return *TabModel()->ComponentContainer; }

    GuiControllersComponentContainer* _componentContainer = nullptr;
    GuiControllerComponentBool* _selected = nullptr;
    GuiControllerComponentBool* _highlighted = nullptr;
};

template <std::derived_from<GUIModelTab> TModel>
using GuiControllerTab = GUIControllerBase<TModel, ITabController>;

using GuiControllerDefaultTab = GuiControllerTab<GUIModelTab>;

/// Owns the tabs of a strip and knows the selection. It never selects by itself: its screen answers `OnTabClick`.
class GUIControllerTabsContainer final : public GuiControllerShooterBase<GUIModelTabsContainer> {
public:
    template <class TTabController = GuiControllerDefaultTab>
    TTabController& AddTab(const std::string& id) {
        const auto tab = CreateInnerController<TTabController>();
        Enter(id, *tab);
        return *tab;
    }

    GuiControllerDefaultTab& AddDefaultTab(const std::string& id) { return AddTab(id); }
    ITabController& GetTab(const std::string& id) const { return *_tabControllers.at(id); }
    bool ExistTab(const std::string& id) const { return _tabControllers.contains(id); }
    /// Throws while no tab is selected.
    const std::string& SelectedTabId() const;

    void SelectTab(const std::string& tabID);
    void Unselect();
    /// Stops at the first and the last tab. Does nothing without a selection.
    void Move(int steps);
    void Next() { Move(1); }
    void Back() { Move(-1); }

    /// Leaves the selection as it is.
    void RemoveTab(std::string tabID);
    void RemoveAll();

    /// Not raised for the selected tab.
    GameEvent<TabEventArgs> OnTabClick;

private:
    ComponentModelTabsContainer& Strip() const { return *ViewModel().Tabs; }
    void Enter(const std::string& id, ITabController& tab);
    void DeselectCurrent();
    void HandleTabClick(Sender sender, const TabEventArgs& args);

    OrderedMap<std::string, ITabController*> _tabControllers;
};

} // namespace Qel::Lumo::Client
