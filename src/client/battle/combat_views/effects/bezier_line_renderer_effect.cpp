/*
 * Draws a beam along a cubic curve through four scene points and animates it by moving three of
 * them with tweens. Init has to run first, as it sizes the line. PlayEffect sends the end point to
 * the target, and once it arrives, Execute keeps it there. Execute also rebuilds the line and
 * spreads the loop particles along the curve, so it must go on being called while FinishEffect
 * draws the beam back. The effect is over when IsFinishComplete turns true.
 */
#include "client/battle/combat_views/effects/bezier_line_renderer_effect.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

/// Takes a world position to the space in which a system keeps its particles.
Vector3 ToParticleSpace(const ParticleSystem& system, Vector3 position) {
    return system.Settings().local ? system.Object().InverseTransformPoint(position) : position;
}

} // namespace

void BezierLineRendererEffect::Describe(Fields& fields) {
    fields.Required("lineRenderer", _lineRenderer);
    fields.Required("startPoint", _startPoint);
    fields.Required("startTangent", _startTangent);
    fields.Required("endPoint", _endPoint);
    fields.Required("endTangent", _endTangent);
    fields("connectDuration", _connectDuration);
    fields("tangentConnectDuration", _tangentConnectDuration);
    fields("tangentFinishDuration", _tangentFinishDuration);
    fields.Required("connectCurve", _connectCurve);
    fields("pointsCount", _pointsCount);
    fields.Required("pointsDistributionCurve", _pointsDistributionCurve);
    fields.Required("startPointVfx", _startPointVfx);
    fields.Required("endPointVfx", _endPointVfx);
    fields.Required("beamLoopVfx", _beamLoopVfx);
    fields.Required("beamFinishVfx", _beamFinishVfx);
}

void BezierLineRendererEffect::Init() {
    _lineRenderer->SetInWorldSpace(true);
    // At least two points, because Execute divides by their number less one.
    _lineRenderer->Points().resize(std::max(_pointsCount, 2));
    _lineRenderer->SetEnabled(false);
}

void BezierLineRendererEffect::PlayEffect(SceneObject& target, Vector3 startTangentPosition,
                                          Vector3 endTangentPosition) {
    _target = target;
    _isFinishComplete = false;
    _isSyncWithTarget = false;
    _lineRenderer->SetEnabled(true);
    _beamLoopVfx->Play();
    _startPointVfx->Play();

    // Must come before the end point's own move is started, since it kills the running moves of
    // all three points. With the defaults the tangents take 0.15 * 0.3 = 0.045 seconds, against
    // 0.15 for the end point.
    MoveTangents(startTangentPosition, endTangentPosition, _connectDuration * _tangentConnectDuration);
    World()
        .Get<Tweens>()
        .Move(*_endPoint, target.Position(), _connectDuration)
        .SetEase(_connectCurve)
        .OnUpdate([this] { _startPointVfx->Object().LookAt(_startTangent->Position()); })
        .OnComplete([this] {
            // The move aims at where the target was when the effect was played; from here on
            // Execute follows the target itself.
            _isSyncWithTarget = true;
            _endPointVfx->Object().LookAt(_endTangent->Position());
            _endPointVfx->Play();
        });
}

void BezierLineRendererEffect::Execute() {
    if (_beamLoopVfx->IsEmitting()) {
        for (Particle& particle : _beamLoopVfx->Particles()) {
            // A particle's age sets its place on the curve: a new one is at 0, and one with 0.5 of
            // its 2 seconds left is at 0.75.
            particle.position =
                ToParticleSpace(*_beamLoopVfx, PointAt(1 - particle.remainingLifetime / particle.startLifetime));
        }
    }
    if (_lineRenderer->IsEnabled()) {
        std::vector<Vector3>& points = _lineRenderer->Points();
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = PointAt(
                _pointsDistributionCurve.Evaluate(static_cast<float>(i) / static_cast<float>(points.size() - 1)));
        }
    }
    if (_isSyncWithTarget && _target) {
        _endPoint->SetPositionAndRotation(_target->Position(), _target->Rotation());
    }
}

void BezierLineRendererEffect::FinishEffect() {
    if (_isFinishComplete) {
        return;
    }
    // Following stops first, or Execute would keep putting the end point back on the target while
    // it is being drawn in.
    _isSyncWithTarget = false;
    _target = nullptr;
    for (const Vector3 point : _lineRenderer->Points()) {
        // One particle for each point of the line as Execute last left it, 16 by default.
        _beamFinishVfx->Emit(1, {.position = ToParticleSpace(*_beamFinishVfx, point)});
    }
    _startPointVfx->Stop();
    _endPointVfx->Stop();
    _beamLoopVfx->Stop();

    MoveTangents(Vector3::Zero, Vector3::Zero, _tangentFinishDuration);
    World()
        .Get<Tweens>()
        .MoveLocal(*_endPoint, Vector3::Zero, _connectDuration)
        .SetEase(_connectCurve)
        .OnComplete([this] {
            // The line stays visible until the end point is back at its local origin, and only
            // then is the finish reported. Until that moment another call of FinishEffect starts
            // the retreat anew.
            _lineRenderer->SetEnabled(false);
            _isFinishComplete = true;
        });
}

Vector3 BezierLineRendererEffect::PointAt(float t) const {
    const float s = 1 - t;
    // The weights add up to 1 for each `t`. At 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the tangents
    // pull the curve without lying on it.
    return _startPoint->Position() * (s * s * s) + _startTangent->Position() * (3 * s * s * t) +
           _endTangent->Position() * (3 * s * t * t) + _endPoint->Position() * (t * t * t);
}

void BezierLineRendererEffect::MoveTangents(Vector3 start, Vector3 end, float seconds) {
    auto& tweens = World().Get<Tweens>();
    for (const auto& point : {_endPoint, _startTangent, _endTangent}) {
        tweens.KillAll(*point);
    }
    tweens.MoveLocal(*_startTangent, start, seconds).SetEase(_connectCurve);
    tweens.MoveLocal(*_endTangent, end, seconds).SetEase(_connectCurve);
}

} // namespace Qel::Lumo::Client
