#pragma once

#include "client/scene/carried_part.h"
#include "client/scene/lod_level_tracker.h"
#include "client/scene/sub_views.h"
#include "shared/motion/move_behaviour.h"

namespace Qel::Lumo::Client {

/// A part of a robot that lags behind sudden changes of height. It rests at its parent's origin.
class HeightLagSubView : public SubViewBehaviour, public ISubViewOnExecute, public CarriedPart {
public:
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity& entity) override;
    void OnExecute(float deltaTime) final;
    void RecalculateCurrentFrame() { OnExecute(_deltaTime); }

protected:
    void OnCarried(Vector3 shift) override;
    /// The local height for this frame, given the one at which the part would be had it stayed where it was.
    virtual float NextOffset(const ClientEntity& entity, float offset, float deltaTime) = 0;

private:
    Ref<ClientEntity> _entity;
    float _savedHeight = 0;
    float _deltaTime = 0;
};

/// Settles back on a damped spring, and dips on landing.
class HighGroundCorrector final : public HeightLagSubView {
public:
    /// Raised with half the seconds in the air, at most 1.
    Signal<float> onLanding;

    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;

private:
    float NextOffset(const ClientEntity& entity, float offset, float deltaTime) override;
    float Fly(float deltaTime);
    float Settle(float offset, float deltaTime);
    void StopSpring();

    float _spring = 2;   ///< The acceleration on the way back to rest,
    float _damping = 10; ///< and against the way out.
    float _maxSpeed = 4;
    float _maxDeltaY = 0.5F;
    int _maxBounceCount = 2;
    float _speedAfterFly = 4;   ///< The hardest landing,
    float _flyAcceleration = 6; ///< and how much harder it gets with each second in the air.

    Ref<LodLevelTrackerControllerPart> _lodTracker;
    Ref<IMaxSpeedProvider> _maxSpeedProvider;
    float _acceleration = 0;
    float _speed = 0;
    Maybe<float> _flyTime;
    bool _stable = true;
    int _bounceCount = 0;
    float _rigidTime = 0;
};

/// Eases back without a spring.
class HighGroundLerpCorrector final : public HeightLagSubView {
public:
    void Describe(Fields& fields) override;

private:
    void OnCarried(Vector3 shift) override;
    float NextOffset(const ClientEntity& entity, float offset, float deltaTime) override;

    float _speed = 5;
    bool _disableStorePosition = false; ///< It also lags behind a lift.
};

/// A value that is kicked by changes of a velocity, and swings back to zero.
class CustomSpring {
public:
    struct Settings {
        float maxValue = 0;
        float maxSpeed = 0;
        float force = 0;
        float damping = 0;
        bool isInvert = false;
        int maxBounceCount = 3;
    };

    CustomSpring() = default;
    explicit CustomSpring(const Settings& settings) : _settings(settings) {}

    void Update(float deltaTime, float deltaVelocity);
    float GetValue() const { return _value; }

private:
    Settings _settings;
    float _value = 0;
    float _speed = 0;
    float _acceleration = 0;
    int _bounceCount = 0;
};

/// Pitches its object when the robot speeds up or slows down, and rolls it when the robot swerves.
class SwingRotationByAcceleration final : public SubViewBehaviour, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnExecute(float deltaTime) override;

private:
    // In degrees about x and z.
    Vector3 _maxAngles;
    Vector3 _maxSpeed;
    Vector3 _swingForce;
    Vector3 _dampingForce;
    bool _invertX = false;
    bool _invertZ = false;

    Ref<ClientEntity> _entity;
    Vector3 _startAngles;
    Vector3 _lastVelocity;
    CustomSpring _springAxisX;
    CustomSpring _springAxisZ;
};

/// Leans its object with the robot's speed, and in the air with its turning.
class TiltBodyByVelocity final : public SubViewBehaviour, public ISubViewOnExecute {
public:
    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnExecute(float deltaTime) override;

private:
    float _angleOnForwardMove = 0;
    float _angleOnLeftMove = 0;
    float _angleOnRightMove = 0;
    float _angleOnBackwardMove = 0;
    float _speed = 0;    ///< Degrees a second.
    float _maxSpeed = 1; ///< The robot's speed and turn rate at which it leans fully.
    float _maxTurnSpeed = 1;

    Ref<ClientEntity> _entity;
    Ref<IDeltaTurnAngle> _deltaTurnAngle;
};

} // namespace Qel::Lumo::Client
