#pragma once

#include <memory>
#include <string>

#include "client/scene/camera_target.h"
#include "ecs_world/fwd.h"
#include "platform/animation/ease.h"
#include "platform/assets/asset_fields.h"
#include "platform/math/curve.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

class CameraInfluence;

/// Where in which battle the cause of an influence is.
struct InfluenceParams {
    Contexts& clientContext;
    Vector3 position3;
};

/// Makes a fresh influence each time it is asked.
class ICameraInfluenceDescription {
public:
    virtual ~ICameraInfluenceDescription() = default;

    /// `data` may be null, except for an influence that has a place.
    virtual std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const = 0;
};

/// An influence authored on the template of a robot, a weapon or a projectile.
class CameraInfluenceDescriptionBase : public SceneComponent, public ICameraInfluenceDescription {};

/// Draws a number towards `value` and holds it there until it is removed. The curves give, by the seconds since the
/// start or the removal, the share of the remaining gap that closes in a second.
struct FloatInfluenceData {
    Curve enterBehaviour;
    Curve exitBehaviour;
    float value = 0;
    int priority = 0;

    void Describe(Fields& fields);
};

/// Widens or narrows the view.
class FovCameraInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override { _data.Describe(fields); }
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    FloatInfluenceData _data;
};

/// Changes one attribute, and afterwards returns it to the value of another.
class CurveAttributeAnimatedCameraInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override;
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    FloatInfluenceData _data;
    std::string _baseAttributeName;
    std::string _modifyAttributeName;
};

/// Shakes the camera's position.
class TweenCameraShakeInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override;
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    AssetRef<TweenPositionShakeConfig> _shakeConfig;
};

/// Shakes the camera's rotation; the strength is in degrees.
class TweenCameraShakeRotationInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override;
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    AssetRef<TweenPositionShakeConfig> _shakeConfig;
};

/// A shake of the camera's position that is worked out in play.
struct DynamicToTweenShakePositionCameraInfluence final : ICameraInfluenceDescription {
    TweenPositionShakeData ShakeConfig;

    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;
};

/// A move of the camera in its own axes. It snaps back at the end, unless the curve has brought it home.
struct TweenLocalPositionInfluenceConfig final : ContentRecord {
    Vector3 position{0, 0, -1};
    Curve curve;
    float duration = 0.5F;
    bool useCurve = false;
    Ease ease = Ease::Unset;

    void Describe(Fields& fields) override;
};

class CameraTweenLocalPositionInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override;
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    AssetRef<TweenLocalPositionInfluenceConfig> _config;
};

/// Raises an area shake at the place of its cause.
class CreateImpulseCameraInfluenceDescription final : public CameraInfluenceDescriptionBase {
public:
    void Describe(Fields& fields) override;
    std::unique_ptr<CameraInfluence> CreateInfluence(const InfluenceParams* data) const override;

private:
    float _radius = 30;
    AssetRef<TweenPositionShakeConfig> _min;
    AssetRef<TweenPositionShakeConfig> _max;
};

} // namespace Qel::Lumo::Client
