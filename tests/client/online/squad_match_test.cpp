/*
 * Plays squads end to end with three complete games in one process and a real host process behind
 * them. The fixture prepares a private copy of the content, starts the host on it, and then
 * creates the games with the host's gateway port. Tests act through clicks and model events and
 * read back views, services and entities. Nothing moves by itself: RunUntil gives each game a
 * frame per round, so whatever one player does reaches another only while some wait is running.
 * EnterHangars has to come first, because invitations start from the hangar's squad widget.
 */
#include <regex>
#include <thread>

#include "backend/support/host_process.h"
#include "base/files.h"
#include "client/app/application.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/locked_content.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/meta/match_making_service.h"
#include "client/meta/player_facade.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/support/ui_driver.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/squads/i_squad_manager.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/network_peer.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_results.h"
#include "shared/teams/game_utils.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

// The step handed to each frame. RunUntil measures its limits with a Stopwatch instead, so they do
// not depend on this value.
constexpr float FrameSeconds = 1.0F / 60;

/// One of the players: the whole game in this process, on its own data, against the host, in real time.
class Pilot {
public:
    // The settings are changed after the game is built but before its first frame, so no frame
    // runs with the in-process gateway or another port.
    Pilot(int gatewayPort, const std::filesystem::path& content) {
        ApplicationOptions options;
        // Each player saves into a folder of its own, while the content folder is the edited copy
        // that the host uses too.
        options.dataFolder = _data.Path();
        options.contentFolder = content;
        options.acceptsTerms = true;
        options.goesToBattle = false;
        options.skipsTutorials = true;
        game.emplace(options);
        GameSettings& settings = GameSettings::Instance(game->World());
        settings.inProcessGateway = false;
        settings.localGatewayPort = gatewayPort;
        // The squad's members come together, so the room need not wait long for them.
        for (GameEnvironment& environment : settings.environments) {
            // Set in each environment, so it holds whichever one the game picks.
            environment.waitPlayersTimeSeconds = 3;
        }
    }

    void Frame() { game->Frame(FrameSeconds, false); }

    // Looks the service up again at each call and checks nothing. Robot, which is polled,
    // therefore asks for Contexts with Has first.
    template <class T>
    T& Service() {
        return game->Services().Resolve<T>();
    }
    ISquadManager& Squads() { return Service<ISquadManager>(); }
    std::string Id() { return Service<IPlayerManagerHighLevel>().CurrentPlayerId().Value(); }
    std::string Name() { return Service<IPlayerManagerHighLevel>().PlayerState().Name(); }
    // Valid only once InLobby() is true, since neither pointer is checked here.
    DiContainer& LobbyDi() { return game->Lobby()->Container()->Container(); }
    bool InLobby() { return game->Lobby() != nullptr && game->Lobby()->Container() != nullptr; }

    // An open view is an instance named after its template with CloneSuffix appended, so the path
    // is first turned into the template's name. Null means that the view is not open, and the
    // waits use that to tell when a dialog has opened or closed.
    SceneObject* View(std::string_view path) {
        SceneWorld& world = game->World();
        return world.FindObject(world.Get<Assets>().Template(std::string(path)).Name() + std::string(CloneSuffix));
    }
    // Needs the view to be open: callers test View for null, or wait for it, beforehand.
    ModelsComponentContainer& ModelOf(std::string_view path) {
        return *View(path)->Get<GuiViewComponentContainer>().Model();
    }
    void Click(std::string_view path, std::string_view object) {
        // A failure here ends only this call; the calling test goes on to its next statement.
        ASSERT_NE(View(path), nullptr) << path << " is not open";
        // The driver gets this game's Frame to run as it needs, so the other two games stand still
        // during a click.
        Testing::UiDriver(game->World(), [this] {
            Frame();
        }).Click(*Ref<SceneObject>(View(path)->FindDescendant(object)));
    }

