#pragma once

#include "platform/animation/tweens.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A curved beam that reaches out to a moving target and draws back again. Its owner runs it every frame.
class BezierLineRendererEffect final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    void Init();
    /// The tangents are in the effect's own space. May be called in any state.
    void PlayEffect(SceneObject& target, Vector3 startTangentPosition, Vector3 endTangentPosition);
    void Execute();
    void FinishEffect();
    bool IsFinishComplete() const { return _isFinishComplete; }

private:
    Vector3 PointAt(float t) const;
    /// Ends the moves that are running.
    void MoveTangents(Vector3 start, Vector3 end, float seconds);

    Ref<Line> _lineRenderer;
    Ref<SceneObject> _startPoint;
    Ref<SceneObject> _startTangent;
    Ref<SceneObject> _endPoint;
    Ref<SceneObject> _endTangent;
    float _connectDuration = 0.15F;
    float _tangentConnectDuration = 0.3F; ///< a share of `connectDuration`
    float _tangentFinishDuration = 0.075F;
    Curve _connectCurve;
    int _pointsCount = 16;
    Curve _pointsDistributionCurve;
    Ref<ParticleSystem> _startPointVfx;
    Ref<ParticleSystem> _endPointVfx;
    Ref<ParticleSystem> _beamLoopVfx;
    Ref<ParticleSystem> _beamFinishVfx;

    Ref<SceneObject> _target;
    bool _isSyncWithTarget = false;
    bool _isFinishComplete = false;
};

} // namespace Qel::Lumo::Client
