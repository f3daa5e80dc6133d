/*
 * Turns the state of one battle into analytics events about the local player: the start, the
 * robots used, regular progress, leaving and the finish. `ReportBattleStart` has to succeed first,
 * because it stores the remaining time, the bot count and the team in the shared room object,
 * where later reports read them. Progress and leave reports take the player's counts from the
 * server context at that moment, while the finish report takes them from the battle's result.
 * `ClientPlayTimeAnalyticsSystem` counts the use of the controls between progress reports and
 * hands the counts over with each one.
 */
#include "client/analytics/battle_analytics.h"

#include "base/document.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/math_utils.h"
#include "shared/input/input_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_results.h"
#include "shared/rules/statistic_components.h"
#include "shared/services/time_components.h"
#include "shared/teams/team_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

// Rounds to the nearest ten, not down: 47 becomes 4.7, then 5, then 50, while 44 becomes 40.
int ToTens(float value) {
    return RoundToInt(value / 10) * 10;
}

struct PlayerCounts {
    // A missing actor and a missing component both count as zero, so callers can pass the result
    // of a failed lookup.
    explicit PlayerCounts(const ServerEntity* actor)
        : kills(actor && actor->hasKills() ? actor->kills().total : 0),
          deaths(actor && actor->hasDeaths() ? actor->deaths().total : 0),
          assists(actor && actor->hasAssistsStatistic() ? actor->assistsStatistic().total : 0),
          objectives(actor && actor->hasBeaconCapturedStatistic() ? actor->beaconCapturedStatistic().total : 0) {}

    std::uint32_t kills, deaths, assists, objectives;
};

/// Null for no actor, and for one without a robot on the field.
const ServerEntity* RobotOf(const ServerEntity* actor, const ServerContext& server) {
    return actor && actor->hasSpawnedCharacter() ? server.FindEntity(actor->spawnedCharacter().CharacterId) : nullptr;
}

void AddPlayerStatistics(Analytics::Client::IAnalyticsEventBuilder& event, const ServerEntity* actor) {
    const PlayerCounts counts(actor);
    event.Set("kills", static_cast<int>(counts.kills))
        .Set("deaths", static_cast<int>(counts.deaths))
        .Set("assists", static_cast<int>(counts.assists))
        .Set("objectives", static_cast<int>(counts.objectives));
}

/// The robot's weapons and their levels, as JSON.
std::string EquipOf(const ServerEntity& robot, const ServerContext& server) {
    // A multimap sorts the weapons by name and keeps duplicates, so a robot that carries the same
    // weapon twice lists it twice, each with its own level.
    std::multimap<std::string, int> weapons;
    for (const ServerEntity& part : server.GetEntitiesWithParent(robot.entityIdentity().value)) {
        if (part.hasWeapon()) {
            weapons.emplace(part.weapon().id.ToString(), part.weapon().level);
        }
    }
    Document::List equip;
    for (const auto& [name, level] : weapons) {
        equip.emplace_back(Document::Map{{"Name", name}, {"Level", level}});
    }
    return Json::Write(equip);
}

} // namespace

void AnalyticsHelper::InputFrames::Count(const InputComponent& input) {
    // Directions this close to zero count as no movement, so slight noise in the input does not
    // add frames.
    constexpr float AtRest = 0.001F;
    move += Vector3Utils::IsAlmostZero(input.MoveDirection, AtRest) ? 0 : 1;
    look += Vector3Utils::IsAlmostZero(input.ViewDirection, AtRest) ? 0 : 1;
    fire += input.TriggerPressed ? 1 : 0;
    reload += input.ReloadPressed ? 1 : 0;
    ability += input.Ability1Pressed ? 1 : 0;
}

// Looked up anew on each call, since the actor may appear only after the battle has begun. Null
// until the client knows its local player and the server context has an actor for it.
const ServerEntity* AnalyticsHelper::LocalActor() const {
    ClientContext& client = _contexts.client();
    return client.hasLocalPlayer() ? _contexts.server().FindActor(client.localPlayer().Id) : nullptr;
}

Maybe<int> AnalyticsHelper::TimeToEnd() const {
    const ServerEntity* game = _contexts.server().gameEntity();
    if (!game || !game->hasGameTime()) {
        return {};
    }
    return RoundToInt(game->gameTime().gameDuration - game->gameTime().timeFromStart);
}

// Time since the player joined, not since the battle began, in tens: 290 left at joining and 163
// left now make 127, sent as 130. Without a running clock the fallback cancels out and gives 0.
int AnalyticsHelper::SecondsInBattle() const {
    return ToTens(static_cast<float>(_room.TimeToEndAfterJoin - TimeToEnd().GetOrElse(_room.TimeToEndAfterJoin)));
}

