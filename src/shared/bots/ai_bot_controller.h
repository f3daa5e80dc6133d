#pragma once

#include "platform/navigation/navigation.h"
#include "shared/bots/ai_controller.h"

namespace Qel::Lumo::Shared {

/// A bot without a tree: it wanders among the beacons, pauses at each, and shoots at an enemy that it sees.
/// On a map without beacons it stands.
class AiBotController final : public SceneComponent, public IAiController {
public:
    void Describe(Fields& fields) override;

    void InitializeAi(AiSetup setup) override { _setup = std::move(setup); }
    const AiSetup& Setup() const override { return _setup; }
    bool IsAiEnabled() const override { return _pathAgent.IsAlive(); }
    void EnableAi() override;
    void DisableAi() override;
    void UpdateAi(float time) override;

private:
    /// Tells whether there is somewhere to go.
    bool CheckForNextWayPoint(float time);
    Maybe<Vector3> GetRandomPoint();
    void UpdateState(float time);
    void UpdateFire(float time);
    void UpdateTargets(float time);

    float _seekDistance = 200;
    float _waypointDistance = 3;
    float _waypointOffsetRadius = 20;
    float _minStopTime = 3;
    float _maxStopTime = 10;

    AiSetup _setup;
    Ref<PathAgent> _pathAgent;
    Handle<ClientEntity> _target;
    int _lastIndex = 0;
    float _findWaypointTimeout = 0;
    float _findTargetTimeout = 0;
    float _attackTimeout = 0;
    float _stopTimer = 0;
};

} // namespace Qel::Lumo::Shared
