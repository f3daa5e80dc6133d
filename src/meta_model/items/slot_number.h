#pragma once

#include <compare>
#include <cstddef>
#include <string>

#include "base/hash.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A drop-team or weapon slot, numbered from 1 to 20; the first by default. Bundles store its 0-based index.
class SlotNumber {
public:
    static constexpr int MaxNumber = 20;
    static const SlotNumber First;

    constexpr SlotNumber() = default;

    /// Both throw for a slot that cannot exist.
    static SlotNumber ValueOf(int number);
    static SlotNumber FromIndex(int index);

    constexpr int Number() const { return _index + 1; }
    constexpr int Index() const { return _index; }
    SlotNumber Next() const { return ValueOf(Number() + 1); }

    /// The index, not the number.
    std::string ToString() const { return std::to_string(_index); }
    std::size_t GetHashCode() const { return static_cast<std::size_t>(_index); }

    constexpr auto operator<=>(const SlotNumber&) const = default;

private:
    constexpr explicit SlotNumber(int index) : _index(index) {}

    int _index = 0;
};

inline constexpr SlotNumber SlotNumber::First{};

} // namespace Qel::Lumo::Meta::Model
