#pragma once

namespace Qel::Platform {

class ContentTypes;

/// Adds this folder's components and file formats.
void AddAudioContent(ContentTypes& types);

} // namespace Qel::Platform
