#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Client {

/// The settings and components of the battle itself.
void AddBattleContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
