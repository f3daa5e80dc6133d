/*
 * Runs the lobby inside a started game and checks its state machine, scenes, matchmaking and
 * tutorial start from the outside. The two small states at the top write their visits into a
 * vector that the test owns, so the order of entries and exits can be compared as a list. Tests
 * that need a state in isolation build their own machine, while the matchmaking tour uses the
 * game's lobby and acts through services, clicks and simulated time. Table edits come before
 * Start, and waiting for a named state comes before looking at what that state shows. The last
 * test needs no game and works on a plain model.
 */
#include <regex>

#include "client/app/finish_game_service.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/app/states/match_making_states.h"
#include "client/app/states/tutorial_start_service.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/battle_visited_helper.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/player_providers.h"
#include "client/scene/camera_manager.h"
#include "client/support/running_battle.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "shared/matchmaking/game_room_info.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

/// A screen state as a feature writes one: it notes its visits and the shop opener it was handed.
class ShopHubScreenState final : public BaseLobbyStateWithData<ShopOpenerData> {
public:
    ShopHubScreenState(ApplicationContainer& app, DiContainer& lobby, std::vector<std::string>& visits)
        : BaseLobbyStateWithData(app, lobby), _visits(visits) {}

    // Lets the test request a transition from within the state, the way a feature would, instead
    // of calling the machine.
    void GoTo(LobbyStateId id) const { ChangeState(id); }

private:
    // StateData may be empty when the state is entered without data, so it is tested before being
    // read, and "none" is noted in its place.
    void CustomEnter() override { _visits.push_back(StateData ? StateData->Source : "none"); }
    void CustomExit() override { _visits.emplace_back("exit"); }

    // Borrowed from the test: the vector must exist for as long as the state may be entered or
    // left.
    std::vector<std::string>& _visits;
};

// A state that takes no data. It is the target of the transition below, the type offered under an
// id of another name, and the type that the hangar model is given as its initial state.
class HangarRebuildState final : public BaseLobbyState {
public:
    HangarRebuildState(ApplicationContainer& app, DiContainer& lobby, std::vector<std::string>& visits)
        : BaseLobbyState(app, lobby), _visits(visits) {}

private:
    void CustomEnter() override { _visits.emplace_back("hangar"); }

    std::vector<std::string>& _visits;
};

using Lobby = RunningBattle;

// The shop state is entered with opener data and notes its source, then asks for the hangar state.
// The expected list shows that the old state is left before the new one is entered:
// "add_currency_button", "exit", "hangar".
TEST_F(Lobby, ItsStatesAreReachedByIdWithTheirDataAndMustBeNamedForIt) {
    Start();
    LobbyContainer& lobby = *game->Lobby()->Container();
    // A machine of its own: the lobby's has the real states under these ids.
    LobbyFsm fsm;
    ApplicationContainer& app = Service<ApplicationContainer>();
    std::vector<std::string> visits;
    fsm.Register<ShopHubScreenState>(LobbyStateId::ShopHubScreenState, [&] {
        return std::make_shared<ShopHubScreenState>(app, lobby.Container(), visits);
    });
    fsm.Register<HangarRebuildState>(LobbyStateId::HangarRebuildState, [&] {
        return std::make_shared<HangarRebuildState>(app, lobby.Container(), visits);
    });

    fsm.ToState(LobbyStateId::ShopHubScreenState, ShopOpenerInfo::AddCurrencyButton(Model::Currencies::Hard));
    EXPECT_EQ(fsm.CurrentId(), LobbyStateId::ShopHubScreenState);
    // Bound to a reference first, so that typeid looks at the object's dynamic type without a call
    // inside its operand.
    const IState& current = *fsm.Current();
    EXPECT_EQ(ShortNameOf(typeid(current)), "ShopHubScreenState");
    // The cast relies on the type registered above under the current id.
    static_cast<ShopHubScreenState*>(fsm.Current())->GoTo(LobbyStateId::HangarRebuildState);
    EXPECT_THAT(visits, ElementsAre("add_currency_button", "exit", "hangar"));

    // This id has no entry in the test's own machine, and the message names the id that was asked
    // for.
    EXPECT_THAT(Testing::ThrownMessage([&] { fsm.ToState(LobbyStateId::QuestScreenState); }),
                testing::HasSubstr("QuestScreenState is not registered"));
    // FactionUnlockState has not been taken in this machine, but the type offered for it bears
    // another name, so the registration itself throws before any state is entered.
    EXPECT_THAT(Testing::ThrownMessage([&] {
                    fsm.Register<HangarRebuildState>(LobbyStateId::FactionUnlockState, [&] {
                        return std::make_shared<HangarRebuildState>(app, lobby.Container(), visits);
                    });
                }),
                testing::HasSubstr("registered"));
    // The vector is declared after the machine and so is destroyed before it; stopping here
    // happens while the vector its states refer to still exists.
    fsm.Stop();
}

