/*
 * Shows the tabs of a model as views. A container follows the model's tab dictionary and gets one
 * view for each tab: the dynamic one creates it from the template path that its resolver finds,
 * the persistent one binds a view that already stands in the template. The views are kept by tab
 * ID, so that a removal or a clear can take them out of the host again. A GUIViewTab in turn binds
 * the components on its object to the tab's own models, adding the tab's ID to them as a text.
 */
#include "client/core/utils/bus_references.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/tabs.h"
#include "client/gui/components/gui_view_tab.h"
#include "client/gui/core/gui_exceptions.h"
#include "client/gui/gui_content.h"
#include "platform/assets/asset_fields.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

// The ID goes into the models before the container is initialised, so that components bound to
// "tabId" find their text.
void GUIViewTab::CustomInit() {
    constexpr const char* TabId = "tabId";
    const SharedModels& components = ViewModel().ComponentContainer;
    // The models belong to the tab and not to this view, so when the tab is bound a second time
    // the text may exist already; it is then fetched instead of added.
    const bool wasBoundBefore = components->ComponentsModels.ContainsKey(TabId);
    (wasBoundBefore ? components->Get<ModelComponentText>(TabId) : components->Text(TabId))
        .Text.Set(ViewModel().ID.Value());
    Container().Init(components, Processes());
}

void GUIViewTab::CustomUninit() {
    Container().Uninit();
}

// Called for its side effect: the container is added when the view is created, not at the first
// binding.
void GUIViewTab::CustomCreate() {
    Container();
}

// Const, yet it can change the object: the first call adds the component, and later calls find the
// same one.
GuiViewComponentContainer& GUIViewTab::Container() const {
    return Object().GetOrAdd<GuiViewComponentContainer>();
}

namespace {

/// Knows the template of some tabs.
class ViewTabResolver : public SceneComponent {
public:
    virtual Maybe<std::string> GetTabView(const GUIModelTab& modelTab) const = 0;
};

// Gives the same template for every tab, whatever its ID.
class SimpleViewTabResolver final : public ViewTabResolver {
    void Describe(Fields& fields) override { fields.Required("tabViewName", _tabViewName); }
    Maybe<std::string> GetTabView(const GUIModelTab&) const override { return _tabViewName.path; }

    AssetPath _tabViewName;
};

class IdMatchedTabResolver final : public ViewTabResolver {
    struct Config {
        std::string id;
        AssetPath viewName;

        void Describe(Fields& fields) {
            fields.Required("id", id);
            fields.Required("viewName", viewName);
        }
    };

    void Describe(Fields& fields) override { fields("resolveScheme", _resolveScheme); }

    // IDs have to match exactly, and the first match wins if one is listed twice. An unknown ID
    // gives nothing, which lets a cascade go on to its next resolver.
    Maybe<std::string> GetTabView(const GUIModelTab& modelTab) const override {
        const auto match = std::ranges::find(_resolveScheme, modelTab.ID.Value(), &Config::id);
        return match != _resolveScheme.end() ? Some(match->viewName.path) : std::nullopt;
    }

    std::vector<Config> _resolveScheme;
};

/// The first of its resolvers that knows the tab decides.
class CascadeTabResolver final : public ViewTabResolver {
    void Describe(Fields& fields) override { fields("cascade", _cascade); }

    Maybe<std::string> GetTabView(const GUIModelTab& modelTab) const override {
        // The order matters: a SimpleViewTabResolver always answers, so resolvers after it are not
        // asked. With an ID matcher for "shop" before a simple one, "shop" gets its own template
        // and "news" the common one.
        for (const auto& resolver : _cascade) {
            if (auto path = resolver->GetTabView(modelTab)) {
                return path;
            }
        }
        return {};
    }

    std::vector<Ref<ViewTabResolver>> _cascade;
};

/// Knows which of the template's own tab views a tab gets.
class ViewPersistentTabResolver : public SceneComponent {
public:
    virtual GUIViewTab& GetView(const SharedTab& tabViewModel,
                                const ComponentModelTabsContainer& modelTabsContainer) const = 0;
};

class ViewPersistentIndexTabResolver final : public ViewPersistentTabResolver {
    void Describe(Fields& fields) override { fields("tabs", _tabs); }

    // Matches by position: the third tab in the model's TabsList gets the third view in _tabs. A
    // tab that is not in the list is looked up with index -1.
    GUIViewTab& GetView(const SharedTab& tabViewModel,
                        const ComponentModelTabsContainer& modelTabsContainer) const override {
        const std::vector<SharedTab>& list = modelTabsContainer.TabsList;
        const auto found = std::ranges::find(list, tabViewModel);
        return *At(_tabs, found == list.end() ? -1 : found - list.begin());
    }

    std::vector<Ref<GUIViewTab>> _tabs;
};

/// Base of the tab strips: one view for each tab of the model.
class GuiViewBaseTabsContainer : public GuiViewComponentBase<ComponentModelTabsContainer> {
protected:
    void DescribeSettings(Fields& fields) override { fields("factory", _factory); }

private:
    using Tabs = NotifierDictionary<std::string, SharedTab>;

    // Has to return the view that it put into the host, because the base removes exactly that view
    // later.
    virtual GUIWidget& Show(GUIWidget& host, const SharedTab& tab) = 0;

