#pragma once

#include "client/scene/carried_part.h"
#include "client/scene/correctors.h"
#include "platform/graphics/renderable.h"

namespace Qel::Lumo::Client {

// What a vehicle's wheels and tracks show of its travel. None of it changes the entity.

class IForwardMoveState {
public:
    virtual ~IForwardMoveState() = default;
    /// 1 while the vehicle moves forward, -1 backward, and otherwise 0.
    virtual int GetState() const = 0;
};

/// A suspension that knows whether its wheel touches the ground.
class IOnGroundSimpleData {
public:
    virtual ~IOnGroundSimpleData() = default;
    virtual bool OnGround() const = 0;
};

/// Measures how a point of a vehicle travels over the ground, apart from being carried.
class Odometer : public CarriedPart {
protected:
    /// The horizontal way since the last call.
    Vector3 TravelTo(Vector3 position) { return (position - std::exchange(_lastPosition, position)).WithY(0); }

private:
    void OnCarried(Vector3 shift) final { _lastPosition += shift; }

    Vector3 _lastPosition;
};

/// Tells the wheels of a vehicle which way it goes.
class VehicleAnimatorViewControllerPart final : public SceneComponent,
                                                public IViewControllerPart,
                                                public IProcessHandler,
                                                public IForwardMoveState,
                                                public Odometer {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    int GetState() const override { return _forward; }

private:
    Ref<ClientEntity> _entity;
    ViewProcess _process;
    int _forward = 0;
};

/// The object that a wheel corrector spins, and how.
struct WheelGeometry {
    Ref<SceneObject> body; ///< The corrector's own object, unless given.
    float radius = 1;
    Vector3 wheelDirection = Vector3::Right; ///< Its axle, in its own space.

    void Describe(Fields& fields);
    void Roll(float distance) const;
};

/// Spins a wheel by the way that it covers, while its suspension, if it has one, is on the ground.
class VehicleWheel final : public BaseCorrector, public Odometer {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 5; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    WheelGeometry _wheel;
    Ref<IOnGroundSimpleData> _onGroundDataSource;
    Ref<IForwardMoveState> _forwardMoveState;
};

/// Scrolls the pattern of a track's belt while any of its suspensions is on the ground.
class VehicleTrack final : public BaseCorrector, public Odometer {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 8; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

    /// The metres forward in this frame; 0 in the air and at the lowest level of detail.
    float DeltaPosition() const { return _deltaPosition; }

private:
    Ref<SceneObject> _body;
    Ref<SceneObject> _root; ///< Gives the forward axis.
    Vector2 _uvDirection;
    float _speed = 1;
    std::vector<Ref<IOnGroundSimpleData>> _onGroundDataSource;
    std::vector<Ref<Renderable>> _trackRenderers;
    float _deltaPosition = 0;
};

/// Spins a wheel with the track that runs over it. List it after that track.
class VehicleTrackWheel final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 5; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    WheelGeometry _wheel;
    Ref<VehicleTrack> _vehicleTrack;
};

} // namespace Qel::Lumo::Client
