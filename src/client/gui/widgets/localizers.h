#pragma once

#include <string>

#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Client {

/// Throws if the English texts of the object's world lack the key.
void RequireText(const SceneObject& user, const std::string& key);

} // namespace Qel::Lumo::Client
