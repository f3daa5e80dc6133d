/*
 * Nests views inside a view, following nested models. Lists make one view for each item of a
 * dictionary, a sub view keeps a single one in step with one model, and the weapon groups bind
 * items to views that already exist. Which template an item gets is decided by a fixed path or by
 * a factory that looks at the item's model. Hooks are told of the views that a list adds and
 * removes, and one of them uses this to keep the views sorted. Views go back through the same host
 * view that made or bound them.
 */
#include <regex>

#include "base/text.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/components/inner_view_hooks.h"
#include "client/gui/core/gui_exceptions.h"
#include "client/gui/gui_content.h"
#include "platform/assets/asset_fields.h"

namespace Qel::Lumo::Client {
namespace {

using ItemArgs = GenericPairEventArgs<std::string, SharedModels>;

/// Base of the factories that make the template's path of a text in the item's own model.
class ModelTextFactoryBase : public ViewDescriptionFactory {
public:
    void Describe(Fields& fields) override { fields("componentId", _componentId); }

    // Final, so that derived factories choose only the format, through FormatFor. The lookup of
    // the component and its two errors stay the same for all of them.
    ViewDescription GetViewDescription(const std::string&, const ModelsComponentContainer& model) const final {
        const auto component = model.ComponentsModels.TryGetValue(_componentId);
        // A missing component is an error and not an empty path, so a wrong id in the template
        // shows up when the first item is added, together with the object and class concerned.
        if (!component) {
            throw KeyNotFoundException(Format("SceneObject: '{0}' . {1}. not found component with id: '{2}'",
                                              Object().Name(), ClassNameOf(*this), _componentId));
        }
        const auto* text = dynamic_cast<const ModelComponentText*>(component->get());
        // The id may belong to a component of another type, which the cast reports as null.
        if (!text) {
            throw InvalidCastException(
                Format("SceneObject: '{0}'. component must be 'ModelComponentText' type", Object().Name()));
        }
        return ViewDescription(FormatOrPlain(FormatFor(text->TextOrEmpty()), text->TextOrEmpty()));
    }

private:
    // Returns a reference, so an override has to return a string that outlives the call, such as a
    // member, and not one made on the spot. The value is the item's text, for overrides whose
    // format depends on it.
    virtual const std::string& FormatFor(const std::string& value) const = 0;

    std::string _componentId = "viewDescription";
};

class ViewDescriptionFactoryFromModel final : public ModelTextFactoryBase {
    void Describe(Fields& fields) override {
        ModelTextFactoryBase::Describe(fields);
        fields("format", _format);
    }
    // The same format for every item; the text plays no part in choosing it.
    const std::string& FormatFor(const std::string&) const override { return _format; }

    std::string _format;
};

/// The first pattern that is found anywhere in the text gives the format.
class ViewDescriptionFactoryFromModelWithConditions final : public ModelTextFactoryBase {
    struct ViewMatchInfo {
        std::string pattern;
        std::string format;

        void Describe(Fields& fields) {
            fields.Required("pattern", pattern);
            fields("format", format);
        }
    };

    void Describe(Fields& fields) override {
        ModelTextFactoryBase::Describe(fields);
        fields("patterns", _patterns);
        fields("fallbackFormat", _fallbackFormat);
    }

    const std::string& FormatFor(const std::string& value) const override {
        // The order of the list matters: with "sword" ahead of "sword_big", the text "sword_big"
        // gets the format of "sword". A pattern that should cover the whole text needs `^` and
        // `$`.
        const auto match = std::ranges::find_if(_patterns, [&value](const ViewMatchInfo& info) {
            // The expression is built at each test, so a malformed pattern throws only when the
            // search gets to it, not as the template loads.
            return std::regex_search(value, std::regex(info.pattern));
        });
        return match != _patterns.end() ? match->format : _fallbackFormat;
    }

    std::vector<ViewMatchInfo> _patterns;
    std::string _fallbackFormat;
};

/// One template for the items whose model has a component, such as a row whose unit is shown, another for the rest.
class ViewDescriptionFactoryByComponent final : public ViewDescriptionFactory {
    void Describe(Fields& fields) override {
        fields.Required("componentId", _componentId);
        fields.Required("withComponent", _withComponent);
        fields.Required("withoutComponent", _withoutComponent);
    }

