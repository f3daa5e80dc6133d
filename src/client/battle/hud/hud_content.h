#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The components and settings of the battle's screens.
void AddHudContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