TEST_F(Lobby, StandsInItsScenesWithAPlaceAndACameraForEverySlot) {
    Start();
    for (const char* scene : {"LobbyScene", "MainScreenScene", "EmpyrealHangar", "ShopScene"}) {
        EXPECT_NE(World().FindScene(scene), nullptr) << scene;
    }
    auto& references = game->Lobby()->Container()->Container().Resolve<ISceneReferencesManager>();
    // Rebuilt before the hangar's references are requested, after the scenes have been found in
    // the world.
    references.Rebuild();
    const HangarSceneReferences* hangar = references.HangarSceneReference();
    ASSERT_NE(hangar, nullptr);
    EXPECT_TRUE(hangar->virtualCamera);
    // A set drops repeats: two slots sharing one pivot would leave four entries instead of five. A
    // null pivot would count as an entry too, hence the separate check for it.
    std::set<const SceneObject*> pivots;
    for (int number = 1; number <= 5; ++number) {
        const HangarCharacterPlacement& place =
            hangar->GetPlacementForSlot(Model::SlotNumber::ValueOf(number), Settings());
        EXPECT_TRUE(place.overviewCamera) << number;
        pivots.insert(place.pivot.Get());
    }
    EXPECT_EQ(pivots.size(), 5U);
    EXPECT_FALSE(pivots.contains(nullptr));
    // Slot 6 is one past the five placed above, and asking for it throws instead of falling back
    // to another place.
    EXPECT_THROW(static_cast<void>(hangar->GetPlacementForSlot(Model::SlotNumber::ValueOf(6), Settings())),
                 IndexOutOfRangeException);

    // Switched off and then on again, so the scene ends with these objects active; the first of
    // the list stands as the sample.
    hangar->ChangeActiveSceneObjects(false);
    EXPECT_FALSE(hangar->ActiveSceneObjectsList().front().target->IsActive());
    hangar->ChangeActiveSceneObjects(true);
    EXPECT_TRUE(hangar->ActiveSceneObjectsList().front().target->IsActive());
}

// The main screen, where a new lobby opens, already shows the drop team on the pads that its camera frames.
TEST_F(Lobby, TheMainScreenShowsTheDropTeamOnThePads) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(1);
    EXPECT_FALSE(Service<IHangarViewService>().Entities().empty());
}

TEST_F(Lobby, ACancelledSearchAndASecondRequestLeadToOneBattleAndBackToANewLobby) {
    // The pattern takes the whole number, so that 15 would become 2 and not 25. The edit precedes
    // Start so that the game starts with the short wait.
    Edit("Tables/tutorial.yaml", [](std::string table) {
        return std::regex_replace(table, std::regex("BotsOnlyBattlesMmTime: \\d+"), "BotsOnlyBattlesMmTime: 2");
    });
    Start();
    // Kept for its address alone, to tell the lobby after the battle from this one; it is not
    // dereferenced later.
    const LobbyContainer* first = game->Lobby()->Container();
    // Looks up the lobby's container at each call instead of holding on to a controller.
    auto requestBattle = [this] {
        game->Lobby()->Container()->Container().Resolve<GoToMatchController>().StartBattle(
            Facade().PlayerState().CurrentFaction());
    };
    requestBattle();
    ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState"));
    Click(GuiMap::WaitScreen, "Back");
    RunFor(0.5F);
    EXPECT_EQ(game->StateName(), "LobbyState");
    EXPECT_EQ(game->LobbyStateName(), "HangarState");

    // A cancelled search does not count as a visit to a battle; the flag turns true once the
    // second request has reached the battle.
    EXPECT_FALSE(Service<BattleVisitedHelper>().WasInBattleInThisSession);
    requestBattle();
    ASSERT_TRUE(RunToState("GameState"));
    EXPECT_TRUE(Service<BattleVisitedHelper>().WasInBattleInThisSession);
    // A single load shows that the cancelled search did not go on to load a battle of its own
    // beside the second one.
    const auto loads = analytics->Values("loading_step", "step");
    EXPECT_EQ(std::ranges::count(loads, "GameState"), 1);

    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToLobby());
    EXPECT_NE(game->Lobby()->Container(), first);
    // After a battle of this run the lobby leads from its migrations to the hangar, and shows it from the hangar's
    // camera.
    ASSERT_TRUE(RunToLobbyState("HangarState"));
    RunFor(1);
    // Resolved from the new lobby's container, since the one held in "first" belongs to the lobby
    // before the battle.
    auto& references = game->Lobby()->Container()->Container().Resolve<ISceneReferencesManager>();
    const Vector3 eye = Service<IMetaCameraManager>().Camera().Camera().Object().Position();
    EXPECT_LT(Distance(eye, references.HangarSceneReference()->virtualCamera->Object().Position()), 0.1F);
}

