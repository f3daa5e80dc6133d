#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Qel::Platform {

/// What drawing asked of the graphics card: the counts of one frame, and what the card held at its end.
struct RenderStats {
    int drawCalls = 0;
    std::size_t pieces = 0; ///< Instances drawn.
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    int shadowCasters = 0; ///< Pieces drawn into shadow maps.
    int programChanges = 0;
    int targetChanges = 0; ///< Binds of another render target than the one bound.
    int vertexUploads = 0;
    std::int64_t vertexUploadBytes = 0;
    int indexUploads = 0;
    std::int64_t indexUploadBytes = 0;
    int uniformUploads = 0;
    std::int64_t uniformUploadBytes = 0;

    // What exists at the frame's end.
    int renderTargets = 0;
    std::int64_t renderTargetBytes = 0; ///< Of their textures.
    int buffers = 0;
    std::int64_t bufferBytes = 0;

    /// A count by its profiler name, such as "Triangles Count"; none for a name that is not one.
    std::optional<std::int64_t> Counter(std::string_view name) const;

    /// Zeroes the counts of a frame, keeping what exists.
    void BeginFrame();
};

/// The counts of the drawing done on this thread, kept by the buffers, targets and programs as they are used.
RenderStats& RenderTally();

/// A name that no program or framebuffer has.
inline constexpr unsigned UnknownName = ~0U;

/// The program (or pipeline) and the framebuffer last bound on this thread, so that binding them again is skipped.
/// Whatever binds them otherwise, or makes a new context current, sets them to `UnknownName`.
struct BoundNames {
    unsigned program = UnknownName;
    unsigned framebuffer = UnknownName;
};
BoundNames& Bound();

} // namespace Qel::Platform
