#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Every name that the files under content/ may use.
ContentTypes GameContent();

} // namespace Qel::Lumo::Client
