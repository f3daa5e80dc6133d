/*
 * Rewrites the sync records of the bots to name another client as their last controller, then
 * restarts the boss's tree.
 */
#include "shared/bots/ai_network_sync.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"

namespace Qel::Lumo::Shared {

void AiNetworkSyncTest::ResetAi() {
    if (_contexts == nullptr) {
        return;
    }
    // Has to come before the restart, since the tree's sync nodes compare the recorded agent with
    // this client. The node id is kept because it marks the stage to resume at.
    for (ClientEntity& entity : _contexts->client().GetGroup(ClientMatcher::AiNetworkSync)) {
        entity.ReplaceAiNetworkSync({entity.aiNetworkSync().lastSyncNodeId, OtherAgent});
    }
    for (BehaviourTree* tree : World().FindAll<BehaviourTree>(Inactive::Include)) {
        if (tree->Object().Name() == BossTreeObjectName) {
            tree->Restart();
            return;
        }
    }
}

} // namespace Qel::Lumo::Shared