    /// The names on the hangar's squad widget, in order.
    std::vector<std::string> Roster() {
        std::vector<std::string> names;
        // A closed hangar gives an empty list, so a wait for one or more names cannot succeed
        // before the screen is there.
        if (View(GuiMap::HangarScreen) == nullptr) {
            return names;
        }
        ModelsComponentContainer& widget = *ModelOf(GuiMap::HangarScreen)
                                                .Get<GuiModelComponentSubComponentContainer>("squadWidget")
                                                .ComponentContainer.Value();
        for (const auto& [key, card] :
             widget.Get<ModelComponentDictionaryComponentsContainer>("playersContainer").Model) {
            // Cards without a player are skipped, so the size is the number of members, this
            // player included: 1 when alone.
            if (card->Get<ModelComponentBool>("hasPlayer").Value.Value()) {
                names.push_back(card->Get<ModelComponentText>("nicknameTooltip").TextOrEmpty());
            }
        }
        return names;
    }
    // Empty while the hangar is closed, so a comparison with a label is simply false until then.
    std::string BattleButton() {
        return View(GuiMap::HangarScreen) == nullptr
                   ? ""
                   : ModelOf(GuiMap::HangarScreen).Get<ModelComponentText>("battleButtonText").TextOrEmpty();
    }
    // Empty when no pop-up is open, which also lets a test check that a player was shown none.
    std::string PopUpTitle() {
        return View(GuiMap::PopUpDialog) == nullptr
                   ? ""
                   : ModelOf(GuiMap::PopUpDialog).Get<ModelComponentText>("title").TextOrEmpty();
    }

    Contexts& Ecs() { return Service<Contexts>(); }
    /// The local player as the room tells this client of it.
    ServerEntity* Actor() {
        // Null until the client knows its local player. Tests dereference the result only after
        // Robot() has returned an entity.
        ClientContext& client = Ecs().client();
        return client.hasLocalPlayer() ? Ecs().server().FindActor(client.localPlayer().Id) : nullptr;
    }
    // Meant to be polled, and not a plain getter: in battle, each call that finds no spawned
    // character asks the server for one and returns null. A later call, after frames have brought
    // the answer, returns the robot.
    ClientEntity* Robot() {
        if (!game->Services().Has<Contexts>()) {
            return nullptr;
        }
        const ServerEntity* actor = Actor();
        if (actor == nullptr || !GameUtils::IsBattleState(Ecs())) {
            return nullptr;
        }
        if (!actor->hasSpawnedCharacter()) {
            // Sent again at each poll until the character shows up, so several requests may go out
            // for one robot.
            Service<IClientToServerConnection>().SendReliable(MakeMessage(SpawnRequest{.SlotNumber = 1}));
            return nullptr;
        }
        // The server's entity only names the character by id; the entity returned is the client's
        // own.
        return Ecs().client().FindEntity(actor->spawnedCharacter().CharacterId);
    }

    // Optional, because the options need the data folder and are filled in before the game is
    // built.
    std::optional<Application> game;

private:
    TemporaryFolder _data;
};

/// `lumo-host` with short team deathmatches on its tables, in which squads open with the tutorial's step alone, and
/// three players. Invitations last a minute, so that a machine busy with other tests never lets one lapse while it is
/// being answered; the fixture that lets them lapse gives them a few seconds.
class SquadOverHost : public testing::Test {
protected:
    // The order matters: copy, edit, start the host, create the players. The host and the games
    // are given the folder only after its tables have their final values, and the players need the
    // port that the running host reports.
    explicit SquadOverHost(int inviteSeconds = 60) {
        // The edits below go to this copy, so the shared content folder keeps its values for other
        // tests.
        std::filesystem::copy(Files::ContentFolder(), _content, std::filesystem::copy_options::recursive);
        // The group keeps the key and the rest of the match is replaced: "TDM.Duration, 300s"
        // would become "TDM.Duration, 8s".
        Edit("Tables/settings.yaml", R"((TDM.Duration,) +\w+)", "$1 8s");
        Edit("Tables/settings.yaml", R"((warmup.RegularBattlesTime,) +\w+)", "$1 3s");
        Edit("Tables/settings.yaml", R"((warmup.MinWarmUpTime,) +\w+)", "$1 2s");
        // Matches only a requirement of exactly 2; with any other number in the table, Edit
        // reports a failure.
        Edit("Tables/Progression/leagues.yaml", R"(league_bronze_3, +2\])", "league_bronze_3, 0]");
        // The receiving and the sending side have separate timeouts. Both get the same number,
        // since the lapse test waits for the invited player's dialog to close and for the leader's
        // row to offer an invitation again.
        Edit("Settings/SquadsSettings.yaml", R"(incomeInviteTimeoutSeconds: \d+)",
             Format("incomeInviteTimeoutSeconds: {0}", inviteSeconds));
        Edit("Settings/SquadsSettings.yaml", R"(outcomeInviteTimeoutSeconds: \d+)",
             Format("outcomeInviteTimeoutSeconds: {0}", inviteSeconds));
        host.emplace(_folder.Path() / "host", 0, _content);
        for (int i = 0; i < 3; ++i) {
            pilots.push_back(std::make_unique<Pilot>(host->GatewayPort(), _content));
        }
    }

