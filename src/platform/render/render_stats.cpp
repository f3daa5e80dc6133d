/*
 * Keeps a running tally of drawing work for each thread and looks counts up by name. Drawing code
 * adds to the tally through RenderTally, BeginFrame clears its per-frame part, and Counter reads
 * whichever copy it is called on.
 */
#include "platform/render/render_stats.h"

#include <array>
#include <utility>

namespace Qel::Platform {
namespace {

using Field = std::int64_t (*)(const RenderStats&);

// The lambdas capture nothing, so they convert to plain function pointers; those over int fields
// must name the wider return type to match Field. The size must follow the rows, since a spare row
// would pair an empty name with a null function.
constexpr std::array<std::pair<std::string_view, Field>, 13> Counters{{
    {"Batches Count", [](const RenderStats& s) -> std::int64_t { return s.drawCalls; }},
    {"Shadow Casters Count", [](const RenderStats& s) -> std::int64_t { return s.shadowCasters; }},
    {"Triangles Count", [](const RenderStats& s) { return s.triangles; }},
    {"Vertices Count", [](const RenderStats& s) { return s.vertices; }},
    {"Render Textures Count", [](const RenderStats& s) -> std::int64_t { return s.renderTargets; }},
    {"Render Textures Bytes", [](const RenderStats& s) { return s.renderTargetBytes; }},
    {"Render Textures Changes Count", [](const RenderStats& s) -> std::int64_t { return s.targetChanges; }},
    {"Used Buffers Count", [](const RenderStats& s) -> std::int64_t { return s.buffers; }},
    {"Used Buffers Bytes", [](const RenderStats& s) { return s.bufferBytes; }},
    {"Vertex Buffer Upload In Frame Count", [](const RenderStats& s) -> std::int64_t { return s.vertexUploads; }},
    {"Vertex Buffer Upload In Frame Bytes", [](const RenderStats& s) { return s.vertexUploadBytes; }},
    {"Index Buffer Upload In Frame Count", [](const RenderStats& s) -> std::int64_t { return s.indexUploads; }},
    {"Index Buffer Upload In Frame Bytes", [](const RenderStats& s) { return s.indexUploadBytes; }},
}};

} // namespace

std::optional<std::int64_t> RenderStats::Counter(std::string_view name) const {
    for (const auto& [counter, field] : Counters) {
        if (counter == name) {
            return field(*this);
        }
    }
    return std::nullopt;
}

// Fields not listed here fall back to their defaults, so a new field for what exists must be added
// or it is lost every frame.
void RenderStats::BeginFrame() {
    *this = {.renderTargets = renderTargets,
             .renderTargetBytes = renderTargetBytes,
             .buffers = buffers,
             .bufferBytes = bufferBytes};
}

RenderStats& RenderTally() {
    thread_local RenderStats tally;
    return tally;
}

BoundNames& Bound() {
    thread_local BoundNames bound;
    return bound;
}

} // namespace Qel::Platform
