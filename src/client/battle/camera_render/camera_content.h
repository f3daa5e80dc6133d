#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Client {

void AddCameraContent(ContentTypes& types);

}
