#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

/// Lines that developers draw into the world, for whoever shows it.
class DebugLines final : public WorldService {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        float secondsLeft = 0;
    };

    explicit DebugLines(SceneWorld& world) : _time(world.Time()) {}

    /// Without a duration the line is shown for one frame.
    void Draw(Vector3 from, Vector3 to, Color color = Color::White, float seconds = 0) {
        _drawn.push_back({from, to, color, seconds});
    }

    /// The lines of the last finished frame.
    const std::vector<Line>& Lines() const { return _shown; }

    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::EndOfFrame) {
            for (Line& line : _shown) {
                line.secondsLeft -= _time.delta;
            }
            std::erase_if(_shown, [](const Line& line) { return line.secondsLeft <= 0; });
            _shown.insert(_shown.end(), _drawn.begin(), _drawn.end());
            _drawn.clear();
        }
    }

private:
    const FrameTime& _time;
    std::vector<Line> _drawn;
    std::vector<Line> _shown;
};

} // namespace Qel::Platform
