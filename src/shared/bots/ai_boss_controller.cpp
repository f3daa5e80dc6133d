/*
 * Runs the boss's tree while copying the server entity's active flag into a tree variable before
 * each update. InitializeAi must come first, since UpdateAi writes through the pointer fetched
 * there.
 */
#include "shared/bots/ai_boss_controller.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/behaviour/behaviour_tree.h"
#include "shared/damage/boss_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/lifecycle_components.h"

namespace Qel::Lumo::Shared {

void BigTurretBossAiController::InitializeAi(AiSetup setup) {
    AiDefaultController::InitializeAi(std::move(setup));
    _bossState = &Tree().Variables().Get<bool>(std::string(BossStateVar));
    const ClientEntity& boss = *Setup().Entity;
    if (boss.hasEntityIdentity()) {
        if (ServerEntity* twin = Setup().Contexts->server().FindEntity(boss.entityIdentity().value)) {
            _serverEntity = *twin;
        }
    }
}

void BigTurretBossAiController::UpdateAi(float time) {
    // Checked before the tree runs, so a dead boss takes no further step. Without a server entity
    // the tree still runs, with the variable false.
    if (_serverEntity && _serverEntity->hasDead()) {
        DisableAi();
        return;
    }
    *_bossState = _serverEntity && _serverEntity->isBossActive();
    AiDefaultController::UpdateAi(time);
}

} // namespace Qel::Lumo::Shared
