#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "base/maybe.h"
#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"

namespace Qel::Meta::Engine {
class Blueprint;
}

namespace Qel::Lumo::Meta::Model {

/// One of the three factions; Vezavid by default. They order as in `All`.
class Faction {
public:
    static const Faction Vezavid;
    static const Faction Hermit;
    static const Faction Empyreal;
    static const std::array<Faction, 3> All;

    constexpr Faction() = default;

    /// The name must match exactly, case included.
    static Faction ValueOf(std::string_view factionName);
    static Maybe<Faction> TryGetValueOf(std::string_view factionName);
    /// The first faction whose tag the blueprint carries.
    static Maybe<Faction> Of(const Blueprint& blueprint);

    const std::string& Name() const { return Tag().Value(); }
    const Engine::Tag& Tag() const;
    const std::string& ToString() const { return Name(); }
    std::size_t GetHashCode() const { return _index; }

    constexpr auto operator<=>(const Faction&) const = default;

private:
    constexpr explicit Faction(std::size_t index) : _index(index) {}

    std::size_t _index = 0;
};

inline constexpr Faction Faction::Vezavid{0};
inline constexpr Faction Faction::Hermit{1};
inline constexpr Faction Faction::Empyreal{2};
inline constexpr std::array<Faction, 3> Faction::All{Vezavid, Hermit, Empyreal};

} // namespace Qel::Lumo::Meta::Model
