/*
 * Turns the state of the battle into key presses and mouse motion for the local player's robot,
 * one frame at a time. Steer finds the robot, picks the nearest beacon that its team does not own
 * or else the nearest enemy, and passes the resulting directions to Walk and Look. PollEventsTo
 * covers the time without a robot by asking for one from the drop team. The path's corners and the
 * time of the next spawn request are kept between calls. Robots are located in the client's
 * context, beacons and drop slots in the server's.
 */
#include "autopilot.h"

#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/game_mode.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/input/input_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/targeting/sight.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo {
namespace {

using namespace Shared;

constexpr float FightingDistance = 55; // metres
constexpr float CirclingDistance = 26;
constexpr float CloseEnough = 3;
/// It fires in bursts, so that it is worth about as much to its team as a bot.
constexpr float BurstSeconds = 2.5F;
constexpr float BurstPeriod = 5;
/// Seconds: how often a robot with an aiming guide uses its ability, and how long the button is held.
constexpr float GuidedAbilityPeriod = 6;
constexpr float GuidedAbilityHold = 0.6F;
/// Degrees from the enemy to the way of a robot that circles it and backs away.
constexpr float CirclingAngle = 115;
/// Degrees to either side of its way that a robot looks, where the tutorial asks it to look around.
constexpr float LookAroundDegrees = 40;

void KeepNearer(Maybe<Vector3>& nearest, Vector3 candidate, Vector3 from) {
    // The comparison is strict, so of two candidates at the same distance the first one met stays.
    if (!nearest || Distance(candidate, from) < Distance(*nearest, from)) {
        nearest = candidate;
    }
}

} // namespace

Autopilot::Autopilot(SceneWorld& world, Contexts& contexts, std::string robot)
    : _world(world), _input(world.Get<Input>()), _contexts(contexts), _robot(std::move(robot)) {}

void Autopilot::Steer() {
    const ClientEntity* robot = Robot();
    if (robot == nullptr || !robot->hasPosition()) {
        // Lets go of whatever the last frame pressed, or the keys would stay down while there is
        // no robot to steer.
        _input.ReleaseAll();
        return;
    }
    const Vector3 here = robot->position().value;
    const float viewYaw = SightComponentHelper::GetViewAngle(*robot);
    const Maybe<Vector3> enemy = NearestEnemy(here);
    const bool isFighting = enemy && Distance(*enemy, here) < FightingDistance;
    // A beacon to take wins even over a nearer enemy, who then changes only the walk at close
    // range, the view and the ability. With neither, the goal is the world's origin.
    const Vector3 way = WayTo(NearestBeaconToTake(here).GetOrElse(enemy.GetOrElse(Vector3::Zero)), here);

    const bool isTooClose = enemy && Distance(*enemy, here) < CirclingDistance;
    // 115 degrees is past a right angle, so the robot gains distance while it goes round: about
    // 0.42 of each metre leads away from the enemy and 0.91 sideways.
    Walk(isTooClose ? Quaternion::Euler(0, CirclingAngle, 0) * (*enemy - here).WithY(0) : way, viewYaw);
    Look(isFighting ? *enemy - here : LookingAround(way, viewYaw), viewYaw);
    // Fires in the first half of each period: at 12 s the remainder is 2 and the button is down,
    // at 13 s it is 3 and the button is up.
    _input.FeedButton(MouseButton::Left,
                      robot->hasAimTarget() && std::fmod(_world.Time().now, BurstPeriod) < BurstSeconds);
    _input.FeedKey(KeyCode::Space, isFighting && IsAbilityHeld(*robot));
}

Vector3 Autopilot::LookingAround(Vector3 way, float viewYaw) const {
    // The tutorial asks a new player to look around before anything else, and waits until they have.
    if (!_contexts.client().hasGame() || _contexts.client().game().gameMode != Model::GameMode::Tutorial.Code()) {
        return way;
    }
    // A full sweep to both sides takes 2π, about 6.3 seconds. Without a way to go, it is added to
    // the present view instead.
    const float sweep = LookAroundDegrees * std::sin(_world.Time().now);
    return Quaternion::Euler(0, (way != Vector3::Zero ? YawOf(way) : viewYaw) + sweep, 0) * Vector3::Forward;
}

bool Autopilot::IsAbilityHeld(const ClientEntity& robot) const {
    if (!robot.hasAbilityGuideline()) {
        return IsTimeFor(4);
    }
    // A robot that aims its ability holds the button while its guide looks for a place, and lets go.
    return std::fmod(_world.Time().now, GuidedAbilityPeriod) < GuidedAbilityHold;
}

