#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace Qel::Platform {

/// Leaves the elements that a resize adds unset, for lists that are written straight after they grow.
template <class T>
struct UnsetOnGrowth : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetOnGrowth<U>;
    };

    UnsetOnGrowth() = default;
    template <class U>
    UnsetOnGrowth(const UnsetOnGrowth<U>&) noexcept {}

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

/// The edge of a shape whose coverage the fragment program works out, so that it takes one quad of any size.
enum class UiOutline : std::uint8_t {
    Rounded, ///< a box with round corners (a circle, when they meet), or square ones that mitre their fringe
    Cut,     ///< a box with all four corners cut
    CutTwo,  ///< a box with its top left and bottom right corners cut
};

/// How a shape's coverage follows the distance from its edge.
enum class UiBand : std::uint8_t {
    None,   ///< the triangles carry their coverage themselves
    Fill,   ///< inside, with a fringe of a pixel across the edge
    Stroke, ///< a border inside the edge
    Glow,   ///< fading out outside the edge
};

/// One corner of a UI triangle. Triangles have either winding. A triangle of no band carries its own anti-aliased
/// fringe; one of a band is a part of a shape's quad, and its coverage is worked out at each pixel.
struct UiVertex {
    glm::vec2 position;                ///< pixels from the bottom left of the screen
    glm::vec2 uv;                      ///< atlas: in texels, row 0 first; named texture: 0 to 1, v up
    std::array<std::uint8_t, 4> color; ///< sRGB with straight alpha; blend without linearising
    /// Of a band: the point in pixels from the middle of its shape, along the shape's own axes (y up).
    glm::vec2 local;
    /// Of a band, the same for all corners of its quad, in pixels: the half width and height of its shape, its
    /// corner, and a border's depth or the reciprocal of a glow's width.
    glm::vec4 form;
    UiOutline outline;
    UiBand band;
    std::array<std::uint8_t, 2> unused; ///< written, so that lists compare byte for byte
};
static_assert(sizeof(UiVertex) == 48, "no padding");

/// A run of triangles that share a texture and a clip rectangle.
struct UiBatch {
    std::string texture; ///< empty for the glyph atlas, otherwise the name of a texture that the renderer owns
    glm::ivec4 clip;     ///< x, y, width and height in pixels from the bottom left
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Only shapes, whose corners are all solid texels of the atlas: drawn without reading it.
    bool shapes = false;

    bool operator==(const UiBatch&) const = default;
};

/// One byte of coverage a texel, which scales the vertex alpha. Sample it with linear filtering.
struct UiAtlasImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0; ///< changes whenever the size or a pixel does
    /// The revision at which each row last changed, so that a copy of an earlier one need only take those after it;
    /// empty where they are not told apart.
    std::vector<std::uint64_t> rowRevisions;
};

/// Everything the UI shows in one frame, back to front.
struct UiDrawList {
    std::vector<UiVertex, UnsetOnGrowth<UiVertex>> vertices;
    std::vector<std::uint32_t, UnsetOnGrowth<std::uint32_t>> indices;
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
