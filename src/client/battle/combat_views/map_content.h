#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The components that make a scene a battlefield.
void AddMapContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
