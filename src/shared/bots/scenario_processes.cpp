/*
 * Carries out the single steps of a staged battle for one actor, such as turning, walking,
 * spawning, firing and waiting. Init prepares a step's state and must run before Execute, which
 * does one frame's work and answers Finished or Continue. Steps that steer or watch the robot look
 * it up again on every call, so they keep no entity pointer between frames. Their results leave as
 * AI input and aim data on the client entity, or as scheduled RPC calls. The spawn step records
 * the new robot's id in the scenario, and a look-at step that targets that scenario finds the
 * robot through this id.
 */
#include "shared/bots/scenario_processes.h"

#include <cmath>

#include "base/fields.h"
#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/assets/content_types.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/target_resolvers.h"
#include "shared/camera/camera.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/input/input_utils.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/rpc.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Only ScenarioWriteLogProcess writes through this logger.
const Logger Log("ScenarioWriteLogProcess");

// Vectors no longer than this count as having no direction. It is compared with the plain length,
// not the squared one.
constexpr float DirectionTolerance = 0.00001F;
// How far along the sight LookInDirection puts the aim point; ScenarioLookAtProcess uses its own
// viewDistance instead.
constexpr float AimPointDistance = 100;

/// The actor's robot as the client shows it; null before it has one.
ClientEntity* FindCharacter(Contexts& contexts, RukActorId actorId) {
    // The server entity knows which character the actor has, but the steps act on the client's
    // entity, so both contexts are asked. The client lookup can still give null when the server
    // already has an id, and callers must handle that.
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    return actor != nullptr && actor->hasSpawnedCharacter()
               ? contexts.client().FindEntity(actor->spawnedCharacter().CharacterId)
               : nullptr;
}

// Dividing by a length near zero would give huge or undefined components, so such a vector becomes
// zero. For example, (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
Vector3 NormalizedOrZero(Vector3 v) {
    return Length(v) > DirectionTolerance ? v / Length(v) : Vector3{};
}

// The same rule for two components, used for the movement input: no direction means no movement.
Vector2 NormalizedOrZero(Vector2 v) {
    return Length(v) > DirectionTolerance ? v / Length(v) : Vector2{};
}

/// The angle between two rotations, with nearly equal ones counted as equal.
float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negation stand for the same rotation, so the sign of the dot product is
    // dropped; otherwise equal rotations could measure as 360 degrees apart.
    const float dot = std::abs(Dot(a, b));
    // The result is in degrees: a dot of about 0.7071 gives an arc cosine of 45 and so an angle of
    // 90. The cut-off at 0.999999 turns angles below about 0.16 degrees into exactly 0, which
    // callers rely on when they test for 0 before dividing.
    return dot > 0.999999F ? 0 : 2 * std::acos(std::min(dot, 1.0F)) * DegreesPerRadian;
}

// A null robot marks a fixed place, which can be aimed at but never taken as an aim target.
struct LookTarget {
    Vector3 position;
    ClientEntity* robot = nullptr;
};

/// What `target` stands for: another scenario's robot, or a place.
Maybe<LookTarget> ResolveLookTarget(const ScenarioLookAtProcess& process, Contexts& contexts) {
    // Without a target the process looks at the place of its own scene object.
    if (!process.target) {
        return LookTarget{process.Object().Position()};
    }
    if (const auto* other = process.target->Find<Scenario>()) {
        ClientEntity* robot =
            other->spawnedCharacterId ? contexts.client().FindEntity(*other->spawnedCharacterId) : nullptr;
        // An empty result means that the other scenario has no robot on the client yet or any
        // more. The caller then waits, which differs from looking at a fixed place.
        if (robot == nullptr) {
            return {};
        }
        const Vector3 position = robot->hasAimPointProvider() ? MainAimPoint(*robot) : robot->position().value;
        return LookTarget{position, robot};
    }
    return LookTarget{process.target->Position()};
}

