#pragma once

#include <string_view>

#include "platform/math/matrix.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// The forms that geometry has in JSON texts. A record lists such a field through these, in place of `fields(…)`.
/// A number that is missing or null reads as 0.
namespace EngineJsonConverters {

/// `{"v": [x, y, z]}`.
void Describe(Fields& fields, std::string_view name, Vector3& vector);

/// `{"m": [...]}`, column by column.
void Describe(Fields& fields, std::string_view name, Matrix4& matrix);

} // namespace EngineJsonConverters

} // namespace Qel::Lumo::Shared
