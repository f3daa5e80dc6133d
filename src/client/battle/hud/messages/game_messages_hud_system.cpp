/*
 * Turns the state and events of a battle into messages for the player. GameMessagesHudSystem
 * builds a set of trackers, opens the messages screen once the game's data are there, and then
 * runs each tracker on every Update in the order of their creation. A tracker either walks a group
 * of event entities or compares the current state with what it remembers from earlier runs, and
 * passes the result to a channel of the screen. What must be said only once, or only on a change,
 * depends on that memory, so the trackers have to live as long as the system does.
 */
#include "client/battle/hud/messages/game_messages_hud_system.h"

#include "client/battle/hud/messages/game_messages_screen.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/bots/scenario_components.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/warning_zone.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/motion/character_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/rules/zone_components.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

namespace Views = GuiMap::GameMessages;
using MessagesScreen = GuiControllerGameMessagesScreen;
using ZoneState = ContestZoneStateComponent::ZoneState;

// The common base of the trackers. It holds the contexts and the localization by reference, so
// both must outlive it. Derived classes initialise their groups from _contexts, which works
// because a base is constructed before the members of a derived class.
class Tracker : public IGameMessageEventTracker {
public:
    Tracker(Contexts& contexts, const ILocalizationManager& localization)
        : _contexts(contexts), _localization(localization) {}

protected:
    void Announce(MessagesScreen& screen, std::string_view key, const char* view) const {
        // The channel shows text as it is given, so the key is translated here. The message then
        // waits its turn behind those already queued.
        screen.GameMessages().ImportantMessages.Add(_localization.GetTranslate(key), view);
    }

    /// Good news or bad, by whose deed it was. Nothing while the player has no team.
    void AnnounceDeed(MessagesScreen& screen, Team doer, std::string_view ownKey, std::string_view enemyKey) const {
        if (const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts)) {
            doer == *myTeam ? Announce(screen, ownKey, Views::UnionMessageType2)
                            : Announce(screen, enemyKey, Views::EnemyMessageType2);
        }
    }

    Contexts& _contexts;
    const ILocalizationManager& _localization;
};

/// The owner that a beacon has when it is first seen is no news.
class GameMessageBeaconCapturedEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        // Without a team an owner cannot be told as friend or enemy. Returning before the loop
        // also leaves the memory untouched, so the first owners are noted only once the team is
        // known.
        const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts);
        if (!myTeam) {
            return;
        }
        for (const ServerEntity& beacon : _beacons) {
            const Union owner = HudQueries::SideOf(beacon.beaconState().owner, *myTeam);
            // On first sight this stores the current owner and the comparison below finds no
            // change. Later the existing entry is returned as it was, with the earlier owner still
            // in it.
            Union& known = _beaconStates.try_emplace(beacon.beacon().id, owner).first->second;
            // The exchange comes first so that the memory is updated even when nothing is
            // announced. Enemy to neutral is silent but remembered, so neutral back to enemy is
            // announced again.
            if (std::exchange(known, owner) != owner && owner != Union::Neutral) {
                screen.GameMessages().NotImportantMessages.Add(
                    beacon.name().name, owner == Union::Union ? Views::UnionMessageType1 : Views::EnemyMessageType1);
            }
        }
    }

private:
    Group<ServerEntity>& _beacons = _contexts.server().GetGroup(ServerMatcher::BeaconState);
    // Keyed by the beacon's own id, and holds the side as seen by the local player rather than the
    // team.
    std::map<std::uint32_t, Union> _beaconStates;
};

// Names the victim when the local player makes a kill.
class GameMessageSelfKillingEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        // Nothing marks an event as handled, here or in the other event trackers, so an event
        // entity that was still there on the next Update would be announced a second time.
        for (const EventsEntity& event : _events) {
            const KillEventComponent& kill = event.killEvent();
            const ServerEntity* victim = _contexts.server().FindEntity(kill.victimEntity);
            // The victim's entity supplies the name, so a kill whose victim can no longer be found
            // is skipped. The channel keeps one message: of two kills in the same Update, the
            // later stays.
            if (victim && CharacterUtils::IsLocalCharacter(_contexts, kill.killerActor)) {
                screen.GameMessages().KillingMessages.Add(
                    GuiNameUtils::GetLocalizedName(_contexts, *victim, _localization), Views::KillingMessage);
            }
        }
    }

