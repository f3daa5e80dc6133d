/*
 * Keeps one shared colour component per item view, keyed by the item's id, so that one call
 * recolours them all.
 */
#include "client/gui/components/inner_view_hooks.h"

namespace Qel::Lumo::Client {

void SubViewColorReTranslator::SetColor(Color color) {
    _color = color;
    for (const auto& [id, itemColor] : _colors) {
        itemColor->Value.Set(color);
    }
}

void SubViewColorReTranslator::OnAddInnerView(const std::string& id, GUIWidget&, ModelsComponentContainer& model) {
    const auto itemColor = std::make_shared<ModelComponentColor>();
    model.RegistryComponent(_colorId, itemColor);
    // A repeated id replaces the stored component, and the earlier one is no longer recoloured
    // from here.
    _colors.insert_or_assign(id, itemColor);
}

} // namespace Qel::Lumo::Client
