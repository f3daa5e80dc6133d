#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Qel::Platform {

/// One corner of a UI triangle. Triangles have either winding and carry their own anti-aliased fringe.
struct UiVertex {
    glm::vec2 position;                ///< pixels from the bottom left of the screen
    glm::vec2 uv;                      ///< atlas: in texels, row 0 first; named texture: 0 to 1, v up
    std::array<std::uint8_t, 4> color; ///< sRGB with straight alpha; blend without linearising
};

/// A run of triangles that share a texture and a clip rectangle.
struct UiBatch {
    std::string texture; ///< empty for the glyph atlas, otherwise the name of a texture that the renderer owns
    glm::ivec4 clip;     ///< x, y, width and height in pixels from the bottom left
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// One byte of coverage a texel, which scales the vertex alpha. Sample it with linear filtering.
struct UiAtlasImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0; ///< changes whenever the size or a pixel does
};

/// Everything the UI shows in one frame, back to front.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    const UiAtlasImage* atlas = nullptr;
    bool hidesWorld = false; ///< nothing shows through, as with a loading screen

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        hidesWorld = false;
    }
};

} // namespace Qel::Platform
