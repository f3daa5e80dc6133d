/*
 * Keeps a strip of tabs in step across three records: the controllers by id, the observable
 * dictionary of tab models, and the plain list that gives their order. A tab's click goes through
 * its `OnClick` to the container, which passes it on as `OnTabClick` unless that tab is selected.
 * `SelectTab` and `Unselect` change the selection, and both clear the old tab's flag before they
 * publish the new model.
 */
#include "client/gui/binding/tabs.h"

namespace Qel::Lumo::Client {

void ITabController::CustomInit() {
    // Must run before the setters are used: they need the components registered here, and
    // `_selected` and `_highlighted` are null until then.
    _componentContainer = &CreateDefaultInnerController(TabModel()->ComponentContainer);
    _selected = &_componentContainer->Registry<GuiControllerComponentBool>("IDselected");
    auto& clicked = _componentContainer->Registry<GuiControllerComponentClicked>("tabClicked");
    _highlighted = &_componentContainer->Registry<GuiControllerComponentBool>("isHighlighted");
    ModelsComponentContainer& model = Components();
    Subscriptions().ListenEvent(clicked.OnClicked(), [this] { OnClick.Dispatch(this, {TabModel()}); });
    model.Text("name");
    model.Color("color");
    model.Color("defaultColor");
    model.Text("id");
    model.Bool("isActive", true);
}

void ITabController::SetID(const std::string& id) {
    TabModel()->ID.Set(id);
    Components().Get<ModelComponentText>("id").Text.Set(id);
}

void ITabController::ChangeSelected(bool selected) {
    // The flag is held twice: on the tab model, and in the "IDselected" component that the view
    // binds to.
    TabModel()->IsSelected.Set(selected);
    _selected->SetValue(selected);
}

void ITabController::SetHighlighted(bool isHighlighted) {
    TabModel()->IsHighlighted.Set(isHighlighted);
    _highlighted->SetValue(isHighlighted);
}

void ITabController::SetName(const std::string& name) {
    Components().Get<ModelComponentText>("name").Text.Set(name);
}

void ITabController::SetColor(Maybe<Color> color) {
    // The default is read at the time of the call, so a later change of "defaultColor" doesn't
    // recolour the tab.
    const Color defaultColor = Components().Get<ModelComponentColor>("defaultColor").Value.Value();
    Components().Get<ModelComponentColor>("color").Value.Set(color.GetOrElse(defaultColor));
}

void ITabController::SetIsActive(bool isActive) {
    Components().Get<ModelComponentBool>("isActive").Value.Set(isActive);
}

bool ITabController::IsActive() const {
    return Components().Get<ModelComponentBool>("isActive").Value.Value();
}

void GUIControllerTabsContainer::Enter(const std::string& id, ITabController& tab) {
    _tabControllers.Add(id, &tab);
    tab.SetID(id);
    Subscriptions().ListenEvent(tab.OnClick, {this, &GUIControllerTabsContainer::HandleTabClick});
    // Listed before it is announced, since a bound view may look for its position.
    Strip().TabsList.push_back(tab.TabModel());
    Strip().Tabs.Add(id, tab.TabModel());
}

const std::string& GUIControllerTabsContainer::SelectedTabId() const {
    const SharedTab& selected = Strip().SelectedTab.Value();
    if (!selected) {
        throw NullReferenceException("No tab is selected.");
    }
    return selected->ID.Value();
}

void GUIControllerTabsContainer::SelectTab(const std::string& tabID) {
    // Looked up first, so that a throwing lookup leaves the old selection in place.
    ITabController& tab = GetTab(tabID);
    DeselectCurrent();
    tab.ChangeSelected(true);
    Strip().SelectedTab.Set(tab.TabModel());
}

void GUIControllerTabsContainer::Unselect() {
    DeselectCurrent();
    Strip().SelectedTab.Set(nullptr);
}

void GUIControllerTabsContainer::DeselectCurrent() {
    // `RemoveTab` can leave a selected model whose controller is gone, so the id is checked before
    // the lookup.
    if (Strip().SelectedTab.Value() && ExistTab(SelectedTabId())) {
        GetTab(SelectedTabId()).ChangeSelected(false);
    }
}

void GUIControllerTabsContainer::Move(int steps) {
    const std::vector<SharedTab>& tabs = Strip().TabsList;
    const auto selected = std::ranges::find(tabs, Strip().SelectedTab.Value());
    if (selected == tabs.end()) {
        return;
    }
    // With three tabs and the last selected, `Move(1)` clamps 2 + 1 to 2 and finds the same tab,
    // so nothing is set.
    const SharedTab target = At(tabs, std::clamp(selected - tabs.begin() + steps, 0L, std::ssize(tabs) - 1));
    if (target != *selected) {
        SelectTab(target->ID.Value());
    }
}

// Takes the id by value, because `RemoveAll` passes a key that lives in the map entry erased
// below.
void GUIControllerTabsContainer::RemoveTab(std::string tabID) {
    ITabController& tab = GetTab(tabID);
    Subscriptions().UnsubscribeEvent(tab.OnClick, {this, &GUIControllerTabsContainer::HandleTabClick});
    _tabControllers.erase(tabID);
    Strip().Tabs.Remove(tabID);
    std::erase(Strip().TabsList, tab.TabModel());
}

void GUIControllerTabsContainer::RemoveAll() {
    while (!_tabControllers.empty()) {
        RemoveTab(_tabControllers.begin()->first);
    }
}

void GUIControllerTabsContainer::HandleTabClick(Sender sender, const TabEventArgs& args) {
    // The null test must come first, since `SelectedTabId` throws without a selection.
    if (!Strip().SelectedTab.Value() || args.Model->ID.Value() != SelectedTabId()) {
        OnTabClick.Dispatch(sender, args);
    }
}

} // namespace Qel::Lumo::Client
