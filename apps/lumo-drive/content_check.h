#pragma once

#include <string>

namespace Qel::Platform {
class Assets;
}

namespace Qel::Lumo {

/// Loads every file at or below `path` and prints each fault once. Returns whether there was none.
bool CheckContent(Platform::Assets& assets, const std::string& path);

} // namespace Qel::Lumo