    // Replaces each match in the file. If the text comes out unchanged the test fails, so a
    // renamed key is noticed instead of leaving the old value in force; a value that already
    // equals the replacement fails as well.
    void Edit(const std::string& file, const std::string& pattern, const std::string& replacement) const {
        const std::string text = Files::ReadText(_content / file);
        const std::string edited = std::regex_replace(text, std::regex(pattern), replacement);
        EXPECT_NE(edited, text) << file << " has no " << pattern;
        Files::WriteAtomically(_content / file, edited);
    }

    /// Runs every game's frames until the condition holds, for at most that much real time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
        // The condition is tested before the first frame, so one that already holds costs no
        // frames. The limit is looked at between rounds, and a slow round can overrun it.
        for (const Stopwatch waited = Stopwatch::StartNew(); !condition();) {
            if (waited.Elapsed().TotalSeconds() > seconds) {
                return condition();
            }
            // One frame for each game per round keeps the three going side by side, so an
            // invitation can be sent by one and shown by another within the same wait.
            for (const auto& pilot : pilots) {
                pilot->Frame();
            }
        }
        return true;
    }

    // Stops at the first player that fails the condition. With a condition that acts, such as
    // Robot(), the second player's request goes out only once the first has its robot.
    bool All(const std::function<bool(Pilot&)>& condition) {
        return std::ranges::all_of(pilots, [&](const auto& pilot) { return condition(*pilot); });
    }

    /// Each in the hangar, with squads open.
    void EnterHangars() {
        // The services and the lobby's container used below are reached without checks, so all
        // three must be in the lobby first. Starting up gets 60 s instead of the usual 30.
        ASSERT_TRUE(RunUntil([this] { return All([](Pilot& pilot) { return pilot.InLobby(); }); }, 60));
        for (const auto& pilot : pilots) {
            // Unlocked through the tutorial's manager but awaited through the general one, which
            // is asked again each round until it agrees.
            pilot->Service<ITutorialLockedContentManager>().Unlock(LockableContent::Squads);
        }
        ASSERT_TRUE(RunUntil([this] {
            return All([](Pilot& pilot) {
                return pilot.Service<ILockedContentManager>().IsUnlocked(LockableContent::Squads);
            });
        }));
        for (const auto& pilot : pilots) {
            // Goes straight to the hangar's state, without clicking through the lobby's screens.
            pilot->LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        }
        // One name, the player's own, shows that the hangar is open and its widget filled in; an
        // empty roster would mean neither.
        ASSERT_TRUE(RunUntil([this] { return All([](Pilot& pilot) { return pilot.Roster().size() == 1; }); }));
    }

    /// The leader finds the player by its id in the add-player dialog, which stays open, and invites it.
    void SendInvitation(Pilot& leader, Pilot& player) {
        // Skipped when the dialog is still open from an earlier invitation, as when the lapse test
        // invites the same player twice. Otherwise the event of the button on card "4" is raised
        // on the model, without a click on the screen. The same card serves for the second member,
        // when the squad already has two.
        if (leader.View(GuiMap::AddSquadPlayerDialog) == nullptr) {
            ModelsComponentContainer& widget = *leader.ModelOf(GuiMap::HangarScreen)
                                                    .Get<GuiModelComponentSubComponentContainer>("squadWidget")
                                                    .ComponentContainer.Value();
            widget.Get<ModelComponentDictionaryComponentsContainer>("playersContainer")
                .Model["4"]
                ->Get<ModelComponentClicked>("inviteButton")
                .OnEvent.Dispatch(nullptr);
            ASSERT_TRUE(RunUntil([&] { return leader.View(GuiMap::AddSquadPlayerDialog) != nullptr; }));
        }
        // For an id of "ab12" the search text is "#ab12", and FoundRow then looks for the key
        // "f_ab12".
        leader.ModelOf(GuiMap::AddSquadPlayerDialog)
            .Get<ModelTextInputComponent>("search")
            .IntentTextChange.Dispatch(nullptr, "#" + player.Id());
        leader.Click(GuiMap::AddSquadPlayerDialog, "Search/Find");
        // The row must offer an invitation before its button is clicked; the search's answer takes
        // some frames.
        ASSERT_TRUE(RunUntil([&] { return FoundRow(leader, player, "inviteState"); }));
        // This path names a row but no player, so it relies on the search by id having found the
        // one that is wanted.
        leader.Click(GuiMap::AddSquadPlayerDialog, "Found/Viewport/Items/SquadPlayerRow(Clone)/Invite");
        ASSERT_TRUE(RunUntil([&] { return player.View(GuiMap::SquadInviteDialog) != nullptr; }));
    }

    /// Whether the player's row of the leader's search has that status.
    static bool FoundRow(Pilot& leader, Pilot& player, const char* status) {
        // A closed dialog and a missing row both count as false, so this can be polled from the
        // moment the search is sent.
        if (leader.View(GuiMap::AddSquadPlayerDialog) == nullptr) {
            return false;
        }
        const auto& found = leader.ModelOf(GuiMap::AddSquadPlayerDialog)
                                .Get<ModelComponentDictionaryComponentsContainer>("foundPlayersContainer")
                                .Model;
        const Maybe<SharedModels> row = found.TryGetValue("f_" + player.Id());
        return row && (*row)->Get<ModelComponentBool>(status).Value.Value();
    }

    /// The leader invites the player, who accepts.
    void Invite(Pilot& leader, Pilot& player) {
        SendInvitation(leader, player);
        leader.Click(GuiMap::AddSquadPlayerDialog, "Actions/Close");
        player.Click(GuiMap::SquadInviteDialog, "Card/Actions/Accept");
        // Waits only until the member knows of its squad. The rosters may follow later, so tests
        // that need them wait for them separately.
        ASSERT_TRUE(RunUntil([&] { return player.Squads().TryGetCurrentSquad() != nullptr; }));
    }

    Testing::LogGuard log;
    // Optional, so that it starts after the tables are edited. The players are declared after it
    // and are therefore destroyed before it.
    std::optional<Testing::HostProcess> host;
    std::vector<std::unique_ptr<Pilot>> pilots;