/// Takes the enemy robot as the aim target when the character sees it; clears the target when it does not.
bool AimAtEnemy(const ScenarioLookAtProcess& process, Contexts& contexts, ClientEntity& character,
                const ClientEntity& target) {
    const ServerEntity* ours = contexts.server().FindEntity(character.entityIdentity().value);
    const ServerEntity* theirs = contexts.server().FindEntity(target.entityIdentity().value);
    // Returning false tells the caller to set a plain aim point itself. Here an existing aim
    // target stays untouched, unlike in the case below where the enemy is out of sight.
    if (ours == nullptr || theirs == nullptr || !TeamUtils::IsEnemy(*ours, *theirs)) {
        return false;
    }
    const auto pivot = AiCheckLineOfSightUtils::CheckVisibility(character, *character.sight().transform, target,
                                                                process.viewDistance, process.fov);
    // The old target has to go before the caller falls back to a plain aim point, or the robot
    // would keep a target that it no longer sees.
    if (!pivot) {
        AimUtils::ClearAimTarget(character, contexts.client());
        return false;
    }
    // Index and position come from the same pivot that passed the visibility check, so the aim
    // goes to a part of the enemy that is in view rather than to its main aim point.
    AimUtils::SetAimTargetAndPoint(character, contexts.client(), target.entityIdentity().value, pivot->Index,
                                   pivot->Pivot.pivot->Position(), AimZoneKind::Predictive);
    return true;
}

} // namespace

namespace ScenarioSight {

// Keeps one sight object per scenario, moves it to the eye on every call, and turns it around the
// vertical axis by at most turnSpeed * deltaTime degrees. Neither turnSpeed nor deltaTime may be
// negative alone: std::clamp needs its lower bound not to exceed its upper one.
SceneObject& LookInDirection(Scenario& scenario, Contexts& contexts, ClientEntity& character,
                             const SceneObject& characterTransform, Vector3 lookDirection, float turnSpeed,
                             float deltaTime, float& deltaAngle) {
    // Only the main player's scenario looks from the camera. Others, and a main player without a
    // camera, use a point at a fixed height above the robot.
    const Camera* camera = scenario.mainPlayer ? CameraComponentHelper::GetCamera(contexts.client()) : nullptr;
    const Vector3 eye = camera != nullptr ? camera->Object().Position()
                                          : characterTransform.Position() + Vector3::Up * GenericPivotHeight;
    // The first call creates the sight already facing the wanted direction, flattened to the
    // horizontal, so there is no turn to make at the start. Later calls reuse it.
    if (!scenario.sight) {
        SceneObject& sight = characterTransform.World().Create(
            Format("Sight (scenario={0},character={1})", scenario.playerName, character.entityIdentity().value));
        sight.SetPosition(eye);
        sight.LookAt(eye + Vector3{lookDirection.x, 0, lookDirection.z} * 2);
        scenario.sight = sight;
    }
    SceneObject& sight = *scenario.sight;
    // Checked apart from the creation above, because a robot that replaced an earlier one has no
    // sight of its own while the scenario's sight already exists.
    if (!character.hasSight()) {
        character.AddSight({sight, true, false});
    }
    sight.SetPosition(eye);
    const float from = YawOf(sight.Forward());
    const float to = YawOf(lookDirection);
    // The caller gets this raw difference, taken before the turn below; only the local copy is
    // wrapped.
    deltaAngle = to - from;
    // Brings the difference into the range from -180 to 180, so that the sight turns the short
    // way. From yaw 350 to 10 the difference is -340, fmod keeps the sign, and adding 360 gives
    // 20. From 10 to 350 it is 340, which becomes -20.
    float wrapped = std::fmod(deltaAngle, 360.0F);
    wrapped = wrapped < 0 ? wrapped + 360 : wrapped;
    wrapped = wrapped > 180 ? wrapped - 360 : wrapped;
    const float budget = turnSpeed * deltaTime;
    // At 180 degrees per second and 0.1 seconds the budget is 18, so a wrapped difference of 20
    // turns by 18 now and leaves 2 for the next call.
    sight.RotateAround(sight.Position(), Vector3::Up, std::clamp(wrapped, -budget, budget));
    AimUtils::SetAimPoint(character, contexts.client(), sight.Position() + sight.Forward() * AimPointDistance);
    return sight;
}

SceneObject& LookInDirection(Scenario& scenario, Contexts& contexts, ClientEntity& character,
                             const SceneObject& characterTransform, Vector3 lookDirection, float turnSpeed,
                             float deltaTime) {
    float deltaAngle = 0;
    return LookInDirection(scenario, contexts, character, characterTransform, lookDirection, turnSpeed, deltaTime,
                           deltaAngle);
}

} // namespace ScenarioSight