int AnalyticsHelper::CountBots() const {
    int count = 0;
    for (const ServerEntity& bot : _contexts.server().GetGroup(
             ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Bot, ServerMatcher::Team))) {
        // The group holds bots of any team, so those outside the player teams are left out here.
        count += TeamUtils::IsPlayerTeam(bot.team().value) ? 1 : 0;
    }
    return count;
}

void AnalyticsHelper::AddSquad(Analytics::Client::IAnalyticsEventBuilder& event) const {
    // Without a squad the fields are absent from the event, not sent as zero.
    if (const Maybe<SquadData>& squad = _room.SquadGoToBattleRequest) {
        event.Set("squad_id", squad->SquadId).Set("squad_size", squad->SquadMembersCount);
    }
}

void AnalyticsHelper::ReportBattleStart() {
    // Once the start is sent, the actor is not even looked up, which keeps the per-frame call from
    // `ClientStartGameAnalyticSystem` cheap. Until then each call tries again for an actor and a
    // clock.
    const ServerEntity* actor = _isStartSent ? nullptr : LocalActor();
    if (!actor || !TimeToEnd()) {
        return;
    }
    _isStartSent = true;
    // These three are stored before the event is built, which reads them back, and they stay in
    // the room for the later reports. `SecondsInBattle` measures from this time, and the finish
    // report ranks the player within this team.
    _room.TimeToEndAfterJoin = *TimeToEnd();
    _room.StartBotCount = CountBots();
    _room.Team = actor->hasTeam() ? actor->team().value : Team::None;

    const auto event = _client.CreateEvent("player_battle_start");
    event->Set("battle_id", _contexts.server().game().id.Value)
        .Set("time_to_end_after_join", _room.TimeToEndAfterJoin)
        .Set("faction", _room.DropTeam.Faction().Name())
        .Set("team", _room.Team.ToShortString())
        .Set("bot_amount", _room.StartBotCount)
        .Set("map", _room.SceneName);
    AddSquad(*event);
    event->Complete();
}

void AnalyticsHelper::ReportMechOnSpawn() {
    if (const ServerEntity* actor = LocalActor(); actor && actor->hasLastSpawnedCharacter()) {
        const auto& last = actor->lastSpawnedCharacter();
        // The robot's entity may be gone by now, so its id comes from the actor's own record and
        // the entity is passed as a pointer that may be null.
        ReportMech(*actor, last.characterMetaId, _contexts.server().FindEntity(last.characterEntityId));
    }
}

void AnalyticsHelper::ReportMechOnGameFinish() {
    const ServerEntity* actor = LocalActor();
    // A robot still on the field is reported directly; otherwise the last spawned one stands in. A
    // non-null robot implies a non-null actor, so the dereference below holds.
    if (const ServerEntity* robot = RobotOf(actor, _contexts.server())) {
        ReportMech(*actor, robot->character().id, robot);
    } else {
        ReportMechOnSpawn();
    }
}

void AnalyticsHelper::ReportMech(const ServerEntity& actor, const Engine::BlueprintId& mechId,
                                 const ServerEntity* robot) {
    const PlayerCounts counts(&actor);
    const auto event = _client.CreateEvent("mech_spawn_result");
    // The actor's totals span the whole battle, so the robot's share is the difference from the
    // previous report: 3 kills then and 5 now send 2, and 5 is stored for the next robot. The
    // subtraction is unsigned and relies on totals that do not fall.
    event->Set("battle_id", _contexts.server().game().id.Value)
        .Set("kills", static_cast<double>(counts.kills - std::exchange(_oldKills, counts.kills)))
        .Set("objectives", static_cast<double>(counts.objectives - std::exchange(_oldBeacons, counts.objectives)))
        .Set("mech_name", mechId.ToString());
    // Level and equipment can be read only from a live entity; without one the event goes out
    // without them.
    if (robot) {
        event->Set("mech_level", robot->character().level).Set("equip", EquipOf(*robot, _contexts.server()));
    }
    event->Complete();
}

void AnalyticsHelper::ReportPlayTime(int seconds, const InputFrames& input) {
    // The client context must have a game here; the play time system checks this before it calls.
    const std::string& battleId = _contexts.client().game().id.Value;
    const auto progress = _client.CreateEvent("player_in_battle");
    progress->Set("battle_id", battleId)
        .Set("time_in_battle_seconds", seconds)
        .Set("faction", _room.DropTeam.Faction().Name())
        .Set("team", _room.Team.ToShortString())
        .Set("bot_amount", _room.StartBotCount);
    AddPlayerStatistics(*progress, LocalActor());
    progress->Set("map", _room.SceneName);
    // Between two robots the event carries no "mech_name".
    if (const ServerEntity* robot = RobotOf(LocalActor(), _contexts.server())) {
        progress->Set("mech_name", robot->character().id.ToString());
    }
    progress->Complete();

    _client.CreateEvent("player_in_battle_input")
        ->Set("battle_id", battleId)
        .Set("time_in_battle_seconds", seconds)
        .Set("move", input.move)
        .Set("look", input.look)
        .Set("fire", input.fire)
        .Set("reload", input.reload)
        .Set("ability", input.ability)
        .Complete();
    _client.Flush();
}

