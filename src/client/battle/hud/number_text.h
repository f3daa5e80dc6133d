#pragma once

#include "client/gui/binding/view_model.h"

namespace Qel::Lumo::Client {

/// A text of a view model that shows a whole number, and is formatted only when that changes.
class NumberText {
public:
    NumberText(ModelsComponentContainer& model, const std::string& id) : _text(model.Text(id)) {}
    NumberText(ModelsComponentContainer& model, const std::string& id, int number) : NumberText(model, id) {
        Show(number);
    }

    void Show(int number) {
        if (_shown != number) {
            _shown = number;
            _text.Text.Set(ToText(number));
        }
    }

private:
    ModelComponentText& _text;
    Maybe<int> _shown;
};

} // namespace Qel::Lumo::Client
