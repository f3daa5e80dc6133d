#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Lumo::Shared {

/// Who is sent a component: every client, the owner's client, the server once at the start, or the server as a
/// description of the meta context.
enum class ReplicationKind : std::uint8_t { Public, Private, Init, Meta };
QEL_ENUM_NAMES(ReplicationKind, Public, Private, Init, Meta);

} // namespace Qel::Lumo::Shared
