/*
 * Runs small visual effects, from a turntable and ray-driven beams to an exploding vortex and a
 * shooter. In the timed ones, tweens write to float fields of the component, and OnUpdate copies
 * those fields to materials, line widths or beam lengths. LaserDirector sets the length of its
 * LaserLines this way, and they cast their own rays with it. LaserDirector and VortexExplode chain
 * their stages by delayed calls, timed so that one tween of a field is due to end by the time the
 * next one on it starts.
 */
#include "client/battle/camera_render/showcase_scripts.h"

#include "platform/animation/tweens.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

constexpr PropertyId AlphaId = "_Alpha";
constexpr PropertyId ShapeDistortAmountId = "_ShapeDistortAmount";
constexpr PropertyId ShapeDistortXSpeedId = "_ShapeDistortXSpeed";
constexpr PropertyId FadeAmountId = "_FadeAmount";

void SetMaterialFloat(Renderable* renderer, PropertyId id, float value) {
    if (renderer != nullptr) {
        renderer->OwnMaterial()->SetFloat(id, value);
    }
}

void Play(const Ref<ParticleSystem>& system) {
    if (system) {
        system->Play();
    }
}

void Stop(const Ref<ParticleSystem>& system) {
    if (system) {
        system->Stop();
    }
}

/// The first camera of the scene, as the main one, once there is one.
Camera* MainCamera(SceneWorld& world, Ref<Camera>& camera) {
    // Searches only while the reference is empty, so a camera assigned beforehand is kept, and a
    // scene without one is searched again at the next call.
    if (!camera) {
        if (Camera* first = world.FindFirst<Camera>()) {
            camera = *first;
        }
    }
    return camera ? camera.Get() : nullptr;
}

} // namespace

void SimpleCameraRotator::Describe(Fields& fields) {
    fields("rotationSpeed", _rotationSpeed);
}

void SimpleCameraRotator::OnUpdate() {
    // Scaled by the frame time: at -15 and a frame of 0.02 s the step is -0.3 degrees. Multiplying
    // on the right turns the object in its own frame; on the left it would turn about the parent's
    // up axis.
    const Quaternion turn = Quaternion::AngleAxis(_rotationSpeed * World().Time().delta, Vector3::Up);
    Object().SetLocalRotation(Object().LocalRotation() * turn);
}

void OffsetToCamera::Describe(Fields& fields) {
    fields("Offset", _offset);
    fields("camera", _camera);
    fields("Active", active);
}

void OffsetToCamera::OnStart() {
    // Taken once as the base of every later placement, so the offsets do not add up from frame to
    // frame.
    _startPosition = Object().LocalPosition();
}

void OffsetToCamera::OnLateUpdate() {
    const SceneObject* parent = Object().Parent();
    if (!active || parent == nullptr) {
        return;
    }
    if (MainCamera(World(), _camera) == nullptr) {
        return;
    }
    // The direction runs from the parent, not from this object, and is turned into the parent's
    // frame because the local position is set there. With an offset of 0.5 and the camera straight
    // along the parent's z axis, the object sits at its start plus (0, 0, 0.5), however far the
    // camera is.
    const Vector3 towards = Inverse(parent->Rotation()) * (_camera->Object().Position() - parent->Position());
    Object().SetLocalPosition(_startPosition + Normalized(towards) * _offset);
}

void RayToHit::Describe(Fields& fields) {
    fields("hitMark", _hitMark);
}

void RayToHit::OnFixedUpdate() {
    const SceneObject& object = Object();
    if (const auto hit = World().Get<PhysicsWorld>().Raycast(object.Position(), object.Forward()); hit && _hitMark) {
        // On a miss the mark stays where it was last put.
        _hitMark->SetPosition(hit->point);
    }
}

void LaserLines::Describe(Fields& fields) {
    fields("source", _source);
    fields("target", _target);
    fields("isFocusing", isFocusing);
    fields("lineRndr", _lineRndr);
    fields("divide", _divide);
    fields("length", length);
}

