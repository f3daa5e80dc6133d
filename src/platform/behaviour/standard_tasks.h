#pragma once

namespace Qel::Platform {

class ContentTypes;

/// The tasks that every tree can use; docs/content.md says what each does.
void AddStandardTasks(ContentTypes& types);

} // namespace Qel::Platform