void Autopilot::PollEventsTo(InputContext& input) {
    if (Actor() == nullptr || Actor()->hasSpawnedCharacter() || !GameUtils::IsBattleState(_contexts) ||
        _world.Time().now < _nextSpawnRequest) {
        return;
    }
    const auto& slots = _contexts.server().GetGroup(ServerMatcher::DropTeamSlot);
    const auto isWanted = [this](const ServerEntity& slot) {
        return !slot.isDropTeamSlotBlocked() && slot.hasDropTeamMember() &&
               Text::EqualsIgnoreCase(slot.dropTeamMember().character.id.ToString(), _robot);
    };
    // The first pass only learns whether the wanted robot is in an unblocked slot. If it is not,
    // the second pass takes the first unblocked slot, so a blocked or misspelt choice does not
    // keep the player out.
    bool hasWanted = false;
    for (const ServerEntity& slot : slots) {
        hasWanted = hasWanted || (!_robot.empty() && isWanted(slot));
    }
    for (const ServerEntity& slot : slots) {
        if (!slot.isDropTeamSlotBlocked() && (!hasWanted || isWanted(slot))) {
            // The character appears some time after the request, so without this pause each poll
            // until then would add another event.
            _nextSpawnRequest = _world.Time().now + 1;
            input.CreateEntity().AddSpawnCharacterFromDropTeamSlotEvent(
                {.slotNumber = static_cast<int>(slot.dropTeamSlot().value)});
            return;
        }
    }
}

const ServerEntity* Autopilot::Actor() const {
    return _contexts.client().hasLocalPlayer() ? _contexts.server().FindActor(_contexts.client().localPlayer().Id)
                                               : nullptr;
}

const ClientEntity* Autopilot::Robot() const {
    const ServerEntity* actor = Actor();
    return actor != nullptr && actor->hasSpawnedCharacter()
               ? _contexts.client().FindEntity(actor->spawnedCharacter().CharacterId)
               : nullptr;
}

Maybe<Vector3> Autopilot::NearestEnemy(Vector3 from) const {
    Maybe<Vector3> nearest;
    for (const ClientEntity& robot : _contexts.client().GetGroup(
             ClientMatcher::AllOf(ClientMatcher::Character, ClientMatcher::Position).NoneOf(ClientMatcher::Dead))) {
        if (!EcsTeamExtensions::IsUnionToLocalPlayer(robot, _contexts)) {
            KeepNearer(nearest, robot.position().value, from);
        }
    }
    return nearest;
}

Maybe<Vector3> Autopilot::NearestBeaconToTake(Vector3 from) const {
    Maybe<Vector3> nearest;
    for (const ServerEntity& beacon :
         _contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BeaconState, ServerMatcher::Position))) {
        // Actor() must not be null here. Steer sees to that by calling this only after Robot() has
        // found a robot through the actor.
        if (beacon.beaconState().owner != Actor()->team().value) {
            KeepNearer(nearest, beacon.position().value, from);
        }
    }
    return nearest;
}

Vector3 Autopilot::WayTo(Vector3 goal, Vector3 from) {
    // The path is searched anew about twice a second and its corners serve the frames between, so
    // after a change of goal the robot may follow the old path for up to half a second.
    if (IsTimeFor(0.5F)) {
        _corners = _world.Get<Navigation>().FindPath(from, goal).corners;
    }
    // Heights are levelled first, so that a corner on a slope counts as reached. This also drops a
    // corner at the robot's own place.
    while (!_corners.empty() && Distance(_corners.front().WithY(from.y), from) < CloseEnough) {
        _corners.erase(_corners.begin());
    }
    const Vector3 way = ((_corners.empty() ? goal : _corners.front()) - from).WithY(0);
    // Corners this close are gone already, so zero comes only from a goal within 3 m, ignoring
    // height.
    return Length(way) < CloseEnough ? Vector3::Zero : way;
}

void Autopilot::Walk(Vector3 way, float viewYaw) {
    // The sine of half the angle between two of the keys' eight directions.
    constexpr float Threshold = 0.38F;
    // Turns the way from the world's axes into the view's, where z is ahead and x to the right, as
    // the keys move the robot.
    const Vector3 stick = Quaternion::Euler(0, -viewYaw, 0) * Normalized(way);
    // A way 30 degrees to the right gives x 0.5 and z 0.87, so W and D are pressed together; at 20
    // degrees x is 0.34 and W is pressed alone.
    _input.FeedKey(KeyCode::W, stick.z > Threshold);
    _input.FeedKey(KeyCode::S, stick.z < -Threshold);
    _input.FeedKey(KeyCode::D, stick.x > Threshold);
    _input.FeedKey(KeyCode::A, stick.x < -Threshold);
}

void Autopilot::Look(Vector3 direction, float viewYaw) {
    constexpr float PixelsPerDegreeOff = 0.6F;
    constexpr float MaxPixels = 10;
    if (direction != Vector3::Zero) {
        // The view turns in proportion to what is left, so it settles without swinging past: 10
        // degrees off feeds 6 pixels, and from about 17 degrees on the limit of 10 holds.
        _input.FeedMouseMotion(
            {Clamp(DeltaAngle(viewYaw, YawOf(direction)) * PixelsPerDegreeOff, -MaxPixels, MaxPixels), 0});
    }
}

bool Autopilot::IsTimeFor(float period) const {
    // The window is two frames wide, so that uneven frames do not step over it. Callers must
    // therefore bear a true answer in two frames running.
    return std::fmod(_world.Time().now, period) < 2 * _world.Time().delta;
}

} // namespace Qel::Lumo