private:
    Group<EventsEntity>& _events = _contexts.events().GetGroup(EventsMatcher::KillEvent);
};

// Announces each boss damage reward as good or bad news, by the team that the event carries.
class BossDamageRewardEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        for (const EventsEntity& event : _events) {
            AnnounceDeed(screen, event.bossDamagedRewardEvent().team, "boss_damage_reward_by_your_team",
                         "boss_damage_reward_by_enemy_team");
        }
    }

private:
    Group<EventsEntity>& _events = _contexts.events().GetGroup(EventsMatcher::BossDamagedRewardEvent);
};

/// Also notes the team for the battle's analytics.
class BossKilledEventTracker final : public Tracker {
public:
    BossKilledEventTracker(Contexts& contexts, const ILocalizationManager& localization, GameRoomInfo& room)
        : Tracker(contexts, localization), _room(room) {}

    void Execute(MessagesScreen& screen) override {
        for (const EventsEntity& event : _events) {
            const ServerEntity* killer = _contexts.server().FindActor(event.bossDefeatedEvent().killerActor);
            // The event names only an actor, and the team has to come from that actor's entity. If
            // it is gone or has no team, neither the note nor the message is made.
            if (killer && killer->hasTeam()) {
                // Written before the announcement and apart from it, so the room gets the team
                // even when the local player has none and no message appears.
                _room.Poi = killer->team().value;
                AnnounceDeed(screen, _room.Poi, "boss_defeated_by_your_team", "boss_defeated_by_enemy_team");
            }
        }
    }

private:
    GameRoomInfo& _room;
    Group<EventsEntity>& _events = _contexts.events().GetGroup(EventsMatcher::BossDefeatedEvent);
};

// Keeps a standing warning on screen for as long as the player's robot is in a warning zone.
class BossWarningZoneEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        // Acts only on a change: entering puts the warning up and staying inside does nothing. The
        // channel's message stands until the next one, so leaving has to be passed on as well.
        if (const bool isInside = IsInside(); std::exchange(_isMessageShown, isInside) != isInside) {
            screen.GameMessages().SuperImportantMessages.Add(isInside ? "announcer_widget_leave_danger_zone" : "",
                                                             Views::SuperImportantMessageType1);
        }
    }

private:
    bool IsInside() const {
        const ClientEntity* robot = CharacterUtils::GetLocalPlayerClientEntity(_contexts);
        for (const ClientEntity& zone : _zones) {
            // A player without a robot counts as outside, so losing the robot inside a zone also
            // takes the warning down. One zone is enough, and overlapping zones give a single
            // warning.
            if (robot && zone.warningZone().zone->IsInside(robot->position().value)) {
                return true;
            }
        }
        return false;
    }

    Group<ClientEntity>& _zones = _contexts.client().GetGroup(ClientMatcher::WarningZone);
    bool _isMessageShown = false;
};

class GameMessageTutorialEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        // The tutorial's prompts follow the player: a newer one takes the place of those still waiting.
        for (const EventsEntity& event : _events) {
            // The channel is shared, so this also drops waiting messages of other trackers. With
            // an empty queue, three prompts P, Q, R in one Update leave P and R: P is at the front
            // and stays, and R replaces Q.
            screen.GameMessages().ImportantMessages.Supersede(
                _localization.GetTranslate(event.tutorialMessage().messageLocalizationKey),
                Views::ImportantMessageNoFormatting);
        }
    }

private:
    Group<EventsEntity>& _events = _contexts.events().GetGroup(EventsMatcher::TutorialMessage);
};

