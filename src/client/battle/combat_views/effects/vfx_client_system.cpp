/*
 * Turns requests for one-off effects into views, one run later and within the limits of each kind.
 * `Schedule` consumes the request entities, finds or probes the kind of each and queues it;
 * `CreateDeferred` works off the queue that the run before has left. A queued effect is shown,
 * handed to its kind's virtual views or dropped, depending on the camera and on how many are
 * alive. Kinds are cached by effect name, and the queue points into that cache. Without a camera
 * neither step runs, so queue and requests wait.
 */
#include "client/battle/combat_views/effects/vfx_client_system.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.VisualEffects.VfxClientSystem");

/// For a template whose view is not an effect's.
constexpr VfxLimits DefaultVfxSettings{};

} // namespace

VfxClientSystem::VfxClientSystem(Contexts& contexts, IViewService& viewService)
    : _contexts(contexts), _viewService(viewService), _requests(contexts.client().GetGroup(ClientMatcher::VfxRequest)),
      _active(contexts.client().GetGroup(ClientMatcher::Vfx)) {}

// `CreateDeferred` must come first: it empties the whole queue, so in the other order a request
// would be shown in the very run that took it in.
void VfxClientSystem::Execute() {
    if (_contexts.client().hasCamera()) {
        CreateDeferred();
        Schedule();
    }
}

void VfxClientSystem::CreateDeferred() {
    if (_deferred.empty()) {
        return;
    }
    // Emptied only on the way out, since the loops below read the queue, and also when a creation
    // throws, so that no effect is tried again.
    const ScopeExit forget([this] { _deferred.clear(); });
    // Only the kinds asked for now are counted, each of the effects shown being of a known kind.
    _due.clear();
    for (const DeferredEffect& effect : _deferred) {
        if (std::ranges::find(_due, effect.kind) == _due.end()) {
            // The count of an earlier run is stale, as effects may have ended since. It starts
            // over once per kind, however many requests share that kind.
            effect.kind->activeCount = 0;
            _due.push_back(effect.kind);
        }
    }
    for (const ClientEntity& effect : _active) {
        const std::string& asset = effect.vfx().asset;
        if (const auto kind = std::ranges::find(_due, asset, &Kind::name); kind != _due.end()) {
            ++(*kind)->activeCount;
        }
    }

    const Viewpoint view = _contexts.client().camera().Camera->Camera().View();
    const Frustum sides = view.Sides();
    for (const DeferredEffect& effect : _deferred) {
        const VfxLimits& limits = effect.kind->limits;
        // A full kind drops the effect altogether, without its virtual views. With a limit of 200
        // and 199 alive, the first of two visible effects raises the count to 200 and the second
        // is skipped.
        if (effect.kind->activeCount >= limits.maxEffectsCount) {
            continue;
        }
        const Vector3 center = effect.requested.position;
        if (sides.Touches({center, Vector3::One * limits.checkRadius}) &&
            Distance(view.position, center) < limits.checkDistance) {
            CreateReal(effect);
        } else {
            CreateVirtual(effect);
        }
    }
}

// Takes the pose kept in the owner's space back to the world. If an unrotated, unscaled owner at z
// = 5 had the effect at z = 6 and now stands at z = 7, the effect is placed at z = 8.
VfxClientSystem::Placement VfxClientSystem::DeferredEffect::Place() const {
    const Placement placed =
        owner ? Placement{owner->TransformPoint(onOwner.position), owner->TransformDirection(onOwner.direction)}
              : requested;
    return {placed.position, kind->limits.isResetDirection ? Vector3::Zero : placed.direction};
}

void VfxClientSystem::CreateReal(const DeferredEffect& effect) {
    const auto [position, direction] = effect.Place();
    ClientEntity& entity = _contexts.client().CreateEntity();
    DestroyCompanion::DestroyAfter(entity, effect.kind->limits.timer);
    entity.ReplaceView(
        {_viewService.CreateVfx(_contexts, entity, effect.kind->name, position, direction, effect.owner.Get())});
    // Brings the entity into `_active` under the name that `CreateDeferred` compares with
    // `Kind::name`. Later runs count it by this; the increment below counts it for the rest of
    // this queue.
    entity.AddVfx({effect.kind->name});
    ++effect.kind->activeCount;
}

void VfxClientSystem::CreateVirtual(const DeferredEffect& effect) {
    if (effect.kind->virtualViews.empty()) {
        return;
    }
    ClientEntity& entity = _contexts.client().CreateEntity();
    entity.AddPosition({effect.Place().position});
    bool isNeeded = false;
    for (const Ref<IVirtualSubView>& view : effect.kind->virtualViews) {
        // `|=` does not stop at the first true, so each view that is still there gets its call.
        isNeeded |= view && view->InitVirtual(_contexts, entity);
    }
    DestroyCompanion::DestroyAfter(entity, isNeeded ? effect.kind->limits.timer : 0);
}

void VfxClientSystem::Schedule() {
    for (ClientEntity& entity : _requests) {
        // Taken out before the entity is destroyed, because the component goes with it.
        const VfxRequest request = std::move(entity.vfxRequest());
        entity.Destroy();
        const Ref<SceneObject>& owner = request.sceneObject;
        const Placement onOwner = owner ? Placement{owner->InverseTransformPoint(request.position),
                                                    owner->InverseTransformDirection(request.normal)}
                                        : Placement{};
        _deferred.push_back({&KindOf(request.effectName), {request.position, request.normal}, owner, onOwner});
    }
}

// Probes an unknown effect once, by creating its view at the origin, reading its limits and
// destroying it. The reference outlives later insertions, since an unordered_map does not move its
// elements; erasing a kind would leave `_deferred` and `_due` dangling.
VfxClientSystem::Kind& VfxClientSystem::KindOf(const std::string& effectName) {
    if (const auto known = _kinds.find(effectName); known != _kinds.end()) {
        return known->second;
    }
    ClientEntity& entity = _contexts.client().CreateEntity();
    // Runs at the return, after `DestroyView` has used the entity, and also if the probe throws.
    const ScopeExit destroy([&] { entity.Destroy(); });
    IViewController& probe =
        _viewService.CreateVfx(_contexts, entity, effectName, Vector3::Zero, Vector3::Zero, nullptr);

    Kind kind{.name = effectName};
    if (const auto* view = dynamic_cast<const VfxViewController*>(&probe)) {
        const auto virtualViews = probe.Transform().FindAll<IVirtualSubView>();
        kind.limits = view->Limits();
        kind.virtualViews.assign(virtualViews.begin(), virtualViews.end());
    } else {
        Log.Warn("Created visual effect is not a IVfxView (vfx_name={0})", effectName);
        // These defaults are cached like probed limits, so the warning comes once per name.
        kind.limits = DefaultVfxSettings;
    }
    _viewService.DestroyView(entity, probe);
    return _kinds[effectName] = std::move(kind);
}

} // namespace Qel::Lumo::Client
