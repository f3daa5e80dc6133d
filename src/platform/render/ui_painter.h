#pragma once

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

    /// Counts its draws in the tally.
    void Paint(const UiDrawList& list, const RenderTarget& target, const TextureFinder& findTexture);

private:
    void Upload(const UiDrawList& list);

    Shader& _coverage;
    Shader& _picture;
    VertexLayout _layout;
    GpuBuffer _vertices;
    GpuBuffer _indices;
    std::optional<Texture> _atlas;
    std::pair<const UiAtlasImage*, std::uint64_t> _atlasVersion;
};

} // namespace Qel::Platform