    void CustomInit() override {
        const Tabs& tabs = Model().Tabs;
        Subscriptions().ListenEvent(tabs.OnAddRange, [this](const Tabs::RangeArgs& added) { AddTabs(added.Value); });
        Subscriptions().ListenEvent(tabs.OnAddItem, [this](const Tabs::ItemArgs& added) { AddTab(added.Value); });
        Subscriptions().ListenEvent(tabs.OnRemoveItem,
                                    [this](const Tabs::ItemArgs& removed) { RemoveTab(*removed.Value); });
        // Clearing needs the same work as unbinding, namely removing the views; the subscriptions
        // stay, so tabs added afterwards are shown.
        Subscriptions().ListenEvent(tabs.OnClear, [this] { CustomUninit(); });
        // Tabs that were in the model before the subscriptions raise no event here, so they are
        // added directly.
        AddTabs(tabs.Items());
    }

    void CustomUninit() final {
        // Empties _tabs before the first removal, so a second call finds nothing left to remove.
        // The loop runs over the old contents.
        for (const auto& [id, view] : std::exchange(_tabs, {})) {
            HostView(_factory).RemoveInnerView(view);
        }
    }

    void AddTabs(const Tabs::Entries& tabs) {
        for (const auto& [id, tab] : tabs) {
            AddTab(tab);
        }
    }

    // The ID is the key, and RemoveTab reads it from the tab again, so it must not change while
    // the tab is shown.
    void AddTab(const SharedTab& tab) { _tabs.Add(tab->ID.Value(), Show(HostView(_factory), tab)); }

    void RemoveTab(const GUIModelTab& tab) {
        // The view is taken out of the host first, as the entry erased below is what leads to it.
        HostView(_factory).RemoveInnerView(_tabs.at(tab.ID.Value()));
        _tabs.erase(tab.ID.Value());
    }

    Ref<GUIWidget> _factory;
    OrderedMap<std::string, Ref<GUIWidget>> _tabs;
};

/// Makes its tab views from templates.
class GuiViewDynamicSizeTabsContainer final : public GuiViewBaseTabsContainer {
    void DescribeSettings(Fields& fields) override {
        fields.Required("tabsPivot", _tabsPivot);
        fields.Required("viewTabResolver", _viewTabResolver);
        GuiViewBaseTabsContainer::DescribeSettings(fields);
    }

    GUIWidget& Show(GUIWidget& host, const SharedTab& tab) override {
        const Maybe<std::string> path = _viewTabResolver->GetTabView(*tab);
        if (!path) {
            // Reached when no resolver knows the tab. The message gives the class and the object's
            // name, which point to the template to correct.
            throw Exception(Format("{0}.{1} Can't resolve tabView", ClassNameOf(*this), Object().Name()));
        }
        return host.CreateInnerView(ViewDescription(*path), tab, _tabsPivot.Get());
    }

    Ref<SceneObject> _tabsPivot;
    Ref<ViewTabResolver> _viewTabResolver;
};

/// Binds tab views that are part of the template.
class GuiViewPersistentSizeTabsContainer final : public GuiViewBaseTabsContainer {
    void DescribeSettings(Fields& fields) override {
        fields.Required("persistentTabResolver", _persistentTabResolver);
        GuiViewBaseTabsContainer::DescribeSettings(fields);
    }

    GUIWidget& Show(GUIWidget& host, const SharedTab& tab) override {
        // The resolver needs the whole model as well as the tab, since a view may be chosen by the
        // tab's place among the others.
        GUIViewTab& view = _persistentTabResolver->GetView(tab, Model());
        host.AddInnerView(view, tab);
        return view;
    }

    Ref<ViewPersistentTabResolver> _persistentTabResolver;
};

/// Publishes an element under the prefix and the text that it is bound with, for the tutorial to point at.
class GuiViewComponentTabReference final : public GuiViewComponentBase<ModelComponentText>, public INeedInjection {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("referencePrefix", _referencePrefix);
    }
    void Inject(DiContainer& container) override { container.Fill(_references); }

    void CustomInit() override {
        // With the default prefix and the text "shop" the key is "reference_shop"; an empty text
        // leaves the prefix alone. The text is read once, and later changes do not move the
        // registration.
        _registeredId = _referencePrefix + Model().TextOrEmpty();
        _references->Registry(_registeredId, *_target);
    }

    void CustomUninit() override { _references->UnRegistry(_registeredId); }

    Ref<RectTransform> _target;
    std::string _referencePrefix = "reference_";
    IBusReferences* _references = nullptr;
    // Kept so that the element is unregistered under the key it was registered with, even if the
    // model's text has changed since.
    std::string _registeredId;
};

} // namespace

// ViewTabResolver, ViewPersistentTabResolver and GuiViewBaseTabsContainer are left out because
// they are abstract and cannot be created.
void AddTabComponents(ContentTypes& types) {
    types.Add<CascadeTabResolver>("CascadeTabResolver");
    types.Add<GUIViewTab>("GUIViewTab");
    types.Add<GuiViewComponentTabReference>("GuiViewComponentTabReference");
    types.Add<GuiViewDynamicSizeTabsContainer>("GuiViewDynamicSizeTabsContainer");
    types.Add<GuiViewPersistentSizeTabsContainer>("GuiViewPersistentSizeTabsContainer");
    types.Add<IdMatchedTabResolver>("IdMatchedTabResolver");
    types.Add<SimpleViewTabResolver>("SimpleViewTabResolver");
    types.Add<ViewPersistentIndexTabResolver>("ViewPersistentIndexTabResolver");
}

} // namespace Qel::Lumo::Client