private:
    // Must stay above _content, whose initializer uses this folder's path.
    const TemporaryFolder _folder;
    const std::filesystem::path _content = _folder.Path() / "content";
};

// Follows one squad from invitations through a whole match and back to the lobby. The members
// press the battle button first, and the leader's press then starts the search for all three.
TEST_F(SquadOverHost, ASquadOfThreeFightsInOneRoomOnOneTeamAndComesBackTogether) {
    EnterHangars();
    Pilot& leader = *pilots[0];
    Invite(leader, *pilots[1]);
    Invite(leader, *pilots[2]);
    const std::vector<std::string> squad{leader.Name(), pilots[1]->Name(), pilots[2]->Name()};
    // Compares order as well as names: each client has to list the leader first, then the members
    // as they were invited.
    ASSERT_TRUE(RunUntil([&] { return All([&](Pilot& pilot) { return pilot.Roster() == squad; }); }));

    for (Pilot* member : {pilots[1].get(), pilots[2].get()}) {
        member->Click(GuiMap::HangarScreen, "Battle/Button");
    }
    // The label changes only after the members' clicks have travelled through the host, so the
    // leader must not press before it does.
    ASSERT_TRUE(RunUntil([&] { return leader.BattleButton() == "Start the search"; })) << leader.BattleButton();

    const Stopwatch sinceStart = Stopwatch::StartNew();
    for (const auto& pilot : pilots) {
        // Picks the team deathmatch, whose length the fixture cut to 8 s. Set in each game before
        // the leader's click starts the search.
        pilot->game->World().Get<MatchMakingServiceCheat>() = {"VezavidTerminal_TDM", "tdm"};
    }
    leader.Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunUntil([&] { return All([](Pilot& pilot) { return pilot.game->StateName() == "GameState"; }); }));
    const std::string room = leader.game->World().Get<GameRoomInfo>().RoomId;
    EXPECT_THAT(room, testing::StartsWith("mm-"));

    // Each drops a robot, and they fight the bots until the time is up.
    ASSERT_TRUE(RunUntil([&] { return All([](Pilot& pilot) { return pilot.Robot() != nullptr; }); }));
    // Sets drop duplicates, so a size of 1 means that all three players reported the same room and
    // the same team.
    std::set<std::string> games;
    std::set<std::string> teams;
    for (const auto& pilot : pilots) {
        games.insert(pilot->game->World().Get<GameRoomInfo>().RoomId);
        teams.insert(pilot->Actor()->team().value.Name());
    }
    EXPECT_EQ(games.size(), 1u);
    EXPECT_EQ(teams.size(), 1u);
    // The room filled the places left with bots, the squad's team too if it had room.
    std::map<std::string, int> bots;
    for (const ServerEntity& bot : leader.Ecs().server().GetGroup(
             ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Bot, ServerMatcher::Team))) {
        // A team gets an entry with its first bot, so a team without bots is absent from the map.
        ++bots[bot.team().value.Name()];
    }
    EXPECT_GE(bots.size(), 1U);
    for (const auto& [team, count] : bots) {
        EXPECT_GT(count, 0) << team;
    }
    // With the squad on "A", the bots {"A": 1, "B": 4} pass because of "B", while {"A": 1} alone
    // would fail.
    EXPECT_TRUE(std::ranges::any_of(bots, [&](const auto& entry) { return !teams.contains(entry.first); }))
        << "the other team is all bots";

    // The 8 s match and the few seconds of warm-up set by the fixture fit within the default 30 s.
    ASSERT_TRUE(
        RunUntil([&] { return All([](Pilot& pilot) { return pilot.Service<IFinishGameService>().Finished(); }); }));
    for (const auto& pilot : pilots) {
        pilot->Service<IFinishGameService>().Exit();
    }
    ASSERT_TRUE(RunUntil([&] { return All([](Pilot& pilot) { return pilot.InLobby(); }); }));
    // The time it took is a figure to read (it wants 30 s at most), not a test: a busy machine stretches it.
    RecordProperty("seconds_from_start_to_lobby", Format("{0:F1}", sinceStart.Elapsed().TotalSeconds()));
    for (const auto& pilot : pilots) {
        // Asked of each client after the battle, since the squad has to outlast the room it fought
        // in.
        EXPECT_EQ(pilot->Squads().TryGetCurrentSquad()->MembersCount(), 3);
    }
}