// The strings name the fields to whoever walks them; they are separate from the member names, so
// renaming a member does not rename its field.
void ScenarioLookAtProcess::Describe(Fields& fields) {
    fields("target", target);
    fields("turnSpeed", turnSpeed);
    fields("kind", kind);
    fields("stopKindTolerance", stopKindTolerance);
    fields("viewDistance", viewDistance);
    fields("fov", fov);
}

// Works out where the sight should point after this frame and sets the aim accordingly; it does
// not rotate the sight itself. The target is resolved on each call, so a moving one is followed.
ScenarioProcessResolution ScenarioLookAtProcess::Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                                         float deltaTime) {
    ClientEntity* character = FindCharacter(contexts, actorId);
    if (character == nullptr) {
        return ScenarioProcessResolution::Finished;
    }
    const Maybe<LookTarget> look = ResolveLookTarget(*this, contexts);
    // A missing target robot only pauses the step, while a missing robot of the actor's own ends
    // it.
    if (!look) {
        return ScenarioProcessResolution::Continue;
    }
    const SceneObject& sight = *character->sight().transform;
    const Quaternion current = sight.Rotation();
    const Vector3 toTarget = look->position - sight.Position();
    const Vector3 direction = Length(toTarget) > DirectionTolerance ? Normalized(toTarget) : Vector3{};
    const Quaternion desired = Quaternion::LookRotation(direction);
    const float angle = AngleBetween(current, desired);
    // The fraction is this frame's share of the remaining angle: at 180 degrees per second and 0.1
    // seconds, 18 of 90 degrees gives 0.2. With 10 degrees left it would be 1.8, and the cap at 1
    // stops the unclamped slerp from overshooting. The test for 0 avoids a division by zero.
    const Quaternion next =
        angle != 0 ? SlerpUnclamped(current, desired, std::min(1.0F, turnSpeed * deltaTime / angle)) : desired;

    const Vector3 aimPoint = sight.Position() + next * Vector3::Forward * viewDistance;
    // The order matters, because AimAtEnemy changes the aim target and must run only for another
    // robot and outside the main player's scenario. When it succeeds, it has already set the aim
    // point, and the plain one must not overwrite it.
    if (look->robot == nullptr || scenario.mainPlayer || !AimAtEnemy(*this, contexts, *character, *look->robot)) {
        AimUtils::SetAimPoint(*character, contexts.client(), aimPoint);
        character->isSightAttachedToAimPoint(true);
    }
    if (kind == Kind::Infinity) {
        return ScenarioProcessResolution::Continue;
    }
    // The angle compared is this frame's step, not the whole way to the target. As AngleBetween
    // gives 0 below about 0.16 degrees, a smaller tolerance such as the default 0.1 is met only by
    // a step that counts as 0.
    return AngleBetween(current, next) <= stopKindTolerance ? ScenarioProcessResolution::Finished
                                                            : ScenarioProcessResolution::Continue;
}

void ScenarioMoveToPointProcess::Describe(Fields& fields) {
    fields("destination", destination);
    fields("tolerance", tolerance);
    fields("turnSpeed", turnSpeed);
}

// Forgets the direction of an earlier run, so that the next Execute takes a new one from where the
// robot then stands. Without a destination the process's own object becomes the goal, which lets
// Execute dereference it unchecked.
void ScenarioMoveToPointProcess::Init(Scenario& /*scenario*/, Contexts& /*contexts*/,
                                      const Model::LumoGameConfig& /*gameConfig*/, RukActorId /*actorId*/) {
    _moveDirection = {};
    _toleranceSqr = tolerance * tolerance;
    if (!destination) {
        destination = Object();
    }
}

