#pragma once

#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// The view controller of a template that needs nothing special.
class EngineGenericViewController final : public ViewControllerBase {};

} // namespace Qel::Lumo::Client
