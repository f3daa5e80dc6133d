#pragma once

namespace Qel::Platform {

class ContentTypes;

/// Adds this folder's components and file formats.
void AddGraphicsContent(ContentTypes& types);

} // namespace Qel::Platform
