/*
 * Builds the effects that can be laid over the camera. A description holds the configured data,
 * and its `CreateInfluence` makes a fresh influence, which the attribute container then enters and
 * steps until it completes. Tween influences move a wrapper node for a fixed time, the impulse
 * influence emits one event, and the float influences pull a value towards a goal until they are
 * removed, then back to its base. Shakes, moves and impulses have no priority, so they overlap
 * freely.
 */
#include "client/scene/camera_influences.h"

#include "base/fields.h"
#include "client/scene/camera_attributes.h"
#include "client/scene/camera_environment.h"
#include "client/scene/hierarchy_controller.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "platform/animation/tweens.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

/// Runs one tween on a wrapper node of its own. It cannot be cut short.
class TweenInfluence final : public CameraInfluence {
public:
    using Start = std::function<void(Tweens&, SceneObject& node)>;

    // `start` is kept and called only on entry, so whatever it captures must stay valid until
    // then.
    TweenInfluence(float duration, Start start)
        : CameraInfluence(CameraConstants::Attributes::Shake), _duration(duration), _start(std::move(start)) {}

private:
    void CustomEnter() override {
        // Each influence has a wrapper to itself, so that overlapping tweens do not overwrite one
        // another's pose.
        _wrapper = References().hierarchyController->IncreaseHierarchy();
        _start(_wrapper.node->World().Get<Tweens>(), *_wrapper.node);
    }

    void CustomExecute(float) override {
        // Time is 0 in the step that starts the tween. The comparison is strict, so even a
        // duration of 0 lasts until a later step.
        if (Time() > _duration) {
            // The tweens are stopped before their node is removed, so that none is left driving
            // it. The wrapper is removed by id, because overlapping influences can end in another
            // order than they began.
            _wrapper.node->World().Get<Tweens>().KillAll(*_wrapper.node);
            References().hierarchyController->RemoveHierarchy(_wrapper.id);
            Complete();
        }
    }

    float _duration;
    Start _start;
    HierarchyController::Wrapper _wrapper{};
};

std::unique_ptr<CameraInfluence> MakePositionShake(const TweenPositionShakeData& shake) {
    // The data is captured by value, since the tween starts later, in `CustomEnter`, when the
    // caller's data may be gone.
    return std::make_unique<TweenInfluence>(shake.duration, [shake](Tweens& tweens, SceneObject& node) {
        tweens.ShakePosition(node, shake.duration,
                             {shake.strength, shake.vibrato, shake.randomness, shake.fadeOut, shake.snapping});
    });
}

class CreateImpulseCameraInfluence final : public CameraInfluence {
public:
    CreateImpulseCameraInfluence(Contexts& contexts, const TweenAoeShakeImpulseComponent& impulse)
        : CameraInfluence(CameraConstants::Attributes::Shake), _contexts(contexts), _impulse(impulse) {}

private:
    void CustomExecute(float) override {
        _contexts.events().CreateEntity().AddTweenAoeShakeImpulse(_impulse);
        // Completing in the first step makes this a single event: the container takes completed
        // influences out before it steps the rest.
        Complete();
    }

    Contexts& _contexts;
    TweenAoeShakeImpulseComponent _impulse;
};

// Holds the easing shared by the influences on a number. It does not end by itself: until its
// removal is requested it keeps pulling towards `_data.value`, and keeps its claim on the
// attribute.
class FloatInfluence : public CameraInfluence {
protected:
    FloatInfluence(std::string_view attribute, FloatInfluenceData data)
        : CameraInfluence(attribute, data.priority), _data(std::move(data)) {}

    /// One step towards the influence's value or, once it is removed, towards `base`, where it completes.
    float Approach(float current, float base, float deltaTime) {
        if (!RemoveProcess()) {
            // The curve gives a rate per second, not a progress from 0 to 1. With a current value
            // of 60, a goal of 40, a curve value of 5 and a step of 0.02 s, the factor is 0.1 and
            // the result 58; the next step gives 56.2.
            return Lerp(current, _data.value, _data.enterBehaviour.Evaluate(Time()) * deltaTime);
        }
        // The exit curve is read from the time of the request, so it starts at 0 however long the
        // influence has run. Where the curve stays at 0 the value does not move, and the influence
        // completes only if it is already near `base`.
        const float next = Lerp(current, base, _data.exitBehaviour.Evaluate(TimeFromRemoveRequest()) * deltaTime);
        // Easing by a fraction of the remaining gap may not land on the base exactly, so a gap
        // under 0.01 counts as arrival: 59.995 against a base of 60 completes.
        if (std::abs(next - base) < CameraConstants::Threshold) {
            Complete();
        }
        return next;
    }

private:
    FloatInfluenceData _data;
};

// The next two do nothing before the camera has first watched a robot, which gives it its attributes.

class FovCameraInfluence final : public FloatInfluence {
public:
    explicit FovCameraInfluence(FloatInfluenceData data)
        : FloatInfluence(CameraConstants::Attributes::Fov, std::move(data)) {}

private:
    void CustomExecute(float deltaTime) override {
        if (Attributes().HasAttribute(AttributeInfluence())) {
            // The lens carries the moving value, while the stored attribute is only read, as the
            // base.
            float& fieldOfView = References().camera->lens.fieldOfView;
            const float base = Attributes().GetAttributeValue(AttributeInfluence());
            const float next = Approach(fieldOfView, base, deltaTime);
            // `Approach` has to run first, since it may complete the influence. The lens then gets
            // the exact base and not a value just short of it.
            fieldOfView = Completed() ? base : next;
        }
    }
};

