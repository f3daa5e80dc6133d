#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Shared {

/// The controllers of bots and the tasks of their trees.
void AddBotContent(ContentTypes& types);

} // namespace Qel::Lumo::Shared