// Unlike the progress and finish reports, this one does not flush; that is left to the caller,
// through `Flush`.
void AnalyticsHelper::ReportLeave(bool escape) {
    const auto event = _client.CreateEvent("player_leave_battle");
    event->Set("battle_id", _contexts.client().game().id.Value)
        .Set("time_in_battle_seconds", SecondsInBattle())
        .Set("map", _room.SceneName)
        .Set("bot_amount", _room.StartBotCount);
    AddPlayerStatistics(*event, LocalActor());
    event->Set("escape", escape).Complete();
}

void AnalyticsHelper::ReportGameFinish(const EndGameResult& result, int leaguesMarksDiff, int fpsLimit) {
    const ServerEntity* actor = LocalActor();
    const auto& players = result.PlayerStatistics;
    // Finds the player's own line in the result by actor id. No actor and no matching line both
    // end at `players.end()`, so one test covers them.
    const auto own =
        actor ? std::ranges::find(players, actor->actor().ActorId, &PlayerGameResults::ActorId) : players.end();
    if (own == players.end()) {
        return;
    }
    // Only team mates with strictly more kills rank above the player, so ties share a place: with
    // kills of 7, 5, 5 and 2, both fives are second and the two is fourth.
    const auto betterTeamMates = std::ranges::count_if(players, [&](const PlayerGameResults& player) {
        return player.Team == _room.Team && player.KillsCount() > own->KillsCount();
    });
    const std::string& battleId = _contexts.server().game().id.Value;
    const auto event = _client.CreateEvent("player_battle_finish");
    // The bots are counted afresh, while progress and leave reports repeat the number stored at
    // the start. "mech_spawns" is the number of non-zero entries in `Spawns`, not their sum: {2,
    // 0, 1} gives 2.
    event->Set("battle_id", battleId)
        .Set("faction", _room.DropTeam.Faction().Name())
        .Set("damage_done", ToTens(static_cast<float>(own->TotalDamage())))
        .Set("deaths", static_cast<double>(own->DeathsCount()))
        .Set("time_in_battle_seconds", SecondsInBattle())
        .Set("finish_reason", ToText(result.Reason))
        .Set("kills", static_cast<double>(own->KillsCount()))
        .Set("assists", static_cast<double>(own->AssistsCount()))
        .Set("objectives", static_cast<double>(own->Beacons()))
        .Set("map", _room.SceneName)
        .Set("player_result", ToText(result.GameResult))
        .Set("place_in_team", static_cast<int>(betterTeamMates) + 1)
        .Set("team", _room.Team.ToShortString())
        .Set("time_to_end_after_join", _room.TimeToEndAfterJoin)
        .Set("bot_amount", CountBots())
        .Set("damage_taken", ToTens(static_cast<float>(own->TotalTakenDamage)))
        .Set("damage_blocked", ToTens(static_cast<float>(own->TotalBlockedDamage)))
        .Set("poi", _room.Poi.ToShortString())
        .Set("league_rating_delta", leaguesMarksDiff)
        .Set("mech_spawns", static_cast<int>(std::ssize(_room.Spawns) - std::ranges::count(_room.Spawns, 0)));
    AddSquad(*event);
    event->Complete();

    _client.CreateEvent("battle_perfomance")
        ->Set("battle_id", battleId)
        .Set("finish_reason", ToText(result.Reason))
        .Set("map", _room.SceneName)
        .Set("fps_limit", fpsLimit)
        .Complete();
    _client.Flush();
}

ClientPlayTimeAnalyticsSystem::ClientPlayTimeAnalyticsSystem(Contexts& contexts, AnalyticsHelper& analytics)
    : _client(contexts.client()), _analytics(analytics),
      _steered(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::Input).NoneOf(ClientMatcher::Actor, ClientMatcher::Dead))) {}

void ClientPlayTimeAnalyticsSystem::Execute() {
    constexpr int ReportPeriod = 30;
    if (!_client.hasGame()) {
        return;
    }
    // Counted before the period is checked, so the frame that triggers a report belongs to it.
    for (const ClientEntity& entity : _steered) {
        _input.Count(entity.input());
    }
    // Integer division cuts to the start of the half minute: 47 seconds give 30, and 61 give 60.
    const int seconds = static_cast<int>(_time.Elapsed().TotalSeconds()) / ReportPeriod * ReportPeriod;
    // Reports when the half minute changes, and not during the first, since the stored value
    // starts at 0. A long stall that skips a step gives one report, not two. The second exchange
    // hands over the input counts and restarts them from zero.
    if (std::exchange(_reportedSeconds, seconds) != seconds) {
        _analytics.ReportPlayTime(seconds, std::exchange(_input, {}));
    }
}

} // namespace Qel::Lumo::Client
