/*
 * Shows the player where hits and damage come from, in two ways that share the same geometry: a
 * direction in the world becomes a bearing from the camera's heading, and the bearing a point on
 * the screen. One component lights fixed indicators from a dictionary of current hits, in a
 * routine that lives while the dictionary has entries. The other keeps a pool of markers, fed by
 * damage events and advanced every frame. Both work out the bearing anew each frame, so what they
 * show follows the camera as it turns.
 */
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/gui_content.h"
#include "client/gui/registry/gui_map.h"
#include "platform/animation/tweens.h"
#include "platform/assets/content_types.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"

namespace Qel::Lumo::Client {
namespace {

/// Degrees from the camera's heading to a direction on the ground, positive to the right.
float BearingOf(const Camera& camera, Vector3 direction) {
    // Both directions are laid flat first, so neither the camera's pitch nor a source above or
    // below changes the bearing.
    return SignedAngle(Normalized(camera.Object().Forward().WithY(0)), direction.WithY(0), Vector3::Up);
}

/// Straight ahead is up.
Vector2 OnScreen(float bearing) {
    // Sine goes to x and cosine to y, the reverse of the usual order, because a bearing counts
    // from straight up and clockwise: 0 gives (0, 1) and 90 gives (1, 0), the right side.
    return {std::sin(bearing * RadiansPerDegree), std::cos(bearing * RadiansPerDegree)};
}

/// Lights the indicators at the screen's edges that face the sources of recent hits.
class GuiViewComponentRectScreenHitVisualizer final : public GuiViewComponentBase<ModelComponentHitInfo> {
    struct ViewHitSettings {
        Ref<CanvasGroup> alphaSetter;
        Vector2 angleVector;
        float angleMaxSize = 15; ///< A hit within so many degrees counts fully,
        float angleMinSize = 30; ///< and one beyond so many not at all.

        void Describe(Fields& fields) {
            fields.Required("alphaSetter", alphaSetter);
            fields("angleVector", angleVector);
            fields("angleMaxSize", angleMaxSize);
            fields("angleMinSize", angleMinSize);
        }
    };

    void DescribeSettings(Fields& fields) override {
        fields("hitSettings", _hitSettings);
        fields("alphaBehaviour", _alphaBehaviour);
        fields("minInfluenceWeight", _minInfluenceWeight);
    }

    void CustomInit() override {
        Subscriptions().ListenEvent(Model().HitDict.OnAddItem, [this] { TryStart(); });
        // Hits may already be in the dictionary when the view is bound, and no event will come for
        // those.
        TryStart();
    }

    void CustomUninit() override { HideAll(); }

    void TryStart() {
        // One routine serves all hits, since it goes through the whole dictionary every frame. A
        // new one is needed only when the last has ended with the dictionary empty.
        if (Model().HitDict.Count() > 0 && (!_process || _process->IsCompleted())) {
            _process = Run(ShowHits());
        }
    }

    Routine ShowHits() {
        while (Model().HitDict.Count() > 0) {
            for (const ViewHitSettings& indicator : _hitSettings) {
                indicator.alphaSetter->SetAlpha(AlphaOf(indicator));
            }
            co_yield NextFrame;
        }
        // The loop ends without another pass over the indicators, so they would otherwise keep the
        // alpha of the last hit.
        HideAll();
    }

    /// The hit that faces the indicator best decides, not the strongest.
    float AlphaOf(const ViewHitSettings& indicator) const {
        const Camera& camera = *Model().camera;
        float bestWeight = 0;
        float power = 0;
        for (const auto& [id, hit] : Model().HitDict) {
            const Vector2 direction = OnScreen(BearingOf(camera, hit->sourcePosition - camera.Object().Position()));
            // With the default angles, a hit 15 degrees off the indicator weighs 1, one at 22.5
            // degrees 0.5 and one at 30 degrees 0.
            const float weight =
                InverseLerp(indicator.angleMinSize, indicator.angleMaxSize, Angle(direction, indicator.angleVector));
            // The comparison is strict, so among hits of equal weight the first in the dictionary
            // decides, and a hit of weight 0 never lends its power.
            if (weight > bestWeight) {
                bestWeight = weight;
                power = hit->power;
            }
        }
        // The weight scales the alpha between the minimum and 1: a weight of 0.5 with the default
        // minimum of 0.3 gives a factor of 0.65. With no hit in range the curve is read at a power
        // of 0 and still multiplied by the minimum, so the curve's start sets the resting alpha.
        return _alphaBehaviour.Evaluate(power) * Lerp(_minInfluenceWeight, 1, bestWeight);
    }

    void HideAll() {
        for (const ViewHitSettings& indicator : _hitSettings) {
            indicator.alphaSetter->SetAlpha(0);
        }
    }

    std::vector<ViewHitSettings> _hitSettings;
    Curve _alphaBehaviour;
    float _minInfluenceWeight = 0.3F;
    RoutineHandle _process;
};

/// On the root of the marker's template, beside an `EmptyView`.
class GuiViewIncomingDirectionDamageWidget final : public SceneComponent {
public:
    void Describe(Fields& fields) override { fields.Required("widget", widget); }

