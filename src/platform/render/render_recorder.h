#pragma once

#include <cstdint>
#include <string>

namespace Qel::Platform {

class SceneWorld;

/// Follows one of the renderer's counts, by its profiler name (see `RenderStats::Counter`), over the frames drawn
/// while it runs, of which it keeps the last `Renderer::RecentFrames`. Without a renderer it is not valid.
class RenderRecorder {
public:
    RenderRecorder(SceneWorld& world, std::string counter);

    /// Whether the world draws, and the counter is one of the renderer's.
    bool IsValid() const;
    bool IsRunning() const { return _running; }
    void Start();
    void Stop();

    /// The largest count among the frames kept; 0 when there are none.
    std::int64_t FrameMax() const;

private:
    SceneWorld& _world;
    std::string _counter;
    bool _running = false;
    std::int64_t _firstFrame = 0; ///< Numbered as `Renderer::FramesDrawn` counts them.
    std::int64_t _endFrame = 0;   ///< Past the last one, once stopped.
};

} // namespace Qel::Platform
