#pragma once

#include "base/ordered_map.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_view.h"

namespace Qel::Lumo::Client {

/// Chooses the template of a list item or a nested view.
class ViewDescriptionFactory : public SceneComponent {
public:
    virtual ViewDescription GetViewDescription(const std::string& id, const ModelsComponentContainer& model) const = 0;
};

/// Hears of the item views of a list: after one is made, and after it is gone.
class InnerViewsContainerHook : public SceneComponent {
public:
    virtual void OnAddInnerView(const std::string& id, GUIWidget& view, ModelsComponentContainer& model) = 0;
    virtual void OnRemoveInnerView(const std::string& id, const Ref<GUIWidget>& view) = 0;
    virtual void OnClear() = 0;
};

/// Gives every item's model a colour under `colorId`, and sets them all at once. A new item gets it at the next
/// setting.
class SubViewColorReTranslator final : public InnerViewsContainerHook {
public:
    void Describe(Fields& fields) override { fields("colorId", _colorId); }

    Color GetColor() const { return _color; }
    void SetColor(Color color);

    void OnAddInnerView(const std::string& id, GUIWidget& view, ModelsComponentContainer& model) override;
    void OnRemoveInnerView(const std::string& id, const Ref<GUIWidget>&) override { _colors.erase(id); }
    void OnClear() override { _colors.clear(); }

private:
    std::string _colorId = "v_color";
    OrderedMap<std::string, std::shared_ptr<ModelComponentColor>> _colors;
    Color _color = Color::Clear;
};

} // namespace Qel::Lumo::Client