    Ref<CanvasGroup> widget;
};

/// One marker for each source of damage, on a circle and turned towards that source. Idle markers are used again.
class GuiViewComponentRoundSelfHitVisualizer final : public GuiViewComponentBase<ModelComponentAttackVisualizer> {
    struct ProcessInfo {
        Ref<GuiViewIncomingDirectionDamageWidget> widget;
        /// Absent while the marker is idle.
        Maybe<int> sourceId;
        // Fixed in the world at the moment of the hit. The marker turns with the camera but does
        // not follow a dealer who moves on.
        Vector3 towardsDealer;
        float timer = 0;
        Ref<Tween> punchTween;
    };

    void DescribeSettings(Fields& fields) override {
        fields.Required("pivot", _pivot);
        fields("timeAttackVisualize", _timeAttackVisualize);
        fields("distanceAtCenterAttackWidgets", _distanceAtCenterAttackWidgets);
        fields("curveAttackAlpha", _curveAttackAlpha);
        fields("punchScale", _punchScale);
        fields("punchDuration", _punchDuration);
        fields("punchVibrato", _punchVibrato);
        fields("punchElasticy", _punchElasticy);
        fields("factory", _factory);
    }

    void CustomInit() override {
        Subscriptions().ListenEvent(Model().OnReceiveDamage,
                                    {this, &GuiViewComponentRoundSelfHitVisualizer::HandleDamage});
        EveryFrame([this] {
            for (ProcessInfo& info : _attackProcesses) {
                // Idle markers stay in the list for reuse, so they have to be passed over here.
                if (info.sourceId) {
                    Advance(info);
                }
            }
        });
    }

    void CustomUninit() override {
        for (const ProcessInfo& info : std::exchange(_attackProcesses, {})) {
            HostView(_factory).RemoveInnerUnmanagedView(*info.widget);
        }
    }

    void HandleDamage(int id, Vector3 dealerPosition, Vector3 targetPosition) {
        // The reference points into a vector that ProcessFor may grow, so it must not be kept
        // beyond this call.
        ProcessInfo& info = ProcessFor(id);
        info.sourceId = id;
        info.towardsDealer = dealerPosition - targetPosition;
        info.timer = _timeAttackVisualize;
        info.widget->Object().SetActive(true);
        // Placed at once, after the direction and timer are set, because a reused marker still has
        // the position, angle and alpha of its previous hit.
        Place(info);
        // While the marker still refers to a punch, a further hit from the same source renews its
        // time but starts no second punch on top.
        if (!info.punchTween) {
            info.punchTween = World().Get<Tweens>().PunchScale(info.widget->Object(), _punchScale, _punchDuration,
                                                               _punchVibrato, _punchElasticy);
        }
    }

    ProcessInfo& ProcessFor(int id) {
        // Two passes, first for the marker of this source, then for an idle one, which an empty
        // value matches. In a single pass an idle marker ahead in the list would be taken, and the
        // source would have two markers.
        for (const Maybe<int>& wanted : {Some(id), Maybe<int>()}) {
            for (ProcessInfo& info : _attackProcesses) {
                if (info.sourceId == wanted) {
                    return info;
                }
            }
        }
        auto& widget = HostView(_factory).CreateInnerUnmanagedView<GuiViewIncomingDirectionDamageWidget>(
            GuiMap::Widgets::WidgetAttack, _pivot.Get());
        ProcessInfo& info = _attackProcesses.emplace_back();
        info.widget = widget;
        return info;
    }

    void Advance(ProcessInfo& info) {
        info.timer -= Time().delta;
        // A timer of exactly 0 is still shown, so the alpha curve can be read at its very end.
        if (info.timer < 0) {
            info.sourceId = {};
            info.widget->Object().SetActive(false);
        } else {
            Place(info);
        }
    }

    void Place(const ProcessInfo& info) {
        const float bearing = BearingOf(*Model().camera, info.towardsDealer);
        const Vector2 place = OnScreen(bearing) * _distanceAtCenterAttackWidgets;
        // The curve is read at the share of time gone by, 0 at the hit and 1 at the end: with 0.15
        // of 0.3 seconds left, at 0.5.
        info.widget->widget->SetAlpha(_curveAttackAlpha.Evaluate(InverseLerp(_timeAttackVisualize, 0, info.timer)));
        info.widget->Object().SetLocalPosition({place.x, place.y, 0});
        // A bearing of 90 puts the marker at (100, 0) with the default distance and turns it by
        // -90 degrees. The sign changes because bearings grow clockwise.
        info.widget->Object().SetLocalEulerAngles({0, 0, -bearing});
    }

    Ref<SceneObject> _pivot;
    float _timeAttackVisualize = 0.3F;
    float _distanceAtCenterAttackWidgets = 100;
    Curve _curveAttackAlpha = Curve::Linear(0, 0, 1, 1);
    Vector3 _punchScale = Vector3::One;
    float _punchDuration = 0.3F;
    int _punchVibrato = 10;
    float _punchElasticy = 1;
    Ref<GUIWidget> _factory;
    std::vector<ProcessInfo> _attackProcesses;
};

} // namespace

void AddHitDirectionComponents(ContentTypes& types) {
    types.Add<GuiViewComponentRectScreenHitVisualizer>("GuiViewComponentRectScreenHitVisualizer");
    types.Add<GuiViewComponentRoundSelfHitVisualizer>("GuiViewComponentRoundSelfHitVisualizer");
    types.Add<GuiViewIncomingDirectionDamageWidget>("GuiViewIncomingDirectionDamageWidget");
}

} // namespace Qel::Lumo::Client