class CurveAttributeAnimatedCameraInfluence final : public FloatInfluence {
public:
    CurveAttributeAnimatedCameraInfluence(std::string_view attribute, std::string base, FloatInfluenceData data)
        : FloatInfluence(attribute, std::move(data)), _base(std::move(base)) {}

private:
    void CustomExecute(float deltaTime) override {
        AttributeContainer& attributes = Attributes();
        // Only the live attribute is checked. The base must be stored along with it, or
        // `GetAttributeValue` throws.
        if (const std::string& name = AttributeInfluence(); attributes.HasAttribute(name)) {
            attributes.SetAttributeValue(
                name, Approach(attributes.GetAttributeValue(name), attributes.GetAttributeValue(_base), deltaTime));
        }
    }

    std::string _base;
};

} // namespace

void FloatInfluenceData::Describe(Fields& fields) {
    fields.Required("enterBehaviour", enterBehaviour);
    fields.Required("exitBehaviour", exitBehaviour);
    fields.Required("value", value);
    // Optional: without a priority the influence acts beside others on the same attribute instead
    // of competing with them.
    fields("priority", priority);
}

std::unique_ptr<CameraInfluence> FovCameraInfluenceDescription::CreateInfluence(const InfluenceParams*) const {
    // The data is copied into each influence, so one description can serve several at once.
    return std::make_unique<FovCameraInfluence>(_data);
}

void CurveAttributeAnimatedCameraInfluenceDescription::Describe(Fields& fields) {
    _data.Describe(fields);
    fields.Required("baseAttributeName", _baseAttributeName);
    fields.Required("modifyAttributeName", _modifyAttributeName);
}

std::unique_ptr<CameraInfluence>
CurveAttributeAnimatedCameraInfluenceDescription::CreateInfluence(const InfluenceParams*) const {
    // The modified attribute comes first, as it is the one claimed and written; the base is only
    // read.
    return std::make_unique<CurveAttributeAnimatedCameraInfluence>(_modifyAttributeName, _baseAttributeName, _data);
}

void TweenCameraShakeInfluenceDescription::Describe(Fields& fields) {
    fields.Required("shakeConfig", _shakeConfig);
}

std::unique_ptr<CameraInfluence> TweenCameraShakeInfluenceDescription::CreateInfluence(const InfluenceParams*) const {
    return MakePositionShake(_shakeConfig->data);
}

void TweenCameraShakeRotationInfluenceDescription::Describe(Fields& fields) {
    fields.Required("shakeConfig", _shakeConfig);
}

std::unique_ptr<CameraInfluence>
TweenCameraShakeRotationInfluenceDescription::CreateInfluence(const InfluenceParams*) const {
    const TweenPositionShakeData& shake = _shakeConfig->data;
    return std::make_unique<TweenInfluence>(shake.duration, [shake](Tweens& tweens, SceneObject& node) {
        // Only the strength, vibrato and randomness are passed on; `fadeOut` and `snapping` play
        // no part in a rotation shake.
        tweens.ShakeRotation(node, shake.duration, {shake.strength, shake.vibrato, shake.randomness});
    });
}

std::unique_ptr<CameraInfluence>
DynamicToTweenShakePositionCameraInfluence::CreateInfluence(const InfluenceParams*) const {
    return MakePositionShake(ShakeConfig);
}

void TweenLocalPositionInfluenceConfig::Describe(Fields& fields) {
    fields("position", position);
    fields("curve", curve);
    fields("duration", duration);
    fields("useCurve", useCurve);
    fields("ease", ease);
}

void CameraTweenLocalPositionInfluenceDescription::Describe(Fields& fields) {
    fields.Required("config", _config);
}

std::unique_ptr<CameraInfluence>
CameraTweenLocalPositionInfluenceDescription::CreateInfluence(const InfluenceParams*) const {
    // The lambda captures `_config` and not `this`, so a waiting start does not depend on this
    // description. The duration is taken now, the position and easing when the influence is
    // entered.
    return std::make_unique<TweenInfluence>(_config->duration, [config = _config](Tweens& tweens, SceneObject& node) {
        Tween& move = tweens.MoveLocal(node, config->position, config->duration);
        // The curve and the named ease exclude each other; `useCurve` decides which one counts.
        if (config->useCurve) {
            move.SetEase(config->curve);
        } else {
            move.SetEase(config->ease);
        }
    });
}

void CreateImpulseCameraInfluenceDescription::Describe(Fields& fields) {
    fields("radius", _radius);
    fields.Required("min", _min);
    fields.Required("max", _max);
}

std::unique_ptr<CameraInfluence>
CreateImpulseCameraInfluenceDescription::CreateInfluence(const InfluenceParams* data) const {
    // The contexts and the position come only from the params, so the overload of `AddInfluence`
    // without them ends here. The throw comes before anything is registered in the container.
    if (data == nullptr) {
        throw LumoException(Object().Path() + ". Influence: CreateImpulseCameraInfluence can't create without params");
    }
    return std::make_unique<CreateImpulseCameraInfluence>(
        data->clientContext, TweenAoeShakeImpulseComponent{_min->data, _max->data, _radius, data->position3});
}

} // namespace Qel::Lumo::Client