/// Invitations that lapse after 8 s.
class SquadInvitationsLapse : public SquadOverHost {
protected:
    SquadInvitationsLapse() : SquadOverHost(8) {}
};

// One squad goes through three endings: an invitation declined, one left to lapse, and a leader
// who leaves. With 8 s to live, an invitation that is to be answered must be clicked within that
// time.
TEST_F(SquadInvitationsLapse, InvitationsAreDeclinedOrExpireAndALeaderWhoLeavesHandsTheSquadOn) {
    EnterHangars();
    Pilot& leader = *pilots[0];
    Pilot& member = *pilots[1];
    Pilot& other = *pilots[2];
    Invite(leader, member);

    SendInvitation(leader, other);
    EXPECT_TRUE(FoundRow(leader, other, "inviteSentState"));
    other.Click(GuiMap::SquadInviteDialog, "Card/Actions/Decline");
    ASSERT_TRUE(RunUntil([&] { return leader.PopUpTitle() == "Invitation declined"; }));
    // Back in this state the row can be invited again, which the next step needs.
    EXPECT_TRUE(FoundRow(leader, other, "inviteState"));
    leader.Click(GuiMap::PopUpDialog, "Action");

    SendInvitation(leader, other);
    // Nobody answers this time. The 20 s leave room for the 8 s timeout and for the news to
    // travel.
    ASSERT_TRUE(RunUntil([&] { return other.View(GuiMap::SquadInviteDialog) == nullptr; }, 20));
    ASSERT_TRUE(RunUntil([&] { return FoundRow(leader, other, "inviteState"); }, 20));
    EXPECT_EQ(other.Squads().TryGetCurrentSquad(), nullptr);
    leader.Click(GuiMap::AddSquadPlayerDialog, "Actions/Close");

    // Seeing two names first makes the later fall to one a real change, not a roster that had yet
    // to fill.
    ASSERT_TRUE(RunUntil([&] { return member.Roster().size() == 2; }));
    leader.Click(GuiMap::HangarScreen, "Squad/Content/Header/Leave");
    const Stopwatch sinceLeave = Stopwatch::StartNew();
    ASSERT_TRUE(RunUntil([&] { return member.Roster() == std::vector{member.Name()}; }, 20));
    RecordProperty("seconds_until_the_leader_is_gone", Format("{0:F1}", sinceLeave.Elapsed().TotalSeconds()));
    ASSERT_TRUE(RunUntil([&] { return member.PopUpTitle() == "You lead the squad"; }));
    EXPECT_EQ(member.Squads().TryGetCurrentSquad()->OwnerId().Value(), member.Id());
    // Only the player who inherits the squad is told; an empty title means that the leader has no
    // pop-up.
    EXPECT_EQ(leader.PopUpTitle(), "");
}

