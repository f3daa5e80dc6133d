/*
 * Turns team ids into text for display.
 */
#include "shared/foundation/team.h"

#include "base/format.h"

namespace Qel::Lumo::Shared {

namespace {

// Ordered by id from Evil, -2, upward; both tables must keep this order.
constexpr std::array StringRepresentation{"Team(Enemy)", "Team(None)", "Team(A)", "Team(B)"};
constexpr std::array StringShortRepresentation{"E", "N", "A", "B"};

std::string TextOf(Team team, const std::array<const char*, 4>& names, std::string_view numbered) {
    // Id 0 gives 2, "A"; id 2 gives 4, past the names, so "T#4". The 64-bit subtraction can't
    // overflow for the largest ids.
    const std::int64_t number = std::int64_t{team.Id()} - Team::Evil.Id();
    return number >= 0 && number < std::ssize(names) ? names[number] : Format(numbered, number);
}

} // namespace

std::string Team::ToShortString() const {
    return TextOf(*this, StringShortRepresentation, "T#{0}");
}

std::string Team::ToString() const {
    return TextOf(*this, StringRepresentation, "Team(T#{0})");
}

} // namespace Qel::Lumo::Shared
