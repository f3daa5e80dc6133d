#pragma once

#include <map>

#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// The level reached in each perk branch, keyed by branch number - 1. This is the form that battles and lookups use.
using PerkLevels = std::map<int, int>;

/// The same keyed by the branch number itself, as an owned item counts them.
using PerkLevelsByBranch = std::map<int, int>;

} // namespace Qel::Lumo::Meta::Model
