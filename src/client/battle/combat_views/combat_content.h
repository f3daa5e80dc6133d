#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Client {

/// The components that weapons, projectiles, effects and their sounds are built from.
void AddCombatContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
