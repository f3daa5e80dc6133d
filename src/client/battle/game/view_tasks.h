#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Client {

/// The tasks of trees that live inside a view, such as a turret's. They act for the entity of the view above them.
void AddViewTasks(ContentTypes& types);

} // namespace Qel::Lumo::Client
