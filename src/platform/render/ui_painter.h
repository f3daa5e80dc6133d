#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/render/gpu_buffer.h"
#include "platform/render/render_target.h"
#include "platform/render/shader.h"
#include "platform/ui/draw_list.h"

namespace Qel::Platform {

/// Gives the texture of a name, or null while there is none.
using TextureFinder = std::function<const Texture*(const std::string&)>;

/// Draws lists of flat triangles that all use one atlas.
class UiPainter {
public:
    explicit UiPainter(ShaderLibrary& shaders);

    /// Sends the list to the card and finds its textures. False where it would draw the same as the list loaded last,
    /// with the same textures.
    bool Load(const UiDrawList& list, const TextureFinder& findTexture);
    bool IsEmpty() const { return _batches.empty(); }
    /// Draws the list loaded last, counting its draws in the tally.
    void Paint(const RenderTarget& target);

private:
    Shader& _shapes;   ///< works out their edges, and reads no texture
    Shader& _coverage; ///< of the atlas
    Shader& _picture;
    VertexLayout _layout;
    GpuBuffer _vertices;
    GpuBuffer _indices;
    /// A copy of the atlas on the card and the revision that it holds.
    struct AtlasCopy {
        std::optional<Texture> texture;
        const UiAtlasImage* source = nullptr;
        std::uint64_t revision = 0;
    };
    /// Changes go to the copy that the last frame did not draw from, which the driver may still be reading.
    std::array<AtlasCopy, 2> _atlases;
    std::size_t _atlasShown = 0;
    std::vector<UiBatch> _batches;
    std::size_t _verticesLoaded = 0;
    std::vector<const Texture*> _textures; ///< Of the batches; null for the atlas's.
};

} // namespace Qel::Platform
