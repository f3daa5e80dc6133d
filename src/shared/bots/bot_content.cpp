/*
 * Registers the bot controllers, the tasks of their trees and the scenario types with one
 * ContentTypes, under the names given here or in the helpers.
 */
#include "shared/bots/bot_content.h"

#include "shared/bots/ai_boss_controller.h"
#include "shared/bots/ai_bot_controller.h"
#include "shared/bots/ai_default_controller.h"
#include "shared/bots/ai_network_sync.h"
#include "shared/bots/ai_task.h"
#include "shared/bots/scenario_processes.h"

namespace Qel::Lumo::Shared {

void AddBotContent(ContentTypes& types) {
    types.Add<AiDefaultController>("AiDefaultController");
    types.Add<AiBotController>("AiBotController");
    types.Add<BigTurretBossAiController>("BigTurretBossAiController");
    types.Add<AiNetworkSyncTest>("AiNetworkSyncTest");
    // Each helper registers its own group, so a new group needs its call here too.
    AddValueTasks(types);
    AddTargetTasks(types);
    AddAimTasks(types);
    AddBeaconTasks(types);
    AddMovementTasks(types);
    AddEquipmentTasks(types);
    AddScriptTasks(types);
    AddScenarioContent(types);
}

} // namespace Qel::Lumo::Shared
