#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Shared {

/// The settings and components of weapons that the shooting itself reads.
void AddWeaponContent(ContentTypes& types);

} // namespace Qel::Lumo::Shared