// Fixes the direction on the first call that finds a robot with a view, then walks along it until
// the goal lies behind.
ScenarioProcessResolution ScenarioMoveToPointProcess::Execute(Scenario& /*scenario*/, Contexts& contexts,
                                                              RukActorId actorId, float /*deltaTime*/) {
    ClientEntity* character = FindCharacter(contexts, actorId);
    if (character == nullptr || !character->hasView() || !character->view().Controller) {
        return ScenarioProcessResolution::Finished;
    }
    const Vector3 robot = character->view().Controller->Transform().Position();
    const Vector3 goal = destination->Position();
    if (!_moveDirection) {
        const Vector3 way = goal - robot;
        // The tolerance settles only the case of a robot that starts close enough to the goal.
        // Once a direction is fixed, the dot product below decides the end.
        if (LengthSquared(way) <= _toleranceSqr) {
            return ScenarioProcessResolution::Finished;
        }
        _moveDirection = NormalizedOrZero(way);
    }
    const Vector3 current = NormalizedOrZero(goal - robot);
    // The input is relative to the sight, so without one no movement is set and the step waits.
    if (!character->hasSight() || !character->sight().transform) {
        return ScenarioProcessResolution::Continue;
    }
    const Vector3 local = character->sight().transform->InverseTransformDirection(*_moveDirection);
    InputUtils::SetInputAi(*character);
    // Local x is sideways and z is forward. Dropping y can shorten the vector, so it is normalized
    // again to keep full input.
    InputUtils::SetInputMoveDirection(*character, NormalizedOrZero(Vector2{local.x, local.z}));
    // A negative dot product means the goal is now behind the robot. Walking from x = 0 to a goal
    // at x = 10, the product is 1 on the way and -1 at x = 10.2. A robot that drifts sideways
    // still finishes when it passes level with the goal.
    return Dot(current, *_moveDirection) < 0 ? ScenarioProcessResolution::Finished
                                             : ScenarioProcessResolution::Continue;
}

void ScenarioSpawnCharacterProcess::Describe(Fields& fields) {
    fields("dropTeamSlotNumber", dropTeamSlotNumber);
    fields("spawnPoint", spawnPoint);
}

// Notes the current robot before asking for a new one, because Execute tells the two apart by id.
// The configuration is kept by pointer and has to outlive the step.
void ScenarioSpawnCharacterProcess::Init(Scenario& /*scenario*/, Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig, RukActorId actorId) {
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    _characterBeforeSpawn = actor != nullptr && actor->hasSpawnedCharacter()
                                ? Maybe<RukEntityId>(actor->spawnedCharacter().CharacterId)
                                : Maybe<RukEntityId>();
    _gameConfig = &gameConfig;
    const SceneObject& place = Destination();
    Rpc::ScheduleRpcCall(contexts, SpawnRequest{.SlotNumber = dropTeamSlotNumber,
                                                .BotExtension = BotSpawnExtension{
                                                    .ActorId = static_cast<std::uint32_t>(actorId.Value()),
                                                    .SpawnPosition = place.Position(),
                                                    .SpawnDirection = place.Forward(),
                                                }});
}

// Waits until the server names the spawned character and the client shows it with a view, since
// the request sent by Init takes effect later.
ScenarioProcessResolution ScenarioSpawnCharacterProcess::Execute(Scenario& scenario, Contexts& contexts,
                                                                 RukActorId actorId, float /*deltaTime*/) {
    const ServerEntity* actor = contexts.server().FindActor(actorId);
    if (actor == nullptr || !actor->hasSpawnedCharacter()) {
        return ScenarioProcessResolution::Continue;
    }
    const RukEntityId spawned = actor->spawnedCharacter().CharacterId;
    ClientEntity* robot = contexts.client().FindEntity(spawned);
    if (robot == nullptr || !robot->hasView()) {
        return ScenarioProcessResolution::Continue;
    }
    if (_characterBeforeSpawn) {
        // The same id as before means that the old robot is still the current one. If it was 7,
        // the step waits until the id is something else.
        if (*_characterBeforeSpawn == spawned) {
            return ScenarioProcessResolution::Continue;
        }
        scenario.spawnedCharacterId = spawned;
        return ScenarioProcessResolution::Finished;
    }
    // Reached only when the actor had no robot at Init. This first robot gets a new AI controller,
    // whereas the branch above only records the new id.
    scenario.spawnedCharacterId = spawned;
    auto controller = std::make_shared<ScenarioAiController>(scenario);
    controller->InitializeAi({.Contexts = &contexts, .Entity = *robot, .GameConfig = _gameConfig, .CustomData = {}});
    robot->ReplaceAiBehaviour({controller});
    return ScenarioProcessResolution::Finished;
}

