#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "client/battle/combat_views/effects/vfx_view_controller.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {
class IViewService;
}

namespace Qel::Lumo::Client {

/// Shows the effects that were requested in the last frame: those in view, near enough and not too many of their kind.
class VfxClientSystem final : public IExecuteSystem {
public:
    VfxClientSystem(Contexts& contexts, IViewService& viewService);
    void Execute() override;

private:
    /// What a probe of an effect's template has shown.
    struct Kind {
        std::string name;
        VfxLimits limits;
        std::vector<Ref<IVirtualSubView>> virtualViews;
        int activeCount = 0;
    };

    struct Placement {
        Vector3 position;
        Vector3 direction;
    };

    struct DeferredEffect {
        /// By the owner as it stands now or, without one, as it was requested.
        Placement Place() const;

        Kind* kind;
        Placement requested;
        Ref<SceneObject> owner;
        Placement onOwner;
    };

    void CreateDeferred();
    void CreateReal(const DeferredEffect& effect);
    void CreateVirtual(const DeferredEffect& effect);
    void Schedule();
    Kind& KindOf(const std::string& effectName);

    Contexts& _contexts;
    IViewService& _viewService;
    Group<ClientEntity>& _requests;
    Group<ClientEntity>& _active;
    std::unordered_map<std::string, Kind> _kinds;
    std::vector<DeferredEffect> _deferred;
    std::vector<Kind*> _due; ///< The kinds of `_deferred`.
};

} // namespace Qel::Lumo::Client