void LaserLines::OnCreated() {
    if (!_lineRndr) {
        return;
    }
    _lineRndr->SetInWorldSpace(true);
    std::vector<Vector3>& points = _lineRndr->Points();
    points.resize(std::max<std::size_t>(points.size(), 4));
    points[0] = _source ? _source->Position() : Vector3{};
    points[1] = _target ? _target->Position() : Vector3{};
}

void LaserLines::OnUpdate() {
    const SceneObject& object = Object();
    // Worked out before the references are checked, so TargetHit stays current even without a
    // line, source or target.
    const auto hit = World().Get<PhysicsWorld>().Raycast(object.Position(), object.Forward(), length);
    _targetHit = hit ? hit->point : object.Position() + object.Forward() * length;
    if (!_lineRndr || !_source || !_target) {
        return;
    }
    std::vector<Vector3>& points = _lineRndr->Points();
    points.resize(std::max<std::size_t>(points.size(), 4));
    const Vector3 source = _source->Position();
    if (!isFocusing) {
        points[0] = source;
        points[1] = _target->Position();
        return;
    }
    // Adding 2 keeps the divisor above 0 even when the source is at the hit point. At a distance
    // of 12 it is 12 / 3 + 2 = 6, so the inner points lie 2 units in from each end; for longer
    // beams that inset nears 3 units but stays below it.
    _divide = Distance(source, _targetHit) / 3 + 2;
    points[0] = source;
    points[1] = source - (source - _targetHit) / _divide;
    points[2] = _targetHit + (source - _targetHit) / _divide;
    points[3] = _targetHit;
}

void LaserDirector::Describe(Fields& fields) {
    fields("line1", _line1);
    fields("line2", _line2);
    fields("ObjectsToHide", _objectsToHide);
    fields("ParticlesToStop", _particlesToStop);
    fields("StartGlow", _startGlow);
    fields("lasers", _lasers);
}

// The setter keeps a reference to the value after this call returns, so pass a field of this
// component, not a local.
Tween& LaserDirector::To(float& value, float to, float seconds) {
    return World().Get<Tweens>().Float(this, value, to, seconds, [&value](float now) { value = now; });
}

void LaserDirector::Reset() {
    // Focus follows in 1 s and itself books the next Reset, which keeps the loop going after the
    // single call from OnStart.
    _length = 20;
    _length2 = 20;
    _alpha1 = 0;
    _alpha2 = 0;
    _wide1 = 0;
    _wide2 = 2;
    for (const Ref<SceneObject>& hidden : _objectsToHide) {
        hidden->SetActive(false);
    }
    std::ranges::for_each(_particlesToStop, Stop);
    World().Get<Tweens>().DelayedCall(this, 1, [this] { Focus(); });
}

void LaserDirector::OnUpdate() {
    const std::array<std::pair<Line*, std::pair<float, float>>, 2> lines{
        {{_line1.Get(), {_alpha1, _wide1}}, {_line2.Get(), {_alpha2, _wide2}}}};
    for (const auto& [line, look] : lines) {
        if (line != nullptr) {
            line->OwnMaterial()->SetFloat(AlphaId, look.first);
            line->SetWidth(look.second);
        }
    }
    const std::array lengths{_length, _length2};
    // The shorter list sets the end: the first laser takes _length, the second _length2, and
    // further ones keep their own.
    for (std::size_t index = 0; index < std::min(_lasers.size(), lengths.size()); ++index) {
        _lasers[index]->length = lengths[index];
    }
}

void LaserDirector::Focus() {
    // Times count from this call. The alphas settle at 1.5 s, the first width at 0.5 + 1.5 = 2 s
    // and the second at 2.3 s, all before FinalFocus tweens the same fields at 2.4 s. Longer times
    // would leave two tweens writing one field.
    To(_alpha1, 0.13F, 1.5F).SetEase(Ease::InOutSine);
    To(_alpha2, 0.04F, 1.5F).SetEase(Ease::InOutSine);
    To(_length, 3, 3).SetEase(Ease::OutQuad);
    To(_length2, 5, 3).SetEase(Ease::OutSine);
    To(_wide1, 0.15F, 1.5F).SetDelay(0.5F);
    To(_wide2, 0.3F, 2.3F);
    auto& tweens = World().Get<Tweens>();
    tweens.DelayedCall(this, 2.4F, [this] { FinalFocus(); });
    tweens.DelayedCall(this, 2.55F, [this] { TurnOn(); });
    tweens.DelayedCall(this, 5, [this] { Reset(); });
    std::ranges::for_each(_startGlow, Play);
}

