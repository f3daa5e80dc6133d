#pragma once

#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Client {

/// A view controller with something to load before its view is initialised.
class IResourceInitializer {
public:
    virtual ~IResourceInitializer() = default;
    virtual void ResourceLoad() = 0;
};

/// The view controller of a template that needs nothing special.
class EngineGenericViewController final : public ViewControllerBase {};

}
