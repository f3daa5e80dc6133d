/*
 * Measures one counter over a span of frame numbers, without sampling anything itself. Start and
 * Stop only note how many frames the renderer had drawn, and FrameMax later searches the
 * statistics the renderer kept for frames within that span.
 */
#include "platform/render/render_recorder.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

RenderRecorder::RenderRecorder(SceneWorld& world, std::string counter) : _world(world), _counter(std::move(counter)) {}

bool RenderRecorder::IsValid() const {
    return _world.Find<Renderer>() != nullptr && RenderStats{}.Counter(_counter).has_value();
}

void RenderRecorder::Start() {
    const Renderer* renderer = _world.Find<Renderer>();
    _running = renderer != nullptr;
    _firstFrame = _running ? renderer->FramesDrawn() : 0;
}

void RenderRecorder::Stop() {
    // A second Stop leaves the end where the first put it.
    if (const Renderer* renderer = _world.Find<Renderer>(); _running && renderer != nullptr) {
        _endFrame = renderer->FramesDrawn();
    }
    _running = false;
}

std::int64_t RenderRecorder::FrameMax() const {
    const Renderer* renderer = _world.Find<Renderer>();
    if (renderer == nullptr) {
        return 0;
    }
    const std::deque<RenderStats>& recent = renderer->RecentStats();
    const std::int64_t end = _running ? renderer->FramesDrawn() : _endFrame;
    // The deque runs from oldest to newest: with 100 frames drawn and 30 kept, its front is frame
    // 70.
    std::int64_t frame = renderer->FramesDrawn() - static_cast<std::int64_t>(recent.size());
    std::int64_t largest = 0;
    for (const RenderStats& stats : recent) {
        if (frame >= _firstFrame && frame < end) {
            largest = std::max(largest, stats.Counter(_counter).value_or(0));
        }
        ++frame;
    }
    return largest;
}

} // namespace Qel::Platform
