#pragma once

namespace Qel::Platform {

class ContentTypes;

/// Lets content use the UI's components and the theme.
void AddUiContent(ContentTypes& types);

} // namespace Qel::Platform
