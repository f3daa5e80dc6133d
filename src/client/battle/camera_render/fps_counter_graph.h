#pragma once

#include <array>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/math/color.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Label;
}

namespace Qel::Lumo::Client {

/// A frame-rate readout, lowest, average and highest, over a bar graph of the averages, with the graphics card's time
/// of the latest frame it has timed. Its template has the children "Counter" (with "CounterText", "GpuTimeText",
/// "MaxFPSText", "MobileFPSText", "NormalFPSText") and "Graph".
class FPSCounterGraph final : public SceneComponent {
public:
    static constexpr int StNumLines = 100;
    static constexpr int ChartLinesNum = 49;
    static constexpr float LinesOffsetX = 0.02F;
    /// Where a log of the figures would go, under the game's data folder; this build writes none.
    static constexpr const char* LogFileDir = "fpslog";

    void Describe(Fields& fields) override;

    /// Lowest, average and highest frames a second of the last closed summary; zeros while it is not shown.
    std::array<int, 3> Summary() const { return _allFps; }
    int VisibleBars() const;

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void Count(float deltaTime);
    void ShowGpuTime();
    void DrawBar();

    float _timeUpdate = 1;
    float _highestPossibleFps = 300;
    Color _graphColor{1, 1, 1, 0.5F};
    KeyCode _toggleCounterKey = KeyCode::F1;
    bool _logWrite = false; ///< Read from content, and left unused: this build logs no figures.

    Ref<SceneObject> _counter;
    Ref<SceneObject> _graph;
    Ref<Label> _counterText;
    Ref<Label> _gpuTimeText;
    std::vector<Ref<SceneObject>> _bars;
    std::array<int, 3> _allFps{};
    std::array<int, 3> _lastSummary{};
    float _offsetX = 0;
    int _lineCount = 0;
    float _minFps = 0;
    float _maxFps = 0;
    float _sumFps = 0;
    int _fpsCount = 0;
    float _untilNextBar = 0;
};

} // namespace Qel::Lumo::Client