// Sets the trigger again on each call. A missing robot skips the frame but does not end the step.
ScenarioProcessResolution ScenarioFireProcess::Execute(Scenario& /*scenario*/, Contexts& contexts, RukActorId actorId,
                                                       float /*deltaTime*/) {
    if (ClientEntity* character = FindCharacter(contexts, actorId)) {
        InputUtils::SetInputAi(*character);
        InputUtils::SetInputFire(*character, true);
    }
    return ScenarioProcessResolution::Continue;
}

void ScenarioPressAbilityProcess::Describe(Fields& fields) {
    fields("target", target);
}

ScenarioProcessResolution ScenarioPressAbilityProcess::Execute(Scenario& /*scenario*/, Contexts& contexts,
                                                               RukActorId actorId, float /*deltaTime*/) {
    // Execute may be called again after it has finished; the flag keeps that from pressing a
    // second time until Init clears it.
    if (_pressed) {
        return ScenarioProcessResolution::Finished;
    }
    ClientEntity* character = FindCharacter(contexts, actorId);
    // Waiting here keeps the press from being lost when the robot is not there yet.
    if (character == nullptr) {
        return ScenarioProcessResolution::Continue;
    }
    InputUtils::SetInputAi(*character);
    InputUtils::SetInputAbility(*character, true);
    // Without a target, one left by an earlier step stays in place.
    if (target) {
        character->ReplaceAiAbilityTarget({target});
    }
    _pressed = true;
    return ScenarioProcessResolution::Finished;
}

void ScenarioWaitDistanceProcess::Describe(Fields& fields) {
    fields("distance", distance);
}

// Without a robot at this moment the start position stays empty, and Execute then finishes at
// once, even if a robot has appeared since.
void ScenarioWaitDistanceProcess::Init(Scenario& /*scenario*/, Contexts& contexts,
                                       const Model::LumoGameConfig& /*gameConfig*/, RukActorId actorId) {
    const ClientEntity* character = FindCharacter(contexts, actorId);
    _lastPosition = character != nullptr ? Maybe<Vector3>(character->position().value) : Maybe<Vector3>();
    _sqrDistance = 0;
    _sqrTargetDistance = distance * distance;
}

ScenarioProcessResolution ScenarioWaitDistanceProcess::Execute(Scenario& /*scenario*/, Contexts& contexts,
                                                               RukActorId actorId, float /*deltaTime*/) {
    const ClientEntity* character = FindCharacter(contexts, actorId);
    if (!_lastPosition || character == nullptr) {
        return ScenarioProcessResolution::Finished;
    }
    const Vector3 position = character->position().value;
    // With a distance of 10 the sum has to reach 100, and a frame that moves the robot by 2 adds
    // 4.
    _sqrDistance += LengthSquared(position - *_lastPosition);
    _lastPosition = position;
    return _sqrDistance >= _sqrTargetDistance ? ScenarioProcessResolution::Finished
                                              : ScenarioProcessResolution::Continue;
}

void ScenarioWaitTimeProcess::Describe(Fields& fields) {
    fields("waitSeconds", waitSeconds);
}

// The first call already counts its own frame: waiting 1 second with frames of 0.25 finishes on
// the fourth call. A wait of 0 finishes on the first.
ScenarioProcessResolution ScenarioWaitTimeProcess::Execute(Scenario& /*scenario*/, Contexts& /*contexts*/,
                                                           RukActorId /*actorId*/, float deltaTime) {
    _timeTillEnd -= deltaTime;
    return _timeTillEnd <= 0 ? ScenarioProcessResolution::Finished : ScenarioProcessResolution::Continue;
}