// The beams narrow to threads and blaze for an instant, then go out.
void LaserDirector::FinalFocus() {
    constexpr float Blaze = 0.1F;
    constexpr float Held = 0.4F;
    To(_wide1, 0, Blaze).SetEase(Ease::InOutSine);
    To(_wide2, 0, Blaze).SetEase(Ease::InOutSine);
    auto& tweens = World().Get<Tweens>();
    for (float* alpha : {&_alpha2, &_alpha1}) {
        const auto set = [alpha](float now) { *alpha = now; };
        // Rise 0.1 s, hold 0.4 s, fall 0.1 s, so the beams are dark again 3 s after Focus. The
        // fall names 1 as its start because the sequence is built now, while the alpha is still
        // low.
        tweens.Sequence(this)
            .Append(tweens.Float(this, *alpha, 1, Blaze, set).SetEase(Ease::InSine))
            .AppendInterval(Held)
            .Append(tweens.Float(this, 1, 0, Blaze, set));
    }
}

// Falls 0.15 s into FinalFocus, while the alphas are held at 1, so the objects appear within the
// blaze and stay until the next Reset.
void LaserDirector::TurnOn() {
    for (const Ref<SceneObject>& hidden : _objectsToHide) {
        hidden->SetActive(true);
    }
    std::ranges::for_each(_particlesToStop, Play);
}

void VortexExplode::Describe(Fields& fields) {
    fields("particlesToStop", _particlesToStop);
    fields("particlesToStop2", _particlesToStop2);
    fields("particlesToStop3", _particlesToStop3);
    fields("particlesToPlay3", _particlesToPlay3);
    fields("particlesToPlay4", _particlesToPlay4);
    fields("particlesToPlay5", _particlesToPlay5);
    fields("Distortion", _distortion);
    fields("explosivo", _explosivo);
    fields("vortex", _vortex);
    fields("vortexGlow", _vortexGlow);
}

void VortexExplode::OnStart() {
    auto& tweens = World().Get<Tweens>();
    // The delays, not the order of booking, set the sequence: the opening alpha tweens end at 0.9
    // s as Flash begins, and its 0.1 s rise ends as Explode begins.
    tweens.DelayedCall(this, 1, [this] { Explode(); });
    tweens.DelayedCall(this, 0.9F, [this] { Flash(); });
    Stop(_particlesToStop);
    Play(_particlesToStop2);
    _explosivoAlpha = 0;
    _vortexAlpha = 0.27F;
    tweens.Float(this, _vortexAlpha, 0.3F, 0.9F, [this](float now) { _vortexAlpha = now; });
    tweens.Float(this, _explosivoAlpha, 0.145F, 0.9F, [this](float now) { _explosivoAlpha = now; })
        .SetEase(Ease::InQuart);
    const Vector3 scale = Object().LocalScale();
    tweens.Scale(Object(), {scale.x * 0.8F, scale.y * 0.95F, scale.z * 0.8F}, 1).SetEase(Ease::InOutQuad);
}

void VortexExplode::OnUpdate() {
    SetMaterialFloat(_explosivo.Get(), AlphaId, _explosivoAlpha);
    SetMaterialFloat(_vortex.Get(), AlphaId, _vortexAlpha);
    SetMaterialFloat(_vortexGlow.Get(), AlphaId, _vortexAlpha);
}

void VortexExplode::Flash() {
    World().Get<Tweens>().Float(this, _explosivoAlpha, 0.6F, 0.1F, [this](float now) { _explosivoAlpha = now; });
}

