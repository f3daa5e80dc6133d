/*
 * Shows frame rates as text and as a row of bars that fills from left to right and then starts
 * over. `OnCreated` finds the labels and makes a fixed pool of hidden bars. Each update first
 * shows the last closed summary, then counts the current frame, and draws a bar when the interval
 * has run out. Text and bars both take their figures from `_allFps`, so a summary closed in one
 * frame appears in the next.
 */
#include "client/battle/camera_render/fps_counter_graph.h"

#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/frame_timings.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

// Half of `LinesOffsetX`, which leaves a gap as wide as a bar between neighbours.
constexpr float BarWidth = 0.01F;

void ShowText(SceneObject& root, std::string_view path, std::string text) {
    // A missing child is passed over here, whereas `OnCreated` dereferences "Counter", "Graph" and
    // its two labels directly, so a template must have those.
    if (SceneObject* object = root.FindDescendant(path)) {
        object->Get<Label>().SetText(std::move(text));
    }
}

} // namespace

void FPSCounterGraph::Describe(Fields& fields) {
    fields("timeUpdate", _timeUpdate);
    fields("highestPossibleFPS", _highestPossibleFps);
    fields("graphColor", _graphColor);
    fields("toggleCounterKey", _toggleCounterKey);
    fields("logWrite", _logWrite);
}

void FPSCounterGraph::OnCreated() {
    World().Get<ApplicationLifetime>().targetFrameRate = RoundToInt(_highestPossibleFps);
    // Both start at the wrong extreme, so the first counted frame replaces them; `Count` restores
    // this after each summary.
    _minFps = std::numeric_limits<float>::max();
    _maxFps = std::numeric_limits<float>::lowest();
    _counter = *Object().FindDescendant("Counter");
    _graph = *Object().FindDescendant("Graph");
    _counterText = Object().FindDescendant("Counter/CounterText")->Get<Label>();
    _gpuTimeText = Object().FindDescendant("Counter/GpuTimeText")->Get<Label>();
    ShowText(Object(), "Counter/MaxFPSText", Format("- {0}", RoundToInt(_highestPossibleFps)));
    // With the default of 300, this mark reads 100 and the next one 200.
    ShowText(Object(), "Counter/MobileFPSText", Format("- {0}", RoundToInt(_highestPossibleFps / 3)));
    ShowText(Object(), "Counter/NormalFPSText", Format("- {0}", RoundToInt(_highestPossibleFps / 1.5)));
    for (int index = 0; index < StNumLines; ++index) {
        SceneObject& bar = World().Create(Format("Line_{0}", index), _graph.Get());
        bar.Add<RectTransform>().SetOffsets({}, {});
        bar.Add<Image>().SetColor(_graphColor);
        // An inactive bar is a free one: `DrawBar` looks for it by that flag.
        bar.SetActive(false);
        _bars.emplace_back(bar);
    }
}

void FPSCounterGraph::OnEnabled() {
    _untilNextBar = _timeUpdate;
}

void FPSCounterGraph::OnUpdate() {
    const FrameTime& time = World().Time();
    // At any time scale other than exactly 1, or before the first summary with an average above 0,
    // the figures are zeros, and bars drawn then have no height.
    const bool isShown = time.scale == 1 && _lastSummary[1] > 0;
    _allFps = isShown ? _lastSummary : std::array<int, 3>{};
    _counterText->SetText(Format("MIN {0} | AVG {1} | MAX {2}", _allFps[0], _allFps[1], _allFps[2]));
    ShowGpuTime();
    if (World().Get<Input>().WasKeyPressed(_toggleCounterKey)) {
        _counter->SetActive(!_counter->IsActive());
        _graph->SetActive(!_graph->IsActive());
    }
    // Uses unscaled time, so slow motion does not distort the rates, and goes on while the display
    // is hidden.
    Count(time.unscaledDelta);
    _untilNextBar -= time.unscaledDelta;
    if (_untilNextBar <= 0) {
        // Starts a full interval without carrying over the excess, so a long stall yields one bar
        // and not several.
        _untilNextBar = _timeUpdate;
        DrawBar();
    }
}

void FPSCounterGraph::ShowGpuTime() {
    const auto* timings = World().Find<FrameTimings>();
    // NaN stands for "no measurement", whether the service is absent, has no frame yet or reports
    // NaN itself.
    const double milliseconds =
        timings != nullptr && timings->GetLatest() ? timings->GetLatest()->gpuFrameTime : std::nan("");
    // Headless, or on a driver that does not time its work, nothing is measured.
    _gpuTimeText->SetText(std::isnan(milliseconds) ? std::string("GPU -") : Format("GPU {0:F1} ms", milliseconds));
}

// The frame count is measured against the update time, as it always was: with 1 a summary closes every third frame.
void FPSCounterGraph::Count(float deltaTime) {
    if (static_cast<float>(_fpsCount) <= _timeUpdate) {
        // A frame with no elapsed time counts as a rate of 0, which also becomes the minimum.
        const float rate = deltaTime > 0 ? 1 / deltaTime : 0;
        _sumFps += rate;
        _minFps = std::min(_minFps, rate);
        _maxFps = std::max(_maxFps, rate);
        ++_fpsCount;
        return;
    }
    // The frame that closes a summary is not counted itself. With an update time of 1, rates of 60
    // and 30 followed by any third frame give 30, 45 and 60.
    _lastSummary = {RoundToInt(_minFps), RoundToInt(_sumFps / static_cast<float>(_fpsCount)), RoundToInt(_maxFps)};
    _sumFps = 0;
    _fpsCount = 0;
    _minFps = std::numeric_limits<float>::max();
    _maxFps = std::numeric_limits<float>::lowest();
}

void FPSCounterGraph::DrawBar() {
    const auto idle = std::ranges::find_if(_bars, [](const Ref<SceneObject>& bar) { return !bar->IsActive(); });
    if (idle == _bars.end()) {
        return;
    }
    SceneObject& bar = **idle;
    // An average of 150 against a highest rate of 300 fills half the height; anything above the
    // highest is cut to the full height.
    const float height = std::min(static_cast<float>(_allFps[1]) / _highestPossibleFps, 1.0F);
    auto& rect = bar.Get<RectTransform>();
    rect.SetAnchors({_offsetX, 0}, {_offsetX + BarWidth, height});
    rect.SetOffsets({}, {});
    bar.SetActive(true);
    // The test sees the count before this bar. Bars 1 to 50 see 0 to 49 and stay, at offsets 0 to
    // 0.98. The 51st sees 50 and is hidden at once with all the others, so the graph is empty
    // until the next interval. The pool of 100 therefore does not run out.
    if (std::exchange(_lineCount, _lineCount + 1) > ChartLinesNum) {
        for (const Ref<SceneObject>& drawn : _bars) {
            drawn->SetActive(false);
        }
        _lineCount = 0;
        _offsetX = 0;
    } else {
        _offsetX += LinesOffsetX;
    }
}

int FPSCounterGraph::VisibleBars() const {
    return static_cast<int>(std::ranges::count_if(_bars, [](const Ref<SceneObject>& bar) { return bar->IsActive(); }));
}

} // namespace Qel::Lumo::Client
