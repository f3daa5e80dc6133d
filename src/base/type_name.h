#pragma once

#include <string>
#include <typeinfo>

namespace Qel::inline Base {

/// A class's name without namespaces or template arguments. For diagnostics only: never store or send it.
std::string ShortTypeName(const std::type_info& type);

} // namespace Qel::inline Base
