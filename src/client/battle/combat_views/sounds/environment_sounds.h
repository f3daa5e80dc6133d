#pragma once

#include "client/battle/combat_views/sounds/sound_tracker.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/team.h"
#include "shared/physics/dynamic_environment.h"

namespace Qel::Lumo::Client {

/// Plays the capture of the beacon whose view it is part of, as the local player's team sees it.
class BeaconSoundSubView final : public SoundTracker, public ISubViewOnExecute {
public:
    void OnExecute(float deltaTime) override;

private:
    Team _lastTeam;
    bool _isCapturing = false;
    float _lastPoints = 0;
};

/// A path through its object's children, for a long source of sound such as a conveyor.
class SoundSpline final : public LocalEnvironmentObject {
public:
    void OnLoaded() override;
    /// The nearest point on the two segments beside the nearest child.
    Vector3 GetPointOnSpline(Vector3 position) const;
};

/// Keeps its object, and so its sound, at the point of such a path that is nearest to the camera.
class MoveCloseToCameraOnSoundSpline final : public LocalDynamicEnvironmentObject {
public:
    void Describe(Fields& fields) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    Ref<SoundSpline> _soundSpline;
};

/// Runs a sound while its map object moves.
class SoundTrackerEnvironmentMoving final : public LocalDynamicEnvironmentObject {
public:
    void Describe(Fields& fields) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    Ref<SceneObject> _target; ///< the emitter
    Maybe<Vector3> _lastPosition;
    bool _isMoving = false;
};

} // namespace Qel::Lumo::Client
