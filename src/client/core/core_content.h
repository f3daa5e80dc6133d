#pragma once

#include "platform/assets/content_types.h"

namespace Qel::Lumo::Client {

/// The components, records and file formats of the client's core services.
void AddCoreContent(Platform::ContentTypes& types);

} // namespace Qel::Lumo::Client
