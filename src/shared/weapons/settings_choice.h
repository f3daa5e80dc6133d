#pragma once

#include <string_view>

#include "base/fields.h"

namespace Qel::Lumo::Shared {

/// Describes the cases of a setting that is one of several kinds. Content names just the case that it wants, as in
/// `lifeCycle: {time: {lifeTimeSeconds: 2}}`.
template <class Key>
class SettingsChoice {
public:
    SettingsChoice(Fields& fields, Key& selected) : _fields(fields), _selected(selected) {}

    template <class T>
    void operator()(std::string_view name, Key key, T& settings) {
        Maybe<T> given = !_fields.IsReading() && _selected == key ? Some(settings) : std::nullopt;
        _fields(name, given);
        if (_fields.IsReading() && given) {
            if (std::exchange(_isChosen, true)) {
                _fields.Source().Fail("only one case can be chosen");
            }
            settings = *std::move(given);
            _selected = key;
        }
    }

    /// A case without fields, written `name: {}`.
    void operator()(std::string_view name, Key key) {
        Empty nothing;
        (*this)(name, key, nothing);
    }

private:
    struct Empty {
        void Describe(Fields&) {}
    };

    Fields& _fields;
    Key& _selected;
    bool _isChosen = false;
};

} // namespace Qel::Lumo::Shared
