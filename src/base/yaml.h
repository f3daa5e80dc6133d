#pragma once

#include <string>
#include <string_view>

#include "base/document.h"

namespace Qel::inline Base::Yaml {

/// Every document of a YAML text, each node with its line in `fileName`. A plain scalar is a boolean or a number if it
/// reads as one, a quoted one is always a text, and one tagged `!utc` is a date.
/// Bad syntax and repeated keys throw `SerializationException` with file and line.
Document::List ParseAll(std::string_view text, const std::string& fileName);

} // namespace Qel::inline Base::Yaml