// Announces the result for the player's team when the contest in the zone ends.
class GameMessagesContestZoneEventTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        const ServerEntity* zone = _contexts.server().contestZoneStateEntity();
        const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts);
        // These returns come before the state is stored, so a change that happens while the score
        // or the team is absent is compared on the first run that has both.
        if (!zone || !zone->hasContestZoneScore() || !myTeam) {
            return;
        }
        const ZoneState state = zone->contestZoneState().State;
        // The left side always runs and stores the new state. Only a direct step from Contest to
        // Ending goes on; a player who joins during Ending starts from Disabled and hears nothing.
        // On the next run the stored state is Ending, so the result is said once.
        if (std::exchange(_previousState, state) != ZoneState::Contest || state != ZoneState::Ending) {
            return;
        }
        switch (zone->contestZoneScore().GetMatchResultForTeam(*myTeam)) {
        case ContestZoneScoreComponent::MatchResult::Win:
            return Announce(screen, "contest_zone_message_win", Views::UnionMessageType2);
        case ContestZoneScoreComponent::MatchResult::Draw:
            return Announce(screen, "contest_zone_message_draw", Views::MessageType1);
        case ContestZoneScoreComponent::MatchResult::Lose:
            return Announce(screen, "contest_zone_message_lose", Views::EnemyMessageType2);
        }
    }

private:
    ZoneState _previousState = ZoneState::Disabled;
};

// Moves the messages' root to the offset that suits the contest zone's panel while the zone is
// active. It sends no message.
class GameMessageRootOffsetTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        ServerContext& server = _contexts.server();
        // The presence check must come first, since the state may be read only when the component
        // exists. The offset is set on every run, so no earlier state has to be remembered.
        const bool isZoneShown = server.hasContestZoneState() && server.contestZoneState().State != ZoneState::Disabled;
        screen.SetRootOffsetState(isZoneShown ? OffsetState::ContestZone : OffsetState::Default);
    }
};

/// Says, once each, that a team is down to its last robot or has none.
class GameMessageTdmRemainingPlayersTracker final : public Tracker {
public:
    using Tracker::Tracker;

    void Execute(MessagesScreen& screen) override {
        const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts);
        // CountRobots stands last because it also fills _charactersCount for the loop below, and
        // it need not run in other modes or outside the battle. A total of 0 tells nothing about
        // either team, so it is silent.
        if (!myTeam || _contexts.server().game().gameMode != Model::GameMode::TeamDeathMatch.Code() ||
            !GameUtils::IsBattleState(_contexts) || CountRobots() == 0) {
            return;
        }
        for (const auto& [team, count] : _charactersCount) {
            const std::string_view key = KeyFor(count, team == *myTeam);
            // A key is stored when it is first announced, so a count that stays at 1, or returns
            // to it, is not announced again. The empty key must be tested first or it would be
            // stored too.
            if (!key.empty() && _sendMessages.insert(key).second) {
                Announce(screen, key, Views::ImportantMessageNoFormatting);
            }
        }
    }

private:
    static std::string_view KeyFor(int count, bool isMyTeam) {
        // The team with no robots left is the one that is behind, so the text speaks of the other
        // team: 0 in the player's team gives the enemy's message. A count of 2 or more gives no
        // key.
        if (count == 0) {
            return isMyTeam ? "tdm_enemy_team_has_more_eliminations" : "tdm_your_team_has_more_eliminations";
        }
        if (count == 1) {
            return isMyTeam ? "tdm_last_unit_left_in_your_team" : "tdm_last_unit_left_in_enemy_team";
        }
        return {};
    }

    int CountRobots() {
        int total = 0;
        // Counted afresh on each run, so the numbers from the last run must go first.
        _charactersCount.clear();
        for (const ServerEntity& actor : _actors) {
            if (actor.hasKills() && TeamUtils::IsPlayerTeam(actor.team().value)) {
                // Adding 0 still creates the team's entry, and that is how a team without robots
                // reaches the loop in Execute. A team with no matching actor has no entry and is
                // not announced. Two actors with 1 and 0 robots make a team count of 1.
                _charactersCount[actor.team().value] += actor.mechCount().value;
                total += actor.mechCount().value;
            }
        }
        return total;
    }

    // The group does not ask for kills, so the loop checks for them itself.
    Group<ServerEntity>& _actors = _contexts.server().GetGroup(
        ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::MechCount, ServerMatcher::Team));
    OrderedMap<Team, int> _charactersCount;
    // Holds views and not copies. This works because KeyFor returns only string literals, which
    // live as long as the program; a key built at run time would leave dangling entries.
    std::set<std::string_view> _sendMessages;
};