ScenarioProcessResolution ScenarioWaitStartGame::Execute(Scenario& /*scenario*/, Contexts& contexts,
                                                         RukActorId /*actorId*/, float /*deltaTime*/) {
    return GameUtils::IsBattleState(contexts) ? ScenarioProcessResolution::Finished
                                              : ScenarioProcessResolution::Continue;
}

// Finishes as soon as the request is scheduled, without knowing whether the battle has begun;
// ScenarioWaitStartGame is the step that waits for that.
ScenarioProcessResolution ScenarioStartGame::Execute(Scenario& /*scenario*/, Contexts& contexts, RukActorId /*actorId*/,
                                                     float /*deltaTime*/) {
    Rpc::ScheduleRpcCall(contexts, CheatStartGameRequest{});
    return ScenarioProcessResolution::Finished;
}

ScenarioProcessResolution ScenarioWhileHasAimTargetProcess::Execute(Scenario& /*scenario*/, Contexts& contexts,
                                                                    RukActorId actorId, float /*deltaTime*/) {
    const ClientEntity* character = FindCharacter(contexts, actorId);
    if (character == nullptr || !character->hasAimTarget()) {
        return ScenarioProcessResolution::Finished;
    }
    const RukEntityId target = character->aimTarget().id;
    // Death is read from the server's entity, and a target that the server no longer has counts as
    // gone.
    const ServerEntity* twin = contexts.server().FindEntity(target);
    if (twin == nullptr || twin->hasDead()) {
        return ScenarioProcessResolution::Finished;
    }
    // Without a tracker, visibility cannot be judged, so the target counts as seen and only its
    // death or loss ends the step.
    if (!character->hasVisibilityTracker()) {
        return ScenarioProcessResolution::Continue;
    }
    return Sees(*character, target) ? ScenarioProcessResolution::Continue : ScenarioProcessResolution::Finished;
}

void ScenarioWriteLogProcess::Describe(Fields& fields) {
    fields("message", message);
}

// Writes once per Init, as Execute does nothing but finish. The message is passed as an argument,
// so its text is not used as the format string.
void ScenarioWriteLogProcess::Init(Scenario& /*scenario*/, Contexts& /*contexts*/,
                                   const Model::LumoGameConfig& /*gameConfig*/, RukActorId /*actorId*/) {
    Log.Info("{0}", message);
}

// A new process type needs a line here too. The names are plain strings, so renaming a class
// leaves its registered name as it was.
void AddScenarioContent(ContentTypes& types) {
    types.Add<Scenario>("Scenario");
    types.Add<ScenarioExecutionOrder>("ScenarioExecutionOrder");
    types.Add<ScenarioSubProcess>("ScenarioSubProcess");
    types.Add<ScenarioRestartSubProcess>("ScenarioRestartSubProcess");
    types.Add<ScenarioLookAtProcess>("ScenarioLookAtProcess");
    types.Add<ScenarioMoveToPointProcess>("ScenarioMoveToPointProcess");
    types.Add<ScenarioSpawnCharacterProcess>("ScenarioSpawnCharacterProcess");
    types.Add<ScenarioFireProcess>("ScenarioFireProcess");
    types.Add<ScenarioPressAbilityProcess>("ScenarioPressAbilityProcess");
    types.Add<ScenarioWaitDistanceProcess>("ScenarioWaitDistanceProcess");
    types.Add<ScenarioWaitTimeProcess>("ScenarioWaitTimeProcess");
    types.Add<ScenarioWaitStartGame>("ScenarioWaitStartGame");
    types.Add<ScenarioStartGame>("ScenarioStartGame");
    types.Add<ScenarioWhileHasAimTargetProcess>("ScenarioWhileHasAimTargetProcess");
    types.Add<ScenarioWriteLogProcess>("ScenarioWriteLogProcess");
}

} // namespace Qel::Lumo::Shared
