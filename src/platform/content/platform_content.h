#pragma once

#include "platform/assets/content_types.h"

namespace Qel::Platform {

/// Every component, record and file format of the platform. The layers above add theirs to it.
ContentTypes PlatformContent();

} // namespace Qel::Platform
