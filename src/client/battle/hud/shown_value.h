#pragma once

#include <type_traits>
#include <utility>

#include "client/gui/binding/view_model.h"

namespace Qel::Lumo::Client {

/// A value of a view model that only its owner sets, with a copy of what it shows kept among the owner's own fields:
/// setting it again to what it shows, as most frames do, reads nothing of the model, whose component and value lie
/// apart on the heap. Set as the model's `Set` would, by the same comparison.
template <class Component>
class ShownValue {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<Component&>().Value.Value())>;

    explicit ShownValue(Component& component) : _component(component), _shown(component.Value.Value()) {}

    void Show(const Value& value) {
        if (!IsSameValue(value, _shown)) {
            _shown = value;
            _component.Value.Set(value);
        }
    }
    const Value& Shown() const { return _shown; }

private:
    Component& _component;
    Value _shown;
};

} // namespace Qel::Lumo::Client
