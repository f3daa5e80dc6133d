#pragma once

#include <string>

#include "base/maybe.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Client {

/// What the armory shows first, as the meta tutorial asks for it: the hub applies the faction, the shops the item.
/// The values stay until the tutorial resets them, so every visit applies them again.
class ArmorySelectionService {
public:
    Maybe<Model::Faction> PredefinedFaction;
    /// A blueprint id.
    Maybe<std::string> PredefinedItemId;
};

} // namespace Qel::Lumo::Client
