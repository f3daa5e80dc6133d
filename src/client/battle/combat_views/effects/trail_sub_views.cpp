/*
 * Small view parts that clear a trail, change a number of its material, or turn a group upright.
 * The trail parts get what they work on in OnInit and then act either on activation or on
 * deactivation, as `activationTypes` says. The gradual change is not carried out here: StartMove
 * describes it in a component on a new client entity, which the part keeps so that it can stop it.
 * The group's turn is made once, on mounting.
 */
#include "client/battle/combat_views/effects/trail_sub_views.h"

#include "base/fields.h"
#include "base/numbers.h"
#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/material.h"
#include "platform/graphics/ribbons.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/destroy_companion.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The trail's own copy, so that a change shows on this trail alone.
const std::shared_ptr<Material>& OwnMaterialOf(const SceneObject& object) {
    return object.Get<Trail>().OwnMaterial();
}

} // namespace

void ResetTrailRendererSubView::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("trailRenderer", _trailRenderer);
    fields("activationTypes", _activationTypes);
}

void ResetTrailRendererSubView::OnInit(Contexts&, ClientEntity&) {
    // A trail set in the fields wins; otherwise the one on the same object is used.
    if (!_trailRenderer) {
        _trailRenderer = Object().Get<Trail>();
    }
}

void ResetTrailRendererSubView::OnActivate(ClientEntity&) {
    if (_activationTypes == ActivationTypes::OnActivate) {
        Reset();
    }
}

void ResetTrailRendererSubView::OnDeactivate(ClientEntity&) {
    if (_activationTypes == ActivationTypes::OnDeactivate) {
        Reset();
    }
}

void ResetTrailRendererSubView::Reset() const {
    _trailRenderer->Clear();
}

void SetTrailFloatMaterialOverLifeTimeSubView::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("materialPropertyType", _materialPropertyType);
    fields("target", _target);
    fields("setTime", _setTime);
    fields("curve", _curve);
    fields("activationTypes", _activationTypes);
    fields("resetOnActivate", _resetOnActivate);
    // Checked only when reading, so that a time of 0 or less is replaced by half a second as soon
    // as the fields are loaded.
    if (fields.IsReading() && _setTime <= 0) {
        _setTime = 0.5F;
    }
}

void SetTrailFloatMaterialOverLifeTimeSubView::OnInit(Contexts& contexts, ClientEntity&) {
    _contexts = &contexts;
    _idMaterialProperty = MaterialParams[static_cast<int>(_materialPropertyType)];
    _material = OwnMaterialOf(Object());
    // Read once, before this part changes anything. It is both the value that a reset restores and
    // the start of each move.
    _savedPropertyValue = _material->GetFloat(PropertyId(_idMaterialProperty));
}

void SetTrailFloatMaterialOverLifeTimeSubView::OnActivate(ClientEntity&) {
    // The reset is independent of the activation type, so a part that moves on deactivation can
    // still begin each activation from the saved value.
    if (_resetOnActivate) {
        _material->SetFloat(PropertyId(_idMaterialProperty), _savedPropertyValue);
    }
    if (_activationTypes == ActivationTypes::OnActivate) {
        StartMove();
    }
}

void SetTrailFloatMaterialOverLifeTimeSubView::OnDeactivate(ClientEntity&) {
    if (_activationTypes == ActivationTypes::OnDeactivate) {
        StartMove();
    }
}

void SetTrailFloatMaterialOverLifeTimeSubView::OnStop() {
    if (_move) {
        // The component goes before its entity is destroyed, and clearing the reference makes a
        // second stop do nothing.
        _move->RemoveMaterialFloat();
        DestroyCompanion::DestroyImmediately(*_move);
        _move = nullptr;
    }
}

void SetTrailFloatMaterialOverLifeTimeSubView::StartMove() {
    StopOthers();
    // A move always starts from the first value, wherever an earlier one was stopped.
    ClientEntity& move = _contexts->client().CreateEntity();
    // The function holds its own copy of the curve and so does not depend on this part staying
    // alive. Clamping keeps a curve that overshoots, say to 1.2, at 1.
    move.AddMaterialFloat({.material = _material,
                           .idProperty = _idMaterialProperty,
                           .from = _savedPropertyValue,
                           .to = _target,
                           .time = _setTime,
                           .func = [curve = _curve](float progress) { return Clamp01(curve.Evaluate(progress)); }});
    // The entity outlives the move by a tenth of a second, so that the last step is not cut off: a
    // move of 0.5 seconds gets 0.6.
    DestroyCompanion::DestroyAfter(move, _setTime + 0.1F);
    _move = move;
}

void SetTrailRandomFloatMaterialSubView::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("materialPropertyType", _materialPropertyType);
    fields("minValue", _minValue);
    fields("maxValue", _maxValue);
    fields("activationTypes", _activationTypes);
}

void SetTrailRandomFloatMaterialSubView::OnInit(Contexts&, ClientEntity&) {
    _idMaterialProperty = MaterialParams[static_cast<int>(_materialPropertyType)];
    _material = OwnMaterialOf(Object());
}

void SetTrailRandomFloatMaterialSubView::OnActivate(ClientEntity&) {
    if (_activationTypes == ActivationTypes::OnActivate) {
        Draw();
    }
}

void SetTrailRandomFloatMaterialSubView::OnDeactivate(ClientEntity&) {
    if (_activationTypes == ActivationTypes::OnDeactivate) {
        Draw();
    }
}

void SetTrailRandomFloatMaterialSubView::Draw() const {
    _material->SetFloat(PropertyId(_idMaterialProperty),
                        Random::Shared().NextFloat(std::min(_minValue, _maxValue), std::max(_minValue, _maxValue)));
}

void GroupOrientationCompensation::OnMount(Contexts&, IHierarchyNode&) {
    SceneObject& group = Object();
    // The signed turn about the group's forward axis that would bring its up direction to the
    // world's.
    const float roll = SignedAngle(group.Up(), Vector3::Up, group.Forward());
    if (std::abs(roll) < 45) {
        return;
    }
    // Picks the nearest quarter turn by whole division: a roll of 100 gives 145 / 90 = 1, a turn
    // of 90 that leaves 10 degrees, while 135 gives 180 / 90 = 2. What remains is thus at most
    // about 45 degrees.
    const int quarters = RoundToInt(std::abs(roll) + 45) / 90;
    // Multiplied on the right, so the turn is about the group's own forward axis; copysign gives
    // it the direction of the roll.
    group.SetLocalRotation(
        group.LocalRotation() *
        Quaternion::AngleAxis(std::copysign(static_cast<float>(quarters) * 90, roll), Vector3::Forward));
}

} // namespace Qel::Lumo::Client
