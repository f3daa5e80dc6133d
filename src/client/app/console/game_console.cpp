/*
 * Gives the developer commands that act on a running battle, and a switch that cuts its
 * connection. The initializer builds the context and hands it to the console manager, which
 * activates it; the handlers then work through the services stored in the context. Kills, health
 * loss and the end of a match or round are scheduled as RPC messages, while bots, explosions and
 * the time scale are handled through local services. Delayed commands run on the main scope's
 * scheduler and check that the context still lives before they touch it.
 */
#include "client/app/console/game_console.h"

#include "client/battle/camera_render/scene_benchmark.h"
#include "client/battle/game/engine_templates_database.h"
#include "client/core/routines/routine_manager.h"
#include "client/scene/camera_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/renderable.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_network_sync.h"
#include "shared/bots/bot_manager.h"
#include "shared/camera/camera.h"
#include "shared/combat/area_damage.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/motion/character_utils.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/netcode/system_events.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_member.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/services/sound_service.h"
#include "shared/simulation/game_loop.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/projectiles/hit_resolvers.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float CameraRayLength = 500;
constexpr float AheadOfRobot = 20;
constexpr float DropHeight = 50;
constexpr std::uint32_t ExplosionDamage = 1500;
constexpr float ExplosionRadius = 20;

/// The local player as the room's mirror on this client knows it; null before the join.
const ServerEntity* LocalActor(const Contexts& contexts) {
    if (!contexts.client().hasLocalPlayer()) {
        return nullptr;
    }
    return contexts.server().FindActor(contexts.client().localPlayer().Id);
}

// For commands that make no sense without a joined player: it throws where LocalActor answers
// null, so callers can use the reference without a check.
const ServerEntity& RequireLocalActor(const Contexts& contexts) {
    const ServerEntity* actor = LocalActor(contexts);
    if (actor == nullptr) {
        throw InvalidOperationException("The local player has not joined the battle");
    }
    return *actor;
}

Team TeamOf(const ServerEntity& actor) {
    return actor.hasTeam() ? actor.team().value : Team::None;
}

/// How tall the robot stands, so that a bot is dropped with its feet on the place.
float HeightOf(const SceneObject& character) {
    // Both ends start at 0, so the origin always counts. Pieces from -0.1 to 3 give 3.1, but
    // pieces from 1 to 4 give 4, not 3. The measure is in world coordinates, so it fits an object
    // that stands at height 0, and without renderers it is 0.
    float bottom = 0;
    float top = 0;
    for (const Renderable* renderer : character.FindAllInChildren<Renderable>(Inactive::Include)) {
        const Bounds bounds = renderer->WorldBounds();
        bottom = std::min(bottom, bounds.center.y - bounds.extents.y);
        top = std::max(top, bounds.center.y + bounds.extents.y);
    }
    return top - bottom;
}

/// "Neutral", "Union" or "Enemy".
Union ParseUnion(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, Union>, 3> Names{
        {{"Neutral", Union::Neutral}, {"Union", Union::Union}, {"Enemy", Union::Enemy}}};
    // The match is exact, including upper and lower case: "enemy" is refused.
    const auto* found = std::ranges::find(Names, text, &std::pair<std::string_view, Union>::first);
    if (found == Names.end()) {
        throw ArgumentException(Format("'{0}' is none of Neutral, Union and Enemy", text));
    }
    return found->second;
}

} // namespace

void GameDeveloperConnection::EstablishConnection() {
    if (!_blockNetworkActivity) {
        _connection.EstablishConnection();
    }
}

void GameDeveloperConnection::SendReliable(const MessagePtr& message) {
    if (!_blockNetworkActivity) {
        _connection.SendReliable(message);
    }
}

void GameDeveloperConnection::SendUnreliable(const MessagePtr& message) {
    if (!_blockNetworkActivity) {
        _connection.SendUnreliable(message);
    }
}

std::vector<MessagePtr> GameDeveloperConnection::Service() {
    // The wrapped connection isn't serviced at all while blocked, rather than serviced with its
    // messages thrown away.
    if (_blockNetworkActivity) {
        return {};
    }
    return _connection.Service();
}

void GameDeveloperConnection::BlockNetworkActivity() {
    if (_blockNetworkActivity) {
        return;
    }
    // These two calls go to the wrapped connection directly, so the block doesn't stop them. It is
    // serviced once more after the disconnect, because from then on this class's own Service no
    // longer reaches it. Messages from that last call are dropped.
    _connection.Disconnect("GameDeveloperConsoleRequest");
    _connection.Service();
    _blockNetworkActivity = true;
}