void VortexExplode::Explode() {
    auto& tweens = World().Get<Tweens>();
    tweens.DelayedCall(this, 2, [this] { Reboot(); });
    tweens.Scale(Object(), {1.8F, 0, 1.8F}, 0.6F).SetEase(Ease::OutQuart);
    for (const Ref<ParticleSystem>* system :
         {&_particlesToPlay3, &_particlesToPlay4, &_particlesToPlay5, &_distortion}) {
        Play(*system);
    }
    Stop(_particlesToStop3);
    if (_particlesToStop2) {
        _particlesToStop2->Stop();
        _particlesToStop2->Clear();
    }
    tweens.Float(this, _explosivoAlpha, 0, 0.2F, [this](float now) { _explosivoAlpha = now; });
    tweens.Float(this, _vortexAlpha, 0, 0.2F, [this](float now) { _vortexAlpha = now; });
}

// Comes 2 s after Explode, whose alpha fades last only 0.2 s, so they no longer overwrite the
// values set here.
void VortexExplode::Reboot() {
    _explosivoAlpha = 0;
    _vortexAlpha = 0.27F;
    Play(_particlesToStop3);
}

void TrailScript::Describe(Fields& fields) {
    fields("trail", _trail);
}

void TrailScript::OnEnabled() {
    // Set here rather than in OnStart, so that a trail switched off and on again begins afresh.
    _distortion = 0.1F;
    _alpha = 0.6F;
    auto& tweens = World().Get<Tweens>();
    tweens.Float(this, _distortion, 2, 1.3F, [this](float now) { _distortion = now; }).SetEase(Ease::InSine);
    tweens.Float(this, _alpha, 0.9F, 2.6F, [this](float now) { _alpha = now; }).SetEase(Ease::OutQuad);
    SetMaterialFloat(_trail.Get(), ShapeDistortXSpeedId, Random::Shared().NextFloat(-0.1F, 0.1F));
}

void TrailScript::OnUpdate() {
    SetMaterialFloat(_trail.Get(), ShapeDistortAmountId, _distortion);
    SetMaterialFloat(_trail.Get(), FadeAmountId, _alpha);
}

void ShooterController::Describe(Fields& fields) {
    fields("projectile", _projectile);
    fields("rotationSpeed", _rotationSpeed);
}

void ShooterController::OnStart() {
    MainCamera(World(), _mainCamera);
}

void ShooterController::OnUpdate() {
    SceneObject& object = Object();
    const Input& input = World().Get<Input>();
    // Handled before the turn below, so a shot takes the rotation from before this frame's turn.
    if (input.WasButtonPressed(MouseButton::Left) && _projectile) {
        World().Instantiate(World().Get<Assets>().Template(_projectile.path), object.Position(), object.Rotation());
    }
    if (const Camera* camera = MainCamera(World(), _mainCamera)) {
        const Ray ray = camera->ScreenToRay(input.MousePosition());
        if (const auto hit = World().Get<PhysicsWorld>().Raycast(ray.origin, ray.direction)) {
            // Kept when later rays miss, so the object goes on turning towards the last point hit.
            _mouseWorldPosition = hit->point;
            _hasAim = true;
        }
    }
    if (_hasAim && DistanceSquared(_mouseWorldPosition, object.Position()) > 0) {
        const Quaternion aim = Quaternion::LookRotation(_mouseWorldPosition - object.Position());
        // Takes a share of the angle that remains, so the turn slows as it nears the aim: at 15
        // and a frame of 0.02 s the share is 0.3.
        object.SetRotation(Slerp(object.Rotation(), aim, _rotationSpeed * World().Time().delta));
    }
}

void SimpleProjectileSphere::Describe(Fields& fields) {
    fields("force", _force);
}

void SimpleProjectileSphere::OnStart() {
    // Without a rigid body nothing is pushed, but the lifetime still runs out.
    if (auto* body = Object().Find<RigidBody>()) {
        _rb = *body;
        _rb->AddForce(Object().Forward() * _force);
    }
    World().Get<Tweens>().DelayedCall(this, Lifetime, [this] { Object().Destroy(); });
}

} // namespace Qel::Lumo::Client
