#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/scene/ref.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class IVisibilityMarkerUI;
}

namespace Qel::Lumo::Client {

class EngineBattleHudService;

/// Rings on the screen round the robots that the player's team sees, in the colour of their side, kept in their
/// `VisibilityViewMarker`. A robot that is no longer seen, dies or goes loses its ring. Only a drawn battle needs it.
class VisibilityViewMarkerSystem final : public IExecuteSystem, public ITearDownSystem {
public:
    VisibilityViewMarkerSystem(Contexts& contexts, RukActorId playerId, const EngineBattleHudService& hud);
    void Execute() override;
    void TearDown() override;

private:
    struct Shown {
        Ref<ClientEntity> entity;
        AnyRef<IVisibilityMarkerUI> marker;
    };

    bool IsMarked(const ClientEntity& entity, const ClientEntity* ownRobot) const;
    void Mark(ClientEntity& entity);
    void Unmark(Shown& shown);

    Contexts& _contexts;
    RukActorId _playerId;
    const EngineBattleHudService& _hud;
    Group<ClientEntity>& _seen;
    std::vector<Shown> _shown;
};

} // namespace Qel::Lumo::Client
