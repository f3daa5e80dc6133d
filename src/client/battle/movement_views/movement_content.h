#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The components that robots are built from.
void AddMovementContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
