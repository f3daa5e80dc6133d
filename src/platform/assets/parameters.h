#pragma once

#include "base/document.h"

namespace Qel::Platform {

/// Fills a template's parameters into a document:
/// - "$name" becomes the value, whatever its kind; a map's member whose parameter is null is left out (except "if");
/// - "${name}" inside a text becomes the value's text;
/// - "= $size.y / 2 + 1" becomes the number that it computes (+ - * / and brackets; .x .y .z .w pick from a list).
Document ApplyParameters(const Document& source, const Document& parameters);

} // namespace Qel::Platform