TEST_F(SquadOverHost, InvitationsFromTwoSquadsAreShownOldestFirst) {
    EnterHangars();
    Pilot& first = *pilots[0];
    Pilot& invited = *pilots[1];
    Pilot& second = *pilots[2];
    // Empty while no dialog is open, so the wait after the decline simply goes on through the gap
    // between the two dialogs.
    const auto inviter = [&] {
        return invited.View(GuiMap::SquadInviteDialog) == nullptr
                   ? std::string()
                   : invited.ModelOf(GuiMap::SquadInviteDialog).Get<ModelComponentText>("message").TextOrEmpty();
    };
    SendInvitation(first, invited);
    // The dialog is already open for the first invitation, so the wait that ends this call returns
    // at once. The second invitation is awaited after the first is declined.
    SendInvitation(second, invited);
    EXPECT_THAT(inviter(), testing::HasSubstr(first.Name()));
    invited.Click(GuiMap::SquadInviteDialog, "Card/Actions/Decline");
    ASSERT_TRUE(RunUntil([&] { return inviter().find(second.Name()) != std::string::npos; }));
    invited.Click(GuiMap::SquadInviteDialog, "Card/Actions/Accept");
    ASSERT_TRUE(RunUntil([&] { return second.Roster().size() == 2; }));
    // The leader's widget may hear of the new member before the member hears of its squad.
    ASSERT_TRUE(RunUntil([&] { return invited.Squads().TryGetCurrentSquad() != nullptr; }));
    EXPECT_EQ(invited.Squads().TryGetCurrentSquad()->OwnerId().Value(), second.Id());
}

} // namespace
} // namespace Qel::Lumo::Client
