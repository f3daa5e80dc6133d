#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/flow/reward_screens_queue.h"
#include "client/meta/match_making_service.h"
#include "client/support/battle_screens.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/faction_type.h"
#include "shared/simulation/game_room_info.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* Results = GuiMap::MatchResultsScreen;

/// A new player's first way through the game: consent, the lobby, the hangar, a battle with bots, its results and
/// rewards, and back to the hangar.
class Road : public BattleScreens {
protected:
    Road() { options.acceptsTerms = false; }

    /// What the reward and level-up screens showed on the way back to the hangar.
    struct Shown {
        int silver = 0;
        int rewardScreens = 0;
        std::vector<std::string> levelUps;
    };

    /// Skips and claims every reward and level-up screen, reading what each shows once skipped, until the hangar is
    /// shown with none left.
    [[nodiscard]] bool ClaimScreensUntilTheHangar(Shown& shown) {
        const std::string silverName = Service<ILocalizationManager>().GetTranslate("reward_name_soft");
        for (float waited = 0; waited < 60; waited += 0.25F) {
            const bool queued =
                game->Lobby() && game->Lobby()->Container() &&
                game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>().HasScreensInQueue();
            if (game->LobbyStateName() == "HangarState" && View(GuiMap::HangarScreen) != nullptr && !queued) {
                return true;
            }
            for (const char* screen : {GuiMap::RewardsScreens::LevelUp, GuiMap::RewardsScreens::Rewards}) {
                if (!Shows(screen)) {
                    continue;
                }
                RunFor(0.1F);
                ClickOn(Part(screen, "Body/Skip"));
                if (screen == GuiMap::RewardsScreens::LevelUp) {
                    shown.levelUps.push_back(TextOf(screen, "Rank/Levels/Old"));
                } else {
                    ++shown.rewardScreens;
                }
                for (const SceneObject* card : Part(screen, "Body/Strip/Items").Children()) {
                    if (card->IsActiveInHierarchy() && TextIn(*card, "Card/Name") == silverName) {
                        std::string amount = TextIn(*card, "Card/Amount");
                        std::erase(amount, ' ');
                        shown.silver += std::stoi(amount);
                    }
                }
                ClickOn(Part(screen, "Body/Claim"));
                EXPECT_FALSE(Shows(screen)) << "a skipped screen closes at its claim";
            }
            RunFor(0.25F);
        }
        return false;
    }

    int Silver() { return Facade().Wallet().Get(Model::Currencies::Soft); }
};

// The road, headless: every step is a click on what the player sees. What the results said the battle gave is what
// the wallet and the faction's experience show in the hangar, and a second start finds the same player there.
TEST_F(Road, ANewPlayerConsentsFightsABotsBattleAndComesBackToTheHangarChangedAsTheResultsSaid) {
    Launch();
    Click(GuiMap::GdprDialog, "Accept");
    ASSERT_TRUE(RunToLobbyState("MainScreenState")) << game->StateName() << " " << game->LobbyStateName();
    const std::string player = Facade().CurrentPlayerId().Value();
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    const int silverBefore = Silver();
    const int expBefore = Facade().PlayerState().AccountProgression[faction].TotalExp();
    const int levelBefore = Facade().PlayerState().AccountProgression[faction].Level();

    Click(GuiMap::MainScreen, "Content/Battle/Button");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    World().Get<MatchMakingServiceCheat>() = {"Suburb", "br", ""};
    // The five checks (requirements, rented content, tutorial, robots and weapons in every slot) pass without a word.
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunToState("GameState", 60)) << game->StateName() << " " << game->LobbyStateName();
    EXPECT_EQ(View(GuiMap::NotAllSlotAssignedDialog), nullptr);
    EXPECT_EQ(World().Get<GameRoomInfo>().DropTeam.Faction(), faction);

    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SpawnScreen) != nullptr; }));
    StartBattle();
    Deploy();
    RunFor(3);
    EndMatch(Team::A);
    ASSERT_TRUE(RunUntil([this] { return Shows(Results) && !Shows(Results, "Blocker"); }, 20));

    // Every tab, in turn.
    const int tabs = Part(Results, "Tabs").ChildCount();
    ASSERT_GE(tabs, 3);
    for (int tab = 0; tab < tabs; ++tab) {
        SCOPED_TRACE(tab);
        ClickOn(Part(Results, "Tabs").Child(tab));
        ASSERT_TRUE(RunUntil([this] { return !Shows(Results, "Blocker"); }, 10));
        RunFor(0.5F);
        ExpectFinishedLook();
    }
    ASSERT_TRUE(Shows(Results, "Exits/Page"));
    RunFor(3);
    const std::string progress = "Exits/Page/Progress/" + EnumName(FactionUtils::ToFactionType(faction));
    const int expAfter = Facade().PlayerState().AccountProgression[faction].TotalExp();
    EXPECT_EQ(TextOf(Results, "Exits/Page/Progress/Gain/Amount"), ToText(expAfter - expBefore));
    EXPECT_EQ(TextOf(Results, progress + "/Count/Current"), ToText(expAfter));
    EXPECT_GT(expAfter, expBefore);

    ClickOn(Part(Results, Shows(Results, "Exits/Page/Buttons/ClaimAll") ? "Exits/Page/Buttons/ClaimAll"
                                                                        : "Exits/Page/Buttons/Quit"));
    Shown shown;
    ASSERT_TRUE(ClaimScreensUntilTheHangar(shown)) << game->StateName() << " " << game->LobbyStateName();
    EXPECT_GE(shown.rewardScreens, 1);
    const int levelAfter = Facade().PlayerState().AccountProgression[faction].Level();
    ASSERT_GT(levelAfter, levelBefore) << "the first battle raises the faction";
    std::vector<std::string> levels;
    for (int level = levelBefore + 1; level <= levelAfter; ++level) {
        levels.push_back(ToText(level));
    }
    EXPECT_THAT(shown.levelUps, testing::IsSupersetOf(levels));
    EXPECT_EQ(Silver() - silverBefore, shown.silver);
    EXPECT_GT(shown.silver, 0);
    EXPECT_EQ(Facade().PlayerState().AccountProgression[faction].TotalExp(), expAfter);
    const int silver = Silver();

    Launch();
    ASSERT_TRUE(RunToLobby());
    EXPECT_EQ(View(GuiMap::GdprDialog), nullptr) << "consent is asked once";
    EXPECT_EQ(Facade().CurrentPlayerId().Value(), player);
    EXPECT_EQ(Silver(), silver);
    EXPECT_EQ(Facade().PlayerState().AccountProgression[faction].TotalExp(), expAfter);
}

} // namespace
} // namespace Qel::Lumo::Client
