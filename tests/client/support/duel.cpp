/*
 * Turns a bot battle into a controlled duel: it rewrites the drop team tables, enters the match,
 * clears the field and places robots at offsets from Stand. Drop has to come first, because the
 * other helpers need its room and robot. Positions and input are set on the client's entities,
 * while perks and health belong to the room, so the helpers run frames after placing a robot.
 */
#include "client/support/duel.h"

#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "platform/audio/sound_engine.h"
#include "platform/physics/colliders.h"
#include "shared/combat/kill_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/effect_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {

void Duel::Place(ClientEntity& robot, Vector3 position) {
    // The entity's position and its view are separate; setting only one would leave them apart.
    robot.ReplacePosition({position});
    robot.view().Controller->Transform().SetPosition(position);
}

void Duel::Drop(const std::string& character, const std::string& weapons, const Model::PerkLevels& perks) {
    // Tables are edited before Enter, which names this drop team. The old text is ignored and
    // replaced whole.
    Edit("Tables/DropTeams/duel.yaml", [&](auto) {
        return "{id: duel, tags: [bot, vezavid], rows: [{Slot: 1, Character: " + character + ", " + weapons + "}]}";
    });
    for (const std::string faction : {"vezavid", "hermit", "empyreal"}) {
        Edit("Tables/DropTeams/bots_" + faction + ".yaml", [&](auto) {
            return "{id: dummies_" + faction + ", tags: [bot, " + faction +
                   "], rows: [{MM: true, Slot: 1, Character: Leaper}, {Slot: 2, Character: Leaper}, {Slot: 3, "
                   "Character: Leaper}]}";
        });
    }
    Enter({.map = "VezavidTerminal_TDM", .mode = "tdm", .dropTeam = "duel"});
    StartBattle();
    RemoveBots();
    // The perks go onto the room's drop team member in slot 1 before Spawn, so that the robot is
    // made with them.
    SrvActor(*HostedRoom().World().server().FindActor(Actor()->actor().ActorId), HostedRoom().World())
        .GetDropTeamMember(1)
        ->dropTeamMember()
        .character.perksLevels = perks;
    // Listening starts before Spawn, so the sounds of the robot's arrival are counted too.
    _listening =
        World().Get<SoundEngine>().Posted.Subscribe([this](const std::string& event, SceneObject&) { ++heard[event]; });

    Place(Spawn(), Stand);
    RunFor(1);
}

ServerEntity& Duel::AddDummy(Vector3 offset, bool isAlly) {
    ServerContext& room = HostedRoom().World().server();
    auto& bots = room.GetGroup(ServerMatcher::BotCharacterSpawner);
    const auto idle = std::ranges::find_if(bots, [&](const ServerEntity& candidate) {
        // Takes a bot with no robot out whose team matches the request: with isAlly false, a bot
        // of another team gives false == false and is chosen. A bot whose dummy is standing is
        // passed over, so each further dummy needs another bot.
        return !candidate.hasSpawnedCharacter() && (candidate.team().value == Actor()->team().value) == isAlly;
    });
    if (idle == bots.end()) {
        throw InvalidOperationException("That team has no bot left");
    }

    ServerEntity& bot = *idle;
    // Spawning is allowed for this one bot just until its robot appears, and is barred again below
    // so that the bot does not send another by itself.
    bot.isAiPreventAutoSpawnOnServer(false);
    ClientEntity* robot = nullptr;
    if (!RunUntil([&] {
            robot = bot.hasSpawnedCharacter() ? Ecs().client().FindEntity(bot.spawnedCharacter().CharacterId) : nullptr;
            // Waits for the behaviour as well as the view: the behaviour must be there to be
            // removed, and Place needs the view.
            return robot != nullptr && robot->hasAiBehaviour() && robot->hasView();
        })) {
        throw TimeoutException("The bot has not spawned");
    }
    bot.isAiPreventAutoSpawnOnServer(true);
    robot->RemoveAiBehaviour();
    // Clears what the behaviour last put in, which would otherwise go on steering the robot.
    robot->ReplaceInput({});
    Place(*robot, Stand + offset);
    RunFor(1);
    // The robot placed above is the client's copy; callers get the room's entity with the same id.
    return *room.FindEntity(bot.spawnedCharacter().CharacterId);
}

SceneObject& Duel::AddWall(Vector3 offset, Vector3 size) {
    SceneObject& wall = World().Create("Wall");
    wall.SetPosition(Stand + offset);
    wall.Add<BoxCollider>().SetSize(size);
    return wall;
}

ClientEntity& Duel::FirstWeapon() {
    return *Robot()->weaponsCollection().weapons.at(0);
}

SceneObject* Duel::FindEffect(const std::string& name) {
    for (const ClientEntity& effect : Ecs().client().GetGroup(ClientMatcher::Vfx)) {
        // The name comes without its folder. With several live effects of one name, the first in
        // the group is returned.
        if (effect.vfx().asset == "Effects/Weapons/" + name) {
            return &effect.view().Controller->Transform();
        }
    }
    return nullptr;
}

std::uint32_t Duel::DamageOf(std::string_view weaponId) {
    return Qel::Testing::ShippedConfig()->Weapons.at(Engine::BlueprintId::ValueOf(weaponId))->Damage;
}

std::uint32_t Duel::Loss(const ServerEntity& robot) {
    // The result is unsigned, so health must not exceed the maximum. At 18000 of 20000 the loss is
    // 2000.
    return robot.maxHealth().value - robot.health().value;
}

} // namespace Qel::Lumo::Client
