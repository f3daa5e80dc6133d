#pragma once

#include <vector>

#include "client/battle/game/pool_view.h"
#include "client/scene/view_process.h"
#include "ecs_world/fwd.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "shared/foundation/identities.h"
#include "shared/views/view_controller.h"

namespace Qel::Platform {
class ParticleSystem;
}

namespace Qel::Lumo::Client {

/// When a one-off effect is worth showing, and for how long.
struct VfxLimits {
    float timer = 1;           ///< seconds that it lives
    float checkRadius = 0.2F;  ///< of the sphere that must be in view
    float checkDistance = 500; ///< from the camera
    int maxEffectsCount = 200; ///< alive at once
    bool isResetDirection = false;
};

/// A component of an effect that still acts where the effect itself is not worth showing.
class IVirtualSubView {
public:
    virtual ~IVirtualSubView() = default;

    /// `entity` has the effect's position. True to keep it for the effect's time.
    virtual bool InitVirtual(Contexts& contexts, ClientEntity& entity) = 0;
};

/// The pooled view of a one-off effect. With an owner it moves along with that, and ends with it.
class VfxViewController final : public ViewControllerBase, public IPoolView, public IProcessHandler {
public:
    void Describe(Fields& fields) override;

    const VfxLimits& Limits() const { return _limits; }
    /// Null for an effect that stands free.
    SceneObject* VirtualParent() const { return _virtualParent.Get(); }
    /// The effect follows the parent from now on; a parent marked static is ignored.
    void SetVirtualParent(SceneObject& parent);

    void Restart() override;
    void PrepareReturnToPool() override { _virtualParent = nullptr; }
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    VfxLimits _limits;
    Ref<SceneObject> _virtualParent;
    Vector3 _virtualPosition;
    Vector3 _virtualDirection;
    std::vector<Ref<ParticleSystem>> _particles; ///< found at the first restart
    bool _isParticlesFound = false;
};

/// Stretches a beam effect from its weapon to the aim point or the nearest obstacle. It shrinks at once and grows back
/// gradually.
class VfxLaserBeamControllerPart final : public SceneComponent,
                                         public IViewControllerPart,
                                         public IProcessHandler,
                                         public IProcessAfterHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    ProcessState AfterHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    Ref<Line> _lineRenderer;
    Ref<SceneObject> _scalableObject;
    float _scaleBase = 10; ///< its length at scale 1
    float _scaleSpeed = 50;
    Ref<SceneObject> _hitTransform;
    Ref<SceneObject> _group;
    bool _isSyncWithShooting = false; ///< It lives while the weapon fires,
    float _resetTimer = 0.5F;         ///< and these seconds longer,
    bool _isInstantRemoveFx = false;  ///< or not at all.

    Ref<ClientEntity> _laser;
    Ref<ClientEntity> _weapon;
    Maybe<Vector3> _obstacle;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