// Announces once that less than a given number of seconds is left.
class GameMessageTimeOutEventTracker final : public Tracker {
public:
    GameMessageTimeOutEventTracker(Contexts& contexts, const ILocalizationManager& localization, int timeout)
        : Tracker(contexts, localization), _timeout(timeout) {}

    void Execute(MessagesScreen& screen) override {
        const Maybe<float> timeToEnd = HudQueries::FindTimeToEnd(_contexts);
        // The flag is exchanged last, so it is set only when the time has really run below the
        // limit. With a limit of 30, 30.0 is silent, 29.9 announces, and later runs find the flag
        // set. An unknown end time leaves it unset.
        if (timeToEnd && *timeToEnd < static_cast<float>(_timeout) && !std::exchange(_eventHappens, true)) {
            // The text gets the limit and not the exact time left, so it reads as a round number.
            screen.GameMessages().ImportantMessages.Add(
                _localization.GetTranslate("match_hud_timeout_message", _timeout), Views::MessageType1);
        }
    }

private:
    int _timeout;
    bool _eventHappens = false;
};

} // namespace

GameMessagesHudSystem::GameMessagesHudSystem(Contexts& contexts, IGuiManager& guiManager,
                                             const ILocalizationManager& localization,
                                             const IGameSettings& gameSettings, GameRoomInfo& room)
    : _contexts(contexts), _guiManager(guiManager) {
    // This order is the order of execution. The tutorial's tracker supersedes waiting messages, so
    // it can drop those that the boss trackers queued in the same Update, while those of the
    // contest zone, the last robots and the time come after it and stay.
    _trackers.push_back(std::make_unique<GameMessageBeaconCapturedEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<GameMessageSelfKillingEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<BossDamageRewardEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<BossKilledEventTracker>(contexts, localization, room));
    _trackers.push_back(std::make_unique<BossWarningZoneEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<GameMessageTutorialEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<GameMessagesContestZoneEventTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<GameMessageRootOffsetTracker>(contexts, localization));
    _trackers.push_back(std::make_unique<GameMessageTdmRemainingPlayersTracker>(contexts, localization));
    for (const RemainingTimeMessagesConfig& config : gameSettings.RemainingTimeMessages()) {
        // The mode is read once, here, so the room must already have it when the system is built.
        if (config.gameMode == room.GameMode.Code()) {
            for (const int seconds : config.remainingTimeSecondsNotifications) {
                // One tracker for each limit, since each has its own flag: limits of 60 and 30
                // give two trackers that speak independently. Several configs for the same mode
                // add up.
                _trackers.push_back(std::make_unique<GameMessageTimeOutEventTracker>(contexts, localization, seconds));
            }
        }
    }
}

void GameMessagesHudSystem::Update() {
    // Until the data come no tracker runs, so none of them stores a first state too early.
    if (!HudQueries::HasGameData(_contexts)) {
        return;
    }
    // The screen is made on the first Update with data and reused after that.
    if (!_screen) {
        _screen =
            GuiManagerCompanion::CreateScreen<GuiControllerGameMessagesScreen>(_guiManager, GuiMap::GameMessagesScreen);
    }
    for (const auto& tracker : _trackers) {
        tracker->Execute(*_screen);
    }
}

void GameMessagesHudSystem::Close() {
    // Only the screen is closed here; the trackers and what they remember are left as they are.
    GuiHelper::CloseDialog(_screen);
}

} // namespace Qel::Lumo::Client
