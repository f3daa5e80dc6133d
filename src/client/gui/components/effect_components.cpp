/*
 * Animates the transparency of GUI views and registers the components that do it, along with the
 * hit visualizer. Two components answer their model, one an event and one a changing number, by
 * running a routine that steps once a frame until its work is done. A third starts with its view
 * and gives its routine to a process aggregator. The wave component also makes views of its own
 * from a template, so it keeps a list of them and gives them back through the host view.
 */
#include "client/gui/components/hit_visualizer.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/gui_content.h"
#include "platform/assets/asset_fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// On the root of a wave's template, beside an `EmptyView`.
class GuiViewWave final : public SceneComponent {
public:
    void Describe(Fields& fields) override {
        fields.Required("target", target);
        fields.Required("canvasGroup", canvasGroup);
    }

    Ref<RectTransform> target;
    Ref<CanvasGroup> canvasGroup;
};

/// Each event sends out a few fading rectangles, each larger than the one before.
class GuiViewAnimationComponentRectWaveEvent final : public GuiViewComponentBase<ModelComponentEvent<>> {
    struct Wave {
        Ref<GuiViewWave> view;
        float lifeLeft;
    };

    void DescribeSettings(Fields& fields) override {
        fields.Required("viewName", _viewName);
        fields("waveCount", _waveCount);
        fields("waveDelay", _waveDelay);
        fields("lifeTime", _lifeTime);
        fields.Required("firstWaveSourceSizeAndPivot", _firstWaveSourceSizeAndPivot);
        fields("nextWaveAdditionalSize", _nextWaveAdditionalSize);
        fields("alphaBehaviour", _alphaBehaviour);
        fields("factory", _factory);
    }

    void CustomInit() override {
        // The wave list is left as it is, so waves of an earlier event that are still in it go on
        // fading under the new routine, which counts its own from 0.
        Subscriptions().ListenEvent(Model().OnEvent, [this] { Restart(_animateProcess, Animate()); });
    }

    void CustomUninit() override {
        for (const Wave& wave : std::exchange(_waveList, {})) {
            HostView(_factory).RemoveInnerUnmanagedView(*wave.view);
        }
    }

    Routine Animate() {
        int made = 0;
        // The loop outlasts the last wave until the list is empty, because FadeWaves is called
        // only from here and is what removes waves that have run out. The timer starts at a full
        // delay, so the first wave does not come at once.
        for (float timer = _waveDelay; made < _waveCount || !_waveList.empty();) {
            if (made < _waveCount && timer <= 0) {
                CreateWave(made++);
                // Adding the delay, rather than setting it, keeps the overshoot: with a delay of
                // 0.2 a timer of -0.05 becomes 0.15, and the next wave comes that much sooner.
                timer += _waveDelay;
            } else {
                timer -= Time().delta;
            }
            FadeWaves();
            co_yield NextFrame;
        }
    }

    void CreateWave(int number) {
        auto& wave = HostView(_factory).CreateInnerUnmanagedView<GuiViewWave>(ViewDescription(_viewName.path),
                                                                              &_firstWaveSourceSizeAndPivot->Object());
        // Wave 0 has the size of the source rectangle. With the default step of 8 the next two are
        // 8 and 16 larger on both axes.
        wave.target->SetSize(_firstWaveSourceSizeAndPivot->Size() +
                             _nextWaveAdditionalSize * static_cast<float>(number));
        _waveList.push_back({wave, _lifeTime});
    }

    void FadeWaves() {
        // Looking at the front is enough: waves are appended as they are made, with the same life
        // time, so the oldest runs out first.
        while (!_waveList.empty() && _waveList.front().lifeLeft <= 0) {
            HostView(_factory).RemoveInnerUnmanagedView(*_waveList.front().view);
            _waveList.pop_front();
        }
        for (Wave& wave : _waveList) {
            // The curve is read at the share of life already spent. With 0.75 of 1 second left
            // that is 0.25, where the default curve gives an alpha of 0.75.
            wave.view->canvasGroup->SetAlpha(_alphaBehaviour.Evaluate(InverseLerp(_lifeTime, 0, wave.lifeLeft)));
            wave.lifeLeft -= Time().delta;
        }
    }

    AssetPath _viewName;
    int _waveCount = 3;
    float _waveDelay = 0.2F;
    float _lifeTime = 1;
    Ref<RectTransform> _firstWaveSourceSizeAndPivot;
    Vector2 _nextWaveAdditionalSize{8, 8};
    Curve _alphaBehaviour = Curve::Linear(0, 1, 1, 0);
    Ref<GUIWidget> _factory;
    std::deque<Wave> _waveList;
    RoutineHandle _animateProcess;
};

/// After each change of a power level the group flickers for a while about the alpha for that level, then settles.
class GuiViewComponentCanvasPowerFlickering final : public GuiViewComponentBase<ModelComponentFloat> {
    static constexpr float Negligible = 0.001F;

