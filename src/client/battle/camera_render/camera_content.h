#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
class Renderer;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

void AddCameraContent(ContentTypes& types);
/// The game's own passes: automatic exposure, and the outline.
void AddRenderFeatures(Renderer& renderer);

} // namespace Qel::Lumo::Client
