#pragma once

#include "meta_model/namespaces.h"

namespace Qel::Platform {}
namespace Qel::Lumo::Shared {}

/// The game is written in the platform's terms, and the client in those of the shared simulation as well.
/// Meta types keep their prefix, `Engine::` or `Model::`, because several have twins in the battle.
namespace Qel::Lumo {
using namespace Platform;

namespace Client {
using namespace Shared;
}
} // namespace Qel::Lumo
