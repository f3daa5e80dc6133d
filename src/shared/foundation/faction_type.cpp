/*
 * Converts between the two faction enums, with the switch as the single mapping for both
 * directions.
 */
#include "shared/foundation/faction_type.h"

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::Lumo::Shared {

FactionType FactionUtils::ToFactionType(Model::Faction faction) {
    // Compares `ToFaction` of each entry with `faction`, so a new faction needs a case there and a
    // place in `AllFactions`.
    return *std::ranges::find(AllFactions, faction, ToFaction);
}

Model::Faction FactionUtils::ToFaction(FactionType type) {
    switch (type) {
    case FactionType::Vezavid:
        return Model::Faction::Vezavid;
    case FactionType::Hermit:
        return Model::Faction::Hermit;
    case FactionType::Empyreal:
        return Model::Faction::Empyreal;
    }
    throw NotImplementedException(Format("FactionUtils. Can't convert: {0} faction", type));
}

} // namespace Qel::Lumo::Shared