void EndGameCommand::ExecuteCommand(Contexts& contexts, MatchResult result) {
    const ServerEntity* game = contexts.server().gameEntity();
    // Checked before the local player is looked up, so outside the battle state the command
    // quietly does nothing instead of throwing.
    if (game == nullptr || !game->hasGameState() || game->gameState().state != GameStates::Battle) {
        return;
    }
    // Needed for a win and a defeat, but it runs for a draw too, so each of the three results
    // throws if the local player hasn't joined.
    const Team own = TeamOf(RequireLocalActor(contexts));
    Team winner;
    switch (result) {
    case MatchResult::Win:
        winner = own;
        break;
    case MatchResult::Draw:
        // A draw is sent as a victory of Team::None.
        winner = Team::None;
        break;
    case MatchResult::Defeat:
        winner = TeamUtils::GetEnemyTeam(own);
        break;
    default:
        throw ArgumentOutOfRangeException("result");
    }
    Rpc::ScheduleRpcCall(contexts, CheatEndGame{winner.Id()});
}

void GameDeveloperConsoleCommand::RegisterIn(GameDeveloperConsoleContext& console) {
    // The command "Kill.Self" becomes "Game.Kill.Self" here and "Game.Later.Kill.Self" below. Both
    // handlers keep a pointer to this command and a reference to the context, so neither may be
    // called once these are gone.
    console.Register(std::string(Prefix) + _command, _description,
                     [this, &console] { Execute(console.BattleContexts()); });
    console.Register(std::string(PrefixLater) + _command, _description, [this, &console](float time) {
        // The routine belongs to the scheduler, not to the console, so unregistering the command
        // doesn't stop one that is already waiting. It gets the context's lifetime to check when
        // it wakes.
        console.RoutineManager().StartRoutine(LateExecuteProcess(time, console.BattleContexts(), console.Lifetime()));
    });
}

Routine GameDeveloperConsoleCommand::LateExecuteProcess(float time, Contexts& contexts,
                                                        std::weak_ptr<const int> console) {
    // The coroutine holds its own copy of the weak pointer. After the wait it can therefore test
    // it without touching the command or the contexts, which may both be gone by then.
    co_yield RoutineSystemWaitForSeconds(time);
    // The command and the battle's contexts die with the context.
    if (!console.expired()) {
        Execute(contexts);
    }
}

void KillSelfCommand::Execute(Contexts& contexts) {
    Rpc::ScheduleRpcCall(contexts, CheatKillSelf{});
}

void DestroyAllBotsCommand::Execute(Contexts& contexts) {
    Rpc::ScheduleRpcCall(contexts, DestroyAllBots{});
}

void ReduceHealthCommand::Execute(Contexts& contexts, int reduceAmount) {
    const ServerEntity* actor = LocalActor(contexts);
    // Without a robot there is no character id to send, so the command ends without an error.
    if (actor == nullptr || !actor->hasSpawnedCharacter()) {
        return;
    }
    Rpc::ScheduleRpcCall(
        contexts,
        CheatReduceHealth{static_cast<std::int32_t>(actor->spawnedCharacter().CharacterId.Value()), reduceAmount});
}

// The other side of team A or B is the enemy; of a free-for-all, where every player is a team of its own, the next.
Team BotTeamFor(Team own, Union side) {
    // Only Enemy leads to another team: Neutral gives the player's own team, just as Union does.
    if (side != Union::Enemy) {
        return own;
    }
    if (own == Team::A || own == Team::B) {
        return TeamUtils::GetEnemyTeam(own);
    }
    // An own team with id 7, being neither A nor B, gets a bot of team 8.
    return Team(own.Id() + 1);
}

// `_services` must stay declared before `_disconnect` and `_connect`, whose initializers take the
// connection from it.
GameDeveloperConsoleContext::GameDeveloperConsoleContext(Services services)
    : DeveloperConsoleContextBase(services.world), _services(services) {}

void GameDeveloperConsoleContext::Dispose() {
    Deactivate();
}

