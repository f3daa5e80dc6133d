#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Shared {

/// Adds the components of the battle's shared code that templates and maps may use.
void AddSharedContent(ContentTypes& types);

} // namespace Qel::Lumo::Shared
