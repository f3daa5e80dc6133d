#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

/// Lines and see-through solids that developers draw into the world, for whoever shows it.
class DebugLines final : public WorldService {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        float secondsLeft = 0;
    };

    enum class SolidShape { Box, Sphere };
    struct Solid {
        SolidShape shape = SolidShape::Box;
        Vector3 center;
        Vector3 size; ///< A sphere's is its diameter on each axis.
        Color color;  ///< Its alpha says how much shows through.
    };

    explicit DebugLines(SceneWorld& world) : _time(world.Time()) {}

    /// Without a duration the line is shown for one frame.
    void Draw(Vector3 from, Vector3 to, Color color = Color::White, float seconds = 0) {
        _drawn.push_back({from, to, color, seconds});
    }

    /// Shown for one frame.
    void Fill(SolidShape shape, Vector3 center, Vector3 size, Color color) {
        _drawnSolids.push_back({shape, center, size, color});
    }

    /// The lines of the last finished frame.
    const std::vector<Line>& Lines() const { return _shown; }
    const std::vector<Solid>& Solids() const { return _shownSolids; }

    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::EndOfFrame) {
            for (Line& line : _shown) {
                line.secondsLeft -= _time.delta;
            }
            std::erase_if(_shown, [](const Line& line) { return line.secondsLeft <= 0; });
            _shown.insert(_shown.end(), _drawn.begin(), _drawn.end());
            _drawn.clear();
            _shownSolids.swap(_drawnSolids);
            _drawnSolids.clear();
        }
    }

private:
    const FrameTime& _time;
    std::vector<Line> _drawn;
    std::vector<Line> _shown;
    std::vector<Solid> _drawnSolids;
    std::vector<Solid> _shownSolids;
};

} // namespace Qel::Platform