// Everything is registered through RegistryCommand, directly or by way of Register, so the base
// class knows all the names and can withdraw them together. The handlers capture the context
// itself and must not be called after it dies.
void GameDeveloperConsoleContext::Activate() {
    RegistryCommand("Game.Exception", "Throw test exception",
                    [](const std::string& message) { throw Exception(message); });
    RegistryCommand("Game.ToMainMenu", "Load main menu scene", [this] { _services.finishGameService.Exit(); });
    RegistryCommand(
        "Game.Bot.Create", "Create simple bot at position",
        [this](const std::string& presetId, int team, Vector3 position) { CreateBot(presetId, Team(team), position); });
    RegistryCommand(
        "Game.Bot.CreateNear", "Create simple bot near player",
        [this](const std::string& presetId, const std::string& side) { CreateBotNear(presetId, ParseUnion(side)); });
    RegistryCommand("Game.Fps", "Show FPS, Memory, etc", [this](bool state) {
        if (state) {
            SceneBenchmark::Instance(World()).Init();
        } else {
            SceneBenchmark::Deinit(World());
        }
    });
    RegistryCommand("Game.TimeScale", "Sets time scale", [](float scale) { TimeScale::Value = scale; });
    RegistryCommand("Game.MakeExplosion", "Make explosion near local player", [this] { MakeExplosion(); });
    RegistryCommand("Game.DisableBattleMusic", "Disable Battle Music",
                    [this] { _services.soundService.StopMusic(UIMusicTypes::Battle); });
    // From here on the command objects register themselves. Those without an argument also add a
    // "Game.Later." form; those with one have only the immediate form.
    _killSelf.RegisterIn(*this);
    _destroyAllBots.RegisterIn(*this);
    _reduceHealth.RegisterIn(*this);
    _endGame.RegisterIn(*this);
    _disconnect.RegisterIn(*this);
    _connect.RegisterIn(*this);
    RegistryCommand("Game.ZOCRoundEnd", "end current contest zone round, true - win, false - lose",
                    [this](bool isPlayerWin) { EndZocRound(isPlayerWin); });
    RegistryCommand("Game.Ai.Reset", "Restart the boss's AI here as if it came from another client", [this] {
        // Inactive objects are searched too, so an AI that is switched off at the moment is also
        // reset.
        const std::vector<AiNetworkSyncTest*> resets = World().FindAll<AiNetworkSyncTest>(Inactive::Include);
        if (resets.empty()) {
            throw InvalidOperationException("This map has no AI to reset");
        }
        for (AiNetworkSyncTest* reset : resets) {
            reset->ResetAi();
        }
    });
    RegisterModeCommands();
}

void GameDeveloperConsoleContext::RegisterModeCommands() {
    // The mode is read once, at activation, so the room's info must be in the world by then. In
    // the tutorial "win" means the same as "Tutor.Finish", and "lose" and "draw" don't exist.
    if (World().Get<GameRoomInfo>().GameMode == Model::GameMode::Tutorial) {
        const auto finish = [this] { _services.contexts.input().isTutorialFinishRequest(true); };
        RegistryCommand("Tutor.Finish", "Complete tutorial now", finish);
        RegistryCommand("win", "Win match instantly", finish);
        return;
    }
    for (const auto& [name, help, result] : {std::tuple{"win", "Win match instantly", MatchResult::Win},
                                             std::tuple{"lose", "Lose match instantly", MatchResult::Defeat},
                                             std::tuple{"draw", "Draw match instantly", MatchResult::Draw}}) {
        // The result is captured by value, since the loop variable is gone when the command runs.
        RegistryCommand(name, help, [this, result] { EndGameCommand::ExecuteCommand(_services.contexts, result); });
    }
}

// Reads the team member from the preset, then loads that member's robot only to measure its
// height. Both resources are held until the bot has been requested and are released afterwards.
void GameDeveloperConsoleContext::CreateBot(const std::string& presetId, Team team, Vector3 position) {
    IResourceContextManager& resources = _services.resourceContextManager;
    const std::string context(ResourcesContextName);
    const auto preset = resources.GetAsset<SceneObject>("BotPresets/Bot" + presetId, context);
    const DropTeamMemberData member = preset.Value().Get<DropTeamMember>().GetData();
    ResourceHolder character;
    // The holder is filled along with the description and is what ReleaseResource takes later, so
    // the robot must be measured before that release.
    const ICharacterDescription& robot = _services.database.GetCharacterDescription(member.CharacterId, character);
    // The interface doesn't give access to the scene object, so the cast goes to the component
    // behind it. A description that is no scene component makes it throw std::bad_cast.
    const float height = HeightOf(dynamic_cast<const SceneComponent&>(robot).Object());
    // The place is raised by the robot's full height: (10, 2, 5) with a height of 4 becomes (10,
    // 6, 5).
    _services.botManager.RequestNewBot(member, team, position + Vector3(0, height, 0), {});
    _services.database.ReleaseResource(character);
    resources.ReleaseAssetHolder(preset);
}