    ViewDescription GetViewDescription(const std::string&, const ModelsComponentContainer& model) const override {
        // Only the presence of the component counts, not its type or value. The lists ask when an
        // item is added, so a component that joins the model later does not change the template of
        // a view already made.
        return ViewDescription(model.ComponentsModels.TryGetValue(_componentId) ? _withComponent.path
                                                                                : _withoutComponent.path);
    }

    std::string _componentId;
    AssetPath _withComponent;
    AssetPath _withoutComponent;
};

/// Keeps the item views last among their siblings, ordered by a text that is read when each is added.
class OrderInnerViewsByKeyHook final : public InnerViewsContainerHook {
    struct Entry {
        // Kept as it was when the view was added. A later change of the text does not move the
        // view.
        std::string key;
        Ref<GUIWidget> view;
    };

    void Describe(Fields& fields) override { fields("orderByKey", _orderByKey); }

    void OnAddInnerView(const std::string&, GUIWidget& view, ModelsComponentContainer& model) override {
        std::string key = KeyOf(model);
        // The list is always sorted, so a binary search finds the place. The upper bound puts an
        // item after those with an equal key, which keeps them in the order they came.
        const auto place = std::ranges::upper_bound(_viewsToOrder, key, {}, &Entry::key);
        _viewsToOrder.insert(place, {std::move(key), view});
        // Moving the views to the end one after another leaves them in the order of the list. With
        // "apple" and "pear" present, a new "Banana" is entered between them, and the three then
        // follow any fixed siblings as apple, banana, pear.
        for (const Entry& entry : _viewsToOrder) {
            // The list may still hold an entry whose view is gone.
            if (entry.view) {
                entry.view->Object().SetSiblingIndex(-1);
            }
        }
    }

    void OnRemoveInnerView(const std::string&, const Ref<GUIWidget>& view) override {
        std::erase_if(_viewsToOrder, [&view](const Entry& entry) { return entry.view == view; });
    }

    void OnClear() override { _viewsToOrder.clear(); }

    /// In lower case, since names are sorted as a reader would.
    std::string KeyOf(const ModelsComponentContainer& model) const {
        // An item without the component is allowed and gets an empty key, which sorts ahead of the
        // named ones. A component of the wrong type, in contrast, throws below.
        if (!model.ComponentsModels.ContainsKey(_orderByKey)) {
            return {};
        }
        const auto* text = dynamic_cast<const ModelComponentText*>(model.ComponentsModels[_orderByKey].get());
        if (!text) {
            throw InvalidCastException("The type of the model component for sorting must be ModelComponentText");
        }
        return Text::ToLower(text->TextOrEmpty());
    }

    std::string _orderByKey = "name";
    std::vector<Entry> _viewsToOrder;
};

/// Base of the lists: one nested view for each item of the model, under `pivot` or else the view's root.
class BaseViewComponentContainingInnerView : public GuiViewComponentBase<ModelComponentDictionaryComponentsContainer> {
protected:
    // Derived classes that override this have to call it, or the pivot, hooks and factory of their
    // template would be ignored.
    void DescribeSettings(Fields& fields) override {
        fields("pivot", _pivot);
        fields("hooks", _hooks);
        fields("viewFactory", _viewFactory);
    }

private:
    virtual ViewDescription GetViewDescription(const std::string& id, const ModelsComponentContainer& model) const = 0;

    void CustomInit() override {
        const auto& items = Model().Model;
        Subscriptions().ListenEvent(items.OnAddItem,
                                    [this](const ItemArgs& added) { AddItem(added.Key, added.Value); });
        Subscriptions().ListenEvent(items.OnRemoveItem, [this](const ItemArgs& removed) { RemoveItem(removed.Key); });
        Subscriptions().ListenEvent(items.OnClear, [this] { RemoveAll(); });
        // Items that were in the model before the subscription raise no event here, so they are
        // added by hand through the same path as later ones.
        for (const std::string& key : items.Keys()) {
            AddItem(key, items[key]);
        }
    }

    void CustomUninit() override { RemoveAll(); }

