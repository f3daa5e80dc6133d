/*
 * Turns wishes for bots into calls to the server in two stages. RequestNewBot packs a build into a
 * message and parks it on a new client entity; ClientSpawnBotSystem later schedules an RPC for
 * each such entity. The join handler feeds the same path with the bots placed in the scene.
 */
#include "client/battle/game/client_bots.h"

#include "client/battle/movement_views/character_view_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/players/drop_team_member.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {
namespace {
const Logger Log("Qel.Lumo.Client.CoreGameplay.ClientSpawnPredefinedBotsSystem");
}

void ManagerClientBots::RequestNewBot(const DropTeamMemberData& dropTeam, Team team, Vector3 position,
                                      const std::string& name) {
    CheatSpawnBotRequest request;
    request.Character = {dropTeam.CharacterId, dropTeam.CharacterLevel};
    request.CharacterPosition = position;
    request.Name = name;
    // The id travels as one byte, so it must lie between 0 and 255.
    request.BotTeam = static_cast<std::uint8_t>(team.Id());
    for (std::uint32_t i = 0; i < dropTeam.WeaponsId.size(); ++i) {
        if (!dropTeam.WeaponsId[i].empty()) {
            // Slots count from 1, and an empty entry still uses up its number: "a", "", "b" become
            // slots 1 and 3.
            request.CharacterWeapon.push_back({.Slot = i + 1, .Id = dropTeam.WeaponsId[i], .Level = 1});
        }
    }
    _context.CreateEntity().AddSpawnBotRequest({MakeMessage(std::move(request))});
}

void ClientSpawnPredefinedBotsSystem::Handle(const JoinResponse&) {
    for (const auto* place : _world.FindAll<PredefinedBotViewController>()) {
        const auto* member = place->Object().Find<DropTeamMember>();
        // An object without the component is passed over silently, while one with an empty
        // character id is logged.
        if (member == nullptr) {
            continue;
        }
        if (const DropTeamMemberData build = member->GetData(); build.CharacterId.empty()) {
            Log.Error("Predefined bot without character was found: {0}", place->Object().Name());
        } else {
            _botManager.RequestNewBot(build, Team(place->team), place->Object().Position(), {});
        }
    }
}

ClientSpawnBotSystem::ClientSpawnBotSystem(Contexts& contexts)
    : _contexts(contexts), _requests(contexts.client().GetGroup(ClientMatcher::SpawnBotRequest)) {}

void ClientSpawnBotSystem::Execute() {
    for (ClientEntity& request : _requests) {
        Rpc::ScheduleRpcCall(_contexts, request.spawnBotRequest().spawnRequest);
        // Without this the entity would stay in the group and be sent again at the next Execute.
        request.Destroy();
    }
}

} // namespace Qel::Lumo::Client