void GameDeveloperConsoleContext::CreateBotNear(const std::string& presetId, Union side) {
    const ServerEntity* actor = _services.contexts.server().FindActor(_services.playerActorReceiver.ActorId());
    // Without a robot there is nothing to be near to, so no bot is made and no error is raised.
    if (actor == nullptr || !actor->hasSpawnedCharacter()) {
        return;
    }
    const Team team = BotTeamFor(TeamOf(*actor), side);
    auto& physics = World().Get<PhysicsWorld>();
    const SceneObject& eye = _services.camera.Camera().Camera().Object();
    Vector3 place;
    // The first choice is the point the camera looks at, up to 500 units away. Only if that line
    // hits nothing is a place ahead of the robot tried, which needs the robot's view.
    if (const auto hit = physics.Linecast(eye.Position(), eye.Position() + eye.Forward() * CameraRayLength)) {
        place = hit->point;
    } else if (const ClientEntity* robot =
                   _services.contexts.client().FindEntity(actor->spawnedCharacter().CharacterId);
               robot != nullptr && robot->hasView()) {
        const SceneObject& view = robot->view().Controller->Transform();
        // Starts 50 above the robot's height and 20 ahead, then looks 100 down. With the robot at
        // height 3 the line runs from 53 to -47, so ground is found both uphill and downhill.
        const Vector3 above = view.Position() + view.Forward() * AheadOfRobot + Vector3(0, DropHeight, 0);
        if (const auto ground = physics.Linecast(above, above + Vector3(0, -2 * DropHeight, 0))) {
            place = ground->point;
        }
    }
    CreateBot(presetId, team, place);
}

void GameDeveloperConsoleContext::MakeExplosion() {
    Contexts& contexts = _services.contexts;
    const ClientEntity* robot = CharacterUtils::GetLocalPlayerClientEntity(contexts);
    // The hit service comes from the battle's container and may not be there. That is reported
    // with the same error as a missing robot.
    auto* hitScans = _services.container.TryResolve<HitScansService>();
    if (robot == nullptr || hitScans == nullptr) {
        throw InvalidOperationException("The local player has no robot on the field");
    }
    const ClientEntity* source = nullptr;
    for (ClientEntity& entity :
         contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::EntityIdentity, ClientMatcher::OwnerId))) {
        // The explosion needs a source other than the player's own robot. The first other entity
        // that has both an identity and an owner is taken, whichever that is.
        if (entity.entityIdentity().value != robot->entityIdentity().value) {
            source = &entity;
            break;
        }
    }
    if (source == nullptr) {
        throw InvalidOperationException("Nothing else on the field can be the explosion's source");
    }
    // The centre is 5 units along the world's z axis, whichever way the robot faces, and 0.1 up. A
    // robot at (10, 0, 10) gives (10, 0.1, 15), so the robot lies well within the radius of 20.
    const AoeDamageInfo explosion{.SourceId = source->entityIdentity().value,
                                  .Center = robot->position().value + Vector3(0, 0, 5) + Vector3(0, 0.1F, 0),
                                  .HitNormal = Vector3(0, 1, 0),
                                  .ShootFrame = 0,
                                  .Damage = ExplosionDamage,
                                  .Radius = ExplosionRadius};
    ScheduleAoeHitResolver::ResolveHits(contexts, *hitScans, nullptr, explosion, false);
}

void GameDeveloperConsoleContext::EndZocRound(bool isPlayerWin) {
    const Team own = TeamOf(RequireLocalActor(_services.contexts));
    // The winner is worked out from the player's side: false names the enemy team, it doesn't
    // leave the round without a winner.
    const Team winner = isPlayerWin ? own : TeamUtils::GetEnemyTeam(own);
    Rpc::ScheduleRpcCall(_services.contexts, CheatEndZocRound{winner.Id()});
}

GameDevelopersContextInitializer::GameDevelopersContextInitializer(IManagerDevelopersConsole& developersConsole,
                                                                   GameDeveloperConsoleContext::Services services)
    : _developersConsole(developersConsole), _devContext(std::make_unique<GameDeveloperConsoleContext>(services)) {
    // The manager keeps only a pointer to the context, so the context has to be deactivated before
    // the unique pointer frees it. The commands are available as soon as this constructor returns.
    _developersConsole.ActivateContext(*_devContext);
}

// May run twice, once from the owner and once from the destructor. The second time the manager no
// longer lists the context and its set of names is empty, so nothing happens.
void GameDevelopersContextInitializer::Dispose() {
    if (_devContext) {
        // The context is withdrawn but not freed here. It lives as long as this initializer, so a
        // delayed command that comes due in between still executes.
        _developersConsole.DeactivateContext(*_devContext);
        _devContext->Dispose();
    }
}

} // namespace Qel::Lumo::Client
