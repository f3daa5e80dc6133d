/*
 * Registers the graphics components and the texture recipe under the names that content knows them
 * by, and a reader for "Materials". A name need not match its type: `TextureRecipe` goes by
 * "Texture".
 */
#include "platform/graphics/graphics_content.h"

#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "platform/graphics/texture_recipe.h"
#include "platform/graphics/virtual_camera.h"

namespace Qel::Platform {

void AddGraphicsContent(ContentTypes& types) {
    types.Add<Camera>("Camera");
    types.Add<CameraRig>("CameraRig");
    types.Add<Decal>("Decal");
    types.Add<DollyPath>("DollyPath");
    types.Add<Light>("Light");
    types.Add<Line>("Line");
    types.Add<Mesh>("Mesh");
    types.Add<ParticleSystem>("ParticleSystem");
    types.Add<Sky>("Sky");
    types.Add<TextureRecipe>("Texture");
    types.Add<TrackedDolly>("TrackedDolly");
    types.Add<Trail>("Trail");
    types.Add<VirtualCamera>("VirtualCamera");
    // Reads the file as the same type that `Graphics::FindMaterial` asks for; the result is not
    // used here.
    types.AddFormat("Materials", [](Assets& assets, const std::string& path) { assets.Read<MaterialFamily>(path); });
}

} // namespace Qel::Platform
