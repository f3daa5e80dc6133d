#pragma once

namespace Qel::Meta::Engine {}

/// The meta rules are written in the meta engine's terms.
namespace Qel::Lumo::Meta::Model {
using namespace Qel::Meta::Engine;
}

namespace Qel::Lumo {
namespace Engine = Qel::Meta::Engine;
namespace Model = Meta::Model;
} // namespace Qel::Lumo
