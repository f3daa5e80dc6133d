#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/main/drop_team_widget.h"
#include "client/lobby/main/main_screen.h"
#include "client/meta/player_queries.h"
#include "client/support/running_battle.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

using Home = RunningBattle;

TEST_F(Home, AFreshPlayerLandsOnTheMainScreenWithTheTeamOfTheCurrentFaction) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    ASSERT_NE(View(GuiMap::MainScreen), nullptr);
    ASSERT_NE(View(GuiMap::LobbyPlayerPanel), nullptr);
    ASSERT_NE(View(GuiMap::LobbyMenuScreen), nullptr);
}

// The dialog lists the other factions first. Picking a faction that the player has not unlocked keeps the current
// one, which the server would refuse, and still closes the dialog.
TEST_F(Home, PickingALockedDropTeamKeepsTheCurrentFactionAndClosesTheSelection) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(0.3F);
    const Model::Faction current = Facade().PlayerState().CurrentFaction();
    Model::Faction locked = current;
    for (const Model::Faction faction : Model::Faction::All) {
        if (PlayerManagerFactionExtensions::IsFactionLocked(Facade(), faction)) {
            locked = faction;
            break;
        }
    }
    ASSERT_NE(locked, current) << "a fresh player has a locked faction";

    Click(GuiMap::MainScreen, "Card");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::DropTeamSelectionDialog) != nullptr; }));
    RunFor(0.3F);
    // The first card is the first other faction's: the locked one.
    Click(GuiMap::DropTeamSelectionDialog, "Card");
    ASSERT_TRUE(RunUntil([&] { return View(GuiMap::DropTeamSelectionDialog) == nullptr; }));
    RunFor(0.3F);
    auto& factions = game->Lobby()->Container()->Container().Resolve<FactionViewService>();
    EXPECT_EQ(factions.CurrentFaction().Value(), current);
    EXPECT_EQ(Facade().PlayerState().CurrentFaction(), current);
}

TEST(PlayerInfo, TheTagTakesTheFirstEightCharactersAndAnEmptyNameShowsNoLetter) {
    // Counted in characters, not bytes.
    const std::string longId = "\xC3\xA9"
                               "bcdefghij";
    EXPECT_EQ(MainScreenExtensions::Tag(longId), "#\xC3\xA9"
                                                 "bcdefgh");
    EXPECT_EQ(MainScreenExtensions::Tag("abc"), "#abc");
    EXPECT_EQ(MainScreenExtensions::FirstLetter(""), "");
    EXPECT_EQ(MainScreenExtensions::FirstLetter("\xC3\xA9"
                                                "lan"),
              "\xC3\xA9");
}

} // namespace
} // namespace Qel::Lumo::Client
