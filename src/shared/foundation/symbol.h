#pragma once

#include <string>
#include <string_view>

#include "base/hash.h"

namespace Qel::Lumo::Shared {

/// An interned text with a dense index: a key that is cheap to copy, compare and hash. Usable from any thread.
class Symbol {
public:
    /// The absent symbol: index -1, no text.
    Symbol() = default;

    static Symbol ValueOf(std::string_view text);

    int Index() const { return _index; }
    std::string_view Value() const { return _value; }
    std::string ToString() const { return std::string(_value); }

    bool operator==(const Symbol& other) const { return _index == other._index; }
    int GetHashCode() const { return _index; }

private:
    Symbol(int index, std::string_view value) : _index(index), _value(value) {}

    int _index = -1;
    std::string_view _value;
};

} // namespace Qel::Lumo::Shared
