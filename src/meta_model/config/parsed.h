#pragma once

#include <vector>

#include "meta_engine/commons/validated.h"
#include "meta_engine/model/game_config.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

using Errors = std::vector<Error>;

/// What every configuration parser returns: its result, or all that is wrong with its tables.
template <class T>
using Parsed = Validated<T, Error>;

using Blueprints = std::vector<Blueprint>;

/// The raw tables that have been compiled, and so must not pass into the compiled configuration.
using SpentBlueprintIds = OrderedSet<BlueprintId>;

/// `model`, unless errors were collected on the way to it.
template <class T>
Parsed<T> UnlessFailed(Errors errors, T model) {
    if (!errors.empty()) {
        return errors;
    }
    return model;
}

} // namespace Qel::Lumo::Meta::Model
