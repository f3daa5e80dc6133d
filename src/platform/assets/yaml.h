#pragma once

#include <string>

#include "base/document.h"

namespace Qel::Platform::Yaml {

/// Every node knows its line in `fileName`. Unquoted scalars become booleans, numbers or null where they read as such.
/// Throws `SerializationException`, with file and line, for bad syntax and for a key that is given twice.
Document Parse(const std::string& text, std::string fileName);

}  // namespace Qel::Platform::Yaml