// The state gets a null squad manager, so cancelling has to work without one. It is the sole state
// of its machine, which is left with no current state after Back; the wait screen closes and one
// cancellation is reported.
TEST_F(Lobby, WithoutSquadsASearchIsLeftWithoutAskingTheSquadManager) {
    Edit("Tables/tutorial.yaml", [](std::string table) {
        return std::regex_replace(table, std::regex("BotsOnlyBattlesMmTime: \\d+"), "BotsOnlyBattlesMmTime: 2");
    });
    Start();
    LobbyFsm machine;
    machine.Register(LobbyStateId::LobbyMatchMakingState,
                     std::make_shared<LobbyMatchMakingState>(Service<ApplicationContainer>(),
                                                             Service<LastBattleInfoProvider>(), nullptr));
    machine.ToState(LobbyStateId::LobbyMatchMakingState);
    Click(GuiMap::WaitScreen, "Back");
    RunFor(0.5F);
    EXPECT_EQ(machine.Current(), nullptr);
    EXPECT_EQ(View(GuiMap::WaitScreen), nullptr);
    EXPECT_THAT(analytics->Values("matchmaking_cancel", "wait_time"), testing::SizeIs(1));
}

TEST_F(Lobby, TheTutorialBattleComesFirstUntilItIsCompletedOrSkipped) {
    // Keeps completion in a plain flag, so the test can both set it beforehand and see whether
    // TryStart marked it.
    struct Tutorial final : ICoreTutorialController {
        bool IsCoreTutorialCompleted() override { return completed; }
        void MarkCoreTutorialAsCompleted() override { completed = true; }
        bool completed = false;
    };
    Start();
    const auto tryStart = [this](Tutorial& tutorial, GameRoomInfo& battle) {
        return TutorialStartService::TryStart(Facade(), Service<ManagerPlayerSettings>(), tutorial, Settings(), battle);
    };
    // Set in each environment, so the result does not depend on which one the game uses. The loop
    // takes references because a copy would leave the settings unchanged.
    for (GameEnvironment& environment : Settings().environments) {
        environment.skipTutor = false;
    }

    Tutorial completed;
    completed.completed = true;
    GameRoomInfo untouched;
    // With the tutorial completed, TryStart returns false and leaves the room it was given as it
    // was, with an empty id.
    EXPECT_FALSE(tryStart(completed, untouched));
    EXPECT_EQ(untouched.RoomId, "");

    Tutorial fresh;
    GameRoomInfo battle;
    ASSERT_TRUE(tryStart(fresh, battle));
    EXPECT_EQ(battle.RoomId, "TutorialRoom");
    EXPECT_EQ(battle.SceneName, "VezavidTutorial");
    EXPECT_EQ(battle.GameMode, Model::GameMode::Tutorial);
    EXPECT_EQ(battle.LocalNetworkSimulation, SimulationKind::WithoutGeneratedBots);
    EXPECT_EQ(battle.MaxPlayersCount, 1);
    // The team comes from the config's predefined ones, not from the player's current choice.
    EXPECT_EQ(battle.DropTeam.Faction(),
              Facade().PlayerState().Config.Value->PredefinedDropTeams.at("tutorial_dropteam").Faction);
    // Starting the battle does not complete the tutorial, so the same controller can serve for the
    // skipped case below.
    EXPECT_FALSE(fresh.completed);

    for (GameEnvironment& environment : Settings().environments) {
        environment.skipTutor = true;
    }
    GameRoomInfo skipped;
    // Skipping also returns false without filling the room, but it marks the tutorial as
    // completed, unlike a start.
    EXPECT_FALSE(tryStart(fresh, skipped));
    EXPECT_TRUE(fresh.completed);
    EXPECT_EQ(skipped.RoomId, "");
}

TEST(HangarModelRules, ClearingTheWeaponKeepsItsWeightAndTheInitialStateIsOneShot) {
    HangarModel model;
    model.ChangeSelectedCharacter(Model::SlotNumber::ValueOf(2), Engine::ItemId::ValueOf("brawler"));
    // Moving from slot 2 to slot 3 drops the character chosen for slot 2, so the slot is set while
    // the id is empty.
    model.ChangeSelectedCharacterSlot(Model::SlotNumber::ValueOf(3));
    EXPECT_EQ(model.SelectedCharacterSlot, Model::SlotNumber::ValueOf(3));
    EXPECT_FALSE(model.SelectedCharacterId);
    model.ChangeSelectedWeapon(Model::SlotNumber::ValueOf(1), Engine::ItemId::ValueOf("chaingun"), 2);
    // Clearing empties the slot and the id, but the weight given with the chaingun stays 2.
    model.ClearSelectedWeapon();
    EXPECT_FALSE(model.SelectedWeaponSlot);
    EXPECT_FALSE(model.SelectedWeaponId);
    EXPECT_EQ(model.SelectedWeaponWeight, 2);
    // The state is remembered as a pointer to its type's type_info, with null meaning that none is
    // set.
    model.SetupInitialState<HangarRebuildState>();
    EXPECT_EQ(model.InitialState, &typeid(HangarRebuildState));
    model.ClearInitialState();
    EXPECT_EQ(model.InitialState, nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