    void AddItem(const std::string& key, const SharedModels& model) {
        SceneObject* pivot = _pivot ? _pivot.Get() : &Object();
        GUIWidget& view = HostView(_viewFactory).CreateInnerView(GetViewDescription(key, *model), model, pivot);
        // Recorded under the item's key before the hooks run, because removal has only the key to
        // find the view by.
        _views.Add(key, view);
        for (const auto& hook : _hooks) {
            hook->OnAddInnerView(key, view, *model);
        }
    }

    void RemoveItem(const std::string& key) {
        // A copy of the reference, since erasing the entry destroys the one in the map while the
        // view is still needed for the host and the hooks.
        const Ref<GUIWidget> view = _views.at(key);
        _views.erase(key);
        HostView(_viewFactory).RemoveInnerView(view);
        for (const auto& hook : _hooks) {
            // The hooks run after the host has removed the view, so they should use it only to
            // recognise their own entry, as the sorting hook does.
            hook->OnRemoveInnerView(key, view);
        }
    }

    void RemoveAll() {
        // The map is emptied first and the loop walks its old contents, so a call that comes while
        // views are being removed finds nothing left to remove.
        for (const auto& [key, view] : std::exchange(_views, {})) {
            HostView(_viewFactory).RemoveInnerView(view);
        }
        for (const auto& hook : _hooks) {
            // Hooks get one call for the whole list and no OnRemoveInnerView for the single views,
            // so a hook has to drop all it holds here. This also runs when the list's own view is
            // closed.
            hook->OnClear();
        }
    }

    Ref<SceneObject> _pivot;
    std::vector<Ref<InnerViewsContainerHook>> _hooks;
    Ref<GUIWidget> _viewFactory;
    OrderedMap<std::string, Ref<GUIWidget>> _views;
};

class GuiViewComponentContainingInnerView final : public BaseViewComponentContainingInnerView {
    void DescribeSettings(Fields& fields) override {
        fields.Required("viewName", _viewName);
        BaseViewComponentContainingInnerView::DescribeSettings(fields);
    }

    ViewDescription GetViewDescription(const std::string&, const ModelsComponentContainer&) const override {
        return ViewDescription(_viewName.path);
    }

    AssetPath _viewName;
};

class GuiViewComponentContainingInnerViewWithViewDescriptionFactory final
    : public BaseViewComponentContainingInnerView {
    void DescribeSettings(Fields& fields) override {
        fields.Required("viewDescriptionFactory", _viewDescriptionFactory);
        BaseViewComponentContainingInnerView::DescribeSettings(fields);
    }

    ViewDescription GetViewDescription(const std::string& id, const ModelsComponentContainer& model) const override {
        return _viewDescriptionFactory->GetViewDescription(id, model);
    }

    Ref<ViewDescriptionFactory> _viewDescriptionFactory;
};

/// Base of the components that keep one nested view in step with a nested model. No model, no view.
class SubViewBase : public GuiViewComponentBase<GuiModelComponentSubComponentContainer> {
protected:
    void DescribeSettings(Fields& fields) override { fields("factory", _factory); }

private:
    virtual GUIWidget& Show(GUIWidget& host, const SharedModels& model) = 0;

    void CustomInit() override {
        Follow(Model().ComponentContainer, [this](const SharedModels& model) {
            // The former view goes before the next is shown. This order matters most where the
            // same fixed view is bound again: it has to be released from the old model first. An
            // empty model stops here, with nothing shown.
            CustomUninit();
            if (model) {
                _shown = Show(HostView(_factory), model);
            }
        });
    }

    void CustomUninit() final {
        // The member is cleared before the removal, so calling this with nothing shown, or twice
        // in a row, does nothing.
        if (const Ref<GUIWidget> shown = std::exchange(_shown, nullptr)) {
            HostView(_factory).RemoveInnerView(shown);
        }
    }

    Ref<GUIWidget> _factory;
    Ref<GUIWidget> _shown;
};

/// Binds a view that is part of the template, such as a button.
class GuiComponentSubView final : public SubViewBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("view", _view);
        SubViewBase::DescribeSettings(fields);
    }

    GUIWidget& Show(GUIWidget& host, const SharedModels& model) override {
        // The host only binds the view to the model. It is made with the template and comes back
        // into use with the next model.
        host.AddInnerView(*_view, model);
        return *_view;
    }