    void DescribeSettings(Fields& fields) override {
        fields.Required("canvasGroup", _canvasGroup);
        fields("alphaBehaviour", _alphaBehaviour);
        fields("flickeringTimer", _flickeringTimer);
        fields("lerpSpeed", _lerpSpeed);
        fields("flickerAmplitude", _flickerAmplitude);
        fields("flickerSpeed", _flickerSpeed);
    }

    void CustomInit() override {
        _canvasGroup->SetAlpha(0);
        OnChange(Model().Value, [this](float) {
            // A change while the routine runs only refills the timer. The routine reads the
            // model's value anew every frame, and a second one would write to the same alpha.
            _currentFlickerTimer = _flickeringTimer;
            if (!_processor || _processor->IsCompleted()) {
                _processor = Run(Flicker());
            }
        });
    }

    void CustomUninit() override { _canvasGroup->SetAlpha(0); }

    Routine Flicker() {
        for (;;) {
            const bool isFlickering = _currentFlickerTimer > 0;
            float target = _alphaBehaviour.Evaluate(Model().Value.Value());
            // A level whose alpha is about 0 gets no flicker, so a dark group stays dark.
            // Otherwise the target swings by the amplitude: around 0.6, with the default 0.1, from
            // 0.5 to 0.7.
            if (isFlickering && target > Negligible) {
                target += _flickerAmplitude * std::sin(Time().now * _flickerSpeed);
            }
            _currentFlickerTimer -= Time().delta;
            // Covers a share of the remaining distance each frame: at speed 3 and a frame of 0.02
            // seconds, 6 percent. This softens both the jump between levels and the flicker.
            _canvasGroup->SetAlpha(Lerp(_canvasGroup->Alpha(), target, Time().delta * _lerpSpeed));
            if (!isFlickering && _canvasGroup->Alpha() - target < Negligible) {
                co_return;
            }
            co_yield NextFrame;
        }
    }

    Ref<CanvasGroup> _canvasGroup;
    Curve _alphaBehaviour;
    float _flickeringTimer = 3;
    float _lerpSpeed = 3;
    float _flickerAmplitude = 0.1F;
    float _flickerSpeed = 5;
    float _currentFlickerTimer = 0;
    RoutineHandle _processor;
};

/// Plays a curve of alpha over seconds as its view opens, later for each sibling before it: lists fade in row by row.
class GuiViewComponentCanvasGroupAlphaLifetime final : public SceneComponent, public IGuiViewAnimationComponent {
    void Describe(Fields& fields) override {
        fields.Required("canvasGroup", _canvasGroup);
        fields.Required("lifeTimeAlphaBehaviour", _lifeTimeAlphaBehaviour);
        fields("delayForSibling", _delayForSibling);
    }

    void Init(IProcessAggregator& processAggregator) override {
        _canvasGroup->SetAlpha(_lifeTimeAlphaBehaviour.Evaluate(0));
        processAggregator.Register(Animate(this, Time().now));
    }

    void Uninit() override {}

    // Static, with a reference instead of `this`, because the aggregator holds the routine and the
    // component may go first. The loop tests the reference before each step.
    static Routine Animate(Ref<GuiViewComponentCanvasGroupAlphaLifetime> self, float initTime) {
        while (self) {
            // With a delay of 0.1, the view at sibling index 3 has an age of 0.2 after half a
            // second. While the age is below 0 the curve is held at its start.
            const float age = self->Time().now - initTime -
                              self->_delayForSibling * static_cast<float>(self->Object().SiblingIndex());
            self->_canvasGroup->SetAlpha(self->_lifeTimeAlphaBehaviour.Evaluate(std::max(age, 0.0F)));
            // Tested after the alpha is set, so the curve is read once past its end and its final
            // value is applied.
            if (age > self->_lifeTimeAlphaBehaviour.Duration()) {
                co_return;
            }
            co_yield NextFrame;
        }
    }

    Ref<CanvasGroup> _canvasGroup;
    Curve _lifeTimeAlphaBehaviour;
    float _delayForSibling = 0;
};

} // namespace

void AddEffectComponents(ContentTypes& types) {
    types.Add<GuiComponentHitVisualizer>("GuiComponentHitVisualizer");
    types.Add<GuiViewAnimationComponentRectWaveEvent>("GuiViewAnimationComponentRectWaveEvent");
    types.Add<GuiViewComponentCanvasGroupAlphaLifetime>("GuiViewComponentCanvasGroupAlphaLifetime");
    types.Add<GuiViewComponentCanvasPowerFlickering>("GuiViewComponentCanvasPowerFlickering");
    types.Add<GuiViewWave>("GuiViewWave");
}

} // namespace Qel::Lumo::Client
