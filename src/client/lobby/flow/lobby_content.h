#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The components and records of the lobby's scenes and screens.
void AddLobbyContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