    Ref<GuiComponentedView> _view;
};

/// Makes the view anew for each model, from the template that the factory chooses.
class GuiComponentDynamicSubView final : public SubViewBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("viewDescriptionFactory", _viewDescriptionFactory);
        fields.Required("pivot", _pivot);
        SubViewBase::DescribeSettings(fields);
    }

    GUIWidget& Show(GUIWidget& host, const SharedModels& model) override {
        // There is a single nested view, so a constant serves as its id. The factories above
        // choose by the model and ignore the id.
        return host.CreateInnerView(_viewDescriptionFactory->GetViewDescription("0", *model), model, _pivot.Get());
    }

    Ref<ViewDescriptionFactory> _viewDescriptionFactory;
    Ref<SceneObject> _pivot;
};

/// Binds the items "0", "1" and so on to the views at those places of its list, and hides the others.
/// Items go only all together.
class GuiViewComponentWeaponGroups final : public GuiViewComponentBase<ModelComponentDictionaryComponentsContainer> {
    void DescribeSettings(Fields& fields) override {
        fields("viewList", _viewList);
        fields("viewFactory", _viewFactory);
    }

    void CustomInit() override {
        // All slots start hidden, and only those that receive an item are shown again.
        for (const auto& view : _viewList) {
            view->SetActive(false);
        }
        const auto& items = Model().Model;
        // There is no listener for the removal of a single item, so its slot stays bound until the
        // model is cleared.
        Subscriptions().ListenEvent(items.OnAddItem,
                                    [this](const ItemArgs& added) { AddItem(added.Key, added.Value); });
        Subscriptions().ListenEvent(items.OnClear, [this] { RemoveAll(); });
        for (const auto& [key, model] : items) {
            AddItem(key, model);
        }
    }

    void CustomUninit() override { RemoveAll(); }

    void AddItem(const std::string& key, const SharedModels& model) {
        // The key is the place in the list: "2" binds the third view. Anything that is not a
        // number throws, since there is no slot to put it in.
        const auto index = Text::TryParseInt(key);
        if (!index) {
            throw FormatException(Format("'{0}' is not the number of a slot", key));
        }
        GuiComponentedView& view = *At(_viewList, *index);
        // A slot takes one item at a time. A second key with the same number, or an item added
        // again before a clear, throws here instead of replacing the first.
        if (view.IsInited()) {
            throw Exception(Format("{0}. {1} already initialized", ClassNameOf(*this), *index));
        }
        view.SetActive(true);
        HostView(_viewFactory).AddInnerView(view, model);
    }

    void RemoveAll() {
        for (const auto& view : _viewList) {
            // Slots that never received an item are skipped, so this may run with none bound, or
            // again on closing after the model was cleared.
            if (view->IsInited()) {
                HostView(_viewFactory).RemoveInnerView(view);
                view->SetActive(false);
            }
        }
    }

    std::vector<Ref<GuiComponentedView>> _viewList;
    Ref<GUIWidget> _viewFactory;
};

} // namespace

void AddInnerViewComponents(ContentTypes& types) {
    // The names are plain strings that repeat the class names. Renaming a class does not change
    // the name under which it is registered.
    types.Add<GuiComponentDynamicSubView>("GuiComponentDynamicSubView");
    types.Add<GuiComponentSubView>("GuiComponentSubView");
    types.Add<GuiViewComponentContainingInnerView>("GuiViewComponentContainingInnerView");
    types.Add<GuiViewComponentContainingInnerViewWithViewDescriptionFactory>(
        "GuiViewComponentContainingInnerViewWithViewDescriptionFactory");
    types.Add<GuiViewComponentWeaponGroups>("GuiViewComponentWeaponGroups");
    types.Add<OrderInnerViewsByKeyHook>("OrderInnerViewsByKeyHook");
    types.Add<SubViewColorReTranslator>("SubViewColorReTranslator");
    types.Add<ViewDescriptionFactoryFromModel>("ViewDescriptionFactoryFromModel");
    types.Add<ViewDescriptionFactoryFromModelWithConditions>("ViewDescriptionFactoryFromModelWithConditions");
    types.Add<ViewDescriptionFactoryByComponent>("ViewDescriptionFactoryByComponent");
}

} // namespace Qel::Lumo::Client
