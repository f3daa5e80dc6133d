#pragma once

#include <array>
#include <map>

#include "platform/graphics/draw_set.h"
#include "platform/render/gpu_buffer.h"
#include "platform/render/shader.h"

namespace Qel::Platform {

/// Holds the primitives on the graphics card and draws batches of them.
class PiecePainter {
public:
    explicit PiecePainter(ShaderLibrary& shaders);

    /// Uploads the pieces that the following draws refer to.
    void Load(const DrawSet& set);

    /// One call, with the program in use, counted in the tally.
    void Draw(const PieceBatch& batch);

    /// The program that shows a batch in its own style, in use and set for it.
    Shader& ShaderFor(const BatchKey& key, int shadowTaps, bool pointLights);

private:
    struct IndexRange {
        int count = 0;
        std::size_t offset = 0;
        int baseVertex = 0;
        int vertices = 0;
    };

    ShaderLibrary& _shaders;
    std::map<std::tuple<Style, bool, int, bool>, Shader*> _styled;
    VertexLayout _layout;
    GpuBuffer _vertices;
    GpuBuffer _indices;
    GpuBuffer _pieces;
    std::array<std::array<IndexRange, 2>, PrimitiveCount> _ranges; ///< Fine, then coarse.
};

} // namespace Qel::Platform
