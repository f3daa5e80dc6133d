#pragma once

#include <vector>

#include "platform/assets/asset_fields.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Camera;
class Line;
class ParticleSystem;
class Renderable;
class RigidBody;
class Tween;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// Turns its object about its own up axis, for a turntable in a showcase.
class SimpleCameraRotator final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _rotationSpeed = -15; ///< Degrees a second.
};

/// Keeps its object nudged from where it began towards the camera, as seen from its parent, so that an effect
/// stays in front of what it sits on.
class OffsetToCamera final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    bool active = true;

private:
    void OnStart() override;
    void OnLateUpdate() override;

    float _offset = 0; ///< Metres.
    Ref<Camera> _camera;
    Vector3 _startPosition;
};

/// Puts a mark where a ray forward from its object meets something, at every physics step.
class RayToHit final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnFixedUpdate() override;

    Ref<SceneObject> _hitMark;
};

/// A beam that runs from its source to its target, or, while focusing, bends from the source to where a ray forward
/// from its object meets something (or `length` ahead) through two points a `divide`th of the way from each end.
class LaserLines final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    bool isFocusing = false;
    float length = 20; ///< Metres the ray reaches.

    Vector3 TargetHit() const { return _targetHit; }

private:
    void OnCreated() override;
    void OnUpdate() override;

    Ref<SceneObject> _source;
    Ref<SceneObject> _target;
    Ref<Line> _lineRndr;
    Vector3 _targetHit;
    float _divide = 0;
};

/// Two beams that draw in to a point and fire, over and over: 1 s after a reset they focus, 2.55 s later they fire
/// and show what was hidden, and 5 s after focusing they reset.
class LaserDirector final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    float Alpha1() const { return _alpha1; }
    float Alpha2() const { return _alpha2; }
    float Length() const { return _length; }

private:
    void OnStart() override { Reset(); }
    void OnUpdate() override;
    void Reset();
    void Focus();
    void FinalFocus();
    void TurnOn();
    /// Tweens one of the fields from where it stands.
    Tween& To(float& value, float to, float seconds);

    Ref<Line> _line1;
    Ref<Line> _line2;
    float _alpha1 = 0;
    float _alpha2 = 0;
    float _wide1 = 0;
    float _wide2 = 0;
    float _length = 0;
    float _length2 = 0;
    std::vector<Ref<SceneObject>> _objectsToHide;
    std::vector<Ref<ParticleSystem>> _particlesToStop;
    std::vector<Ref<ParticleSystem>> _startGlow;
    std::vector<Ref<LaserLines>> _lasers;
};

/// A vortex that sucks in for a second, flashes and bursts flat, its glows fading by their "_Alpha".
class VortexExplode final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    float ExplosivoAlpha() const { return _explosivoAlpha; }
    float VortexAlpha() const { return _vortexAlpha; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void Flash();
    void Explode();
    void Reboot();

    Ref<ParticleSystem> _particlesToStop;
    Ref<ParticleSystem> _particlesToStop2;
    Ref<ParticleSystem> _particlesToStop3;
    Ref<ParticleSystem> _particlesToPlay3;
    Ref<ParticleSystem> _particlesToPlay4;
    Ref<ParticleSystem> _particlesToPlay5;
    Ref<ParticleSystem> _distortion;
    Ref<Renderable> _explosivo;
    Ref<Renderable> _vortex;
    Ref<Renderable> _vortexGlow;
    float _explosivoAlpha = 0;
    float _vortexAlpha = 0;
};

/// Makes a trail wobble more and fade as it ages, each time it is switched on, at a sideways speed of its own.
class TrailScript final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    float Distortion() const { return _distortion; }
    float Alpha() const { return _alpha; }

private:
    void OnEnabled() override;
    void OnUpdate() override;

    Ref<Renderable> _trail;
    float _distortion = 0;
    float _alpha = 0;
};

/// Fires its projectile where it points at each click, and turns towards the point under the mouse.
class ShooterController final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    AssetPath _projectile;
    float _rotationSpeed = 15; ///< The share of the way to the aim turned a second.
    Vector3 _mouseWorldPosition;
    bool _hasAim = false;
    Ref<Camera> _mainCamera;
};

/// A shot for a showcase: pushes its rigid body forward once, and is gone 2.5 s later.
class SimpleProjectileSphere final : public SceneComponent {
public:
    static constexpr float Lifetime = 2.5F; ///< Seconds.

    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    float _force = 0; ///< Newton seconds.
    Ref<RigidBody> _rb;
};

} // namespace Qel::Lumo::Client
