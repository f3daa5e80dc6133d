/*
 * Plays a new player's first session from start to finish through the screens, then launches the
 * game again. It accepts the consent dialog, enters a battle from the hangar, ends the match,
 * views every tab of the results and claims the rewards. Along the way it compares what the
 * screens say with what the player's state holds. Balances and levels are noted before the battle,
 * and the second launch has to bring back the same player with the same silver and experience.
 */
#include "client/support/road.h"

#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_manager.h"
#include "client/meta/match_making_service.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/label.h"
#include "shared/foundation/faction_type.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Client {

namespace {

constexpr const char* Results = GuiMap::MatchResultsScreen;

} // namespace

Road::Road() {
    // Leaves the consent dialog for `Travel` to answer; if the terms were accepted beforehand, its
    // first press would have nothing to hit.
    options.acceptsTerms = false;
}

void Road::Press(SceneObject& object) {
    ClickOn(object);
}

void Road::Press(std::string_view view, std::string_view path) {
    // A failed assertion only returns from this method, so `Travel` wraps its calls in
    // ASSERT_NO_FATAL_FAILURE to stop there as well.
    ASSERT_TRUE(RunUntil([&] { return Shows(view, path); }, 60)) << view << " shows no " << path;
    Press(Part(view, path));
}

int Road::Silver() {
    return Facade().Wallet().Get(Model::Currencies::Soft);
}

// Polls every quarter of a second, claiming whichever reward screen is up and adding its contents
// to `shown`. It succeeds once the hangar is shown with no screen queued. It fails after 240
// polls, or when a claim button stays disabled for ten seconds. The time spent on a screen is not
// counted in the 60 seconds.
bool Road::ClaimScreensUntilTheHangar(Shown& shown) {
    // Cards carry translated names, so silver is recognised by its translation and not by an id.
    const std::string silverName = Service<ILocalizationManager>().GetTranslate("reward_name_soft");
    for (float waited = 0; waited < 60; waited += 0.25F) {
        // The lobby or its container can be absent between states, and each is checked before the
        // queue is resolved. The hangar alone is not enough to finish, since a queued screen may
        // still open over it.
        const bool queued = game->Lobby() && game->Lobby()->Container() &&
                            game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>().HasScreensInQueue();
        if (game->LobbyStateName() == "HangarState" && View(GuiMap::HangarScreen) != nullptr && !queued) {
            return true;
        }
        for (const char* screen : {GuiMap::RewardsScreens::LevelUp, GuiMap::RewardsScreens::Rewards}) {
            if (!Shows(screen)) {
                continue;
            }
            RunFor(0.1F);
            // A show that has ended by now has nothing left to skip.
            const bool skips = Shows(screen, "Body/Skip");
            if (skips) {
                Press(screen, "Body/Skip");
            } else if (!RunUntil([&] { return Part(screen, "Body/Claim").Get<Button>().Interactable(); }, 10)) {
                return false;
            }
            if (screen == GuiMap::RewardsScreens::LevelUp) {
                shown.levelUps.push_back(TextOf(screen, "Rank/Levels/Old"));
            } else {
                ++shown.rewardScreens;
            }
            for (const SceneObject* card : Part(screen, "Body/Strip/Items").Children()) {
                if (card->IsActiveInHierarchy() && TextIn(*card, "Card/Name") == silverName) {
                    std::string amount = TextIn(*card, "Card/Amount");
                    // Amounts may have their digits grouped by spaces. Without this, "1 500" would
                    // be read by `stoi` as 1, because it stops at the space.
                    std::erase(amount, ' ');
                    shown.silver += std::stoi(amount);
                }
            }
            Press(screen, "Body/Claim");
            RunFor(0.1F);
            EXPECT_TRUE(!skips || !Shows(screen)) << "a skipped screen closes at its claim";
        }
        RunFor(0.25F);
    }
    return false;
}

void Road::Travel() {
    Launch();
    ASSERT_NO_FATAL_FAILURE(Press(GuiMap::GdprDialog, "Accept"));
    ASSERT_TRUE(RunToLobbyState("MainScreenState")) << game->StateName() << " " << game->LobbyStateName();
    const std::string player = Facade().CurrentPlayerId().Value();
    const Model::Faction faction = Facade().PlayerState().CurrentFaction();
    // Taken before the battle, since the checks after it compare differences and not fixed
    // amounts.
    const int silverBefore = Silver();
    const int expBefore = Facade().PlayerState().AccountProgression[faction].TotalExp();
    const int levelBefore = Facade().PlayerState().AccountProgression[faction].Level();

    ASSERT_NO_FATAL_FAILURE(Press(GuiMap::MainScreen, "Content/Battle/Button"));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    EXPECT_EQ(game->LobbyStateName(), "HangarState");
    // Has to be in place before the Battle button is pressed, as that press leads to the match.
    World().Get<MatchMakingServiceCheat>() = {"Suburb", "br", ""};
    // The five checks (requirements, rented content, tutorial, robots and weapons in every slot) pass without a word.
    ASSERT_NO_FATAL_FAILURE(Press(GuiMap::HangarScreen, "Battle/Button"));
    ASSERT_TRUE(RunToState("GameState", 60)) << game->StateName() << " " << game->LobbyStateName();
    EXPECT_EQ(View(GuiMap::NotAllSlotAssignedDialog), nullptr);
    EXPECT_EQ(World().Get<GameRoomInfo>().DropTeam.Faction(), faction);

    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::SpawnScreen, "Spawn"); }));
    StartBattle();
    ASSERT_NO_FATAL_FAILURE(Press(GuiMap::SpawnScreen, "Spawn"));
    ASSERT_TRUE(RunUntil([this] { return Robot() != nullptr; }, 5));
    RunFor(3);
    EndMatch(Team::A);
    ASSERT_TRUE(RunUntil([this] { return Shows(Results) && !Shows(Results, "Blocker"); }, 20));

    // Every tab, in turn.
    const int tabs = Part(Results, "Tabs").ChildCount();
    EXPECT_GE(tabs, 3);
    for (int tab = 0; tab < tabs; ++tab) {
        SCOPED_TRACE(tab);
        // Waits for the blocker to go before the click, and again after it, so that the click
        // lands and the look is judged on an uncovered tab.
        ASSERT_TRUE(RunUntil([this] { return !Shows(Results, "Blocker"); }, 10));
        Press(Part(Results, "Tabs").Child(tab));
        ASSERT_TRUE(RunUntil([this] { return !Shows(Results, "Blocker"); }, 10));
        RunFor(0.5F);
        ExpectFinishedLook();
    }
    // The tabs were pressed in child order, so the last one is open now, and it is expected to
    // hold the exits page.
    ASSERT_TRUE(Shows(Results, "Exits/Page"));
    RunFor(3);
    const std::string progress = "Exits/Page/Progress/" + EnumName(FactionUtils::ToFactionType(faction));
    // The experience is already in the player's state before anything is claimed. With 100 before
    // and 340 after, the page has to show a gain of 240 and a current count of 340.
    const int expAfter = Facade().PlayerState().AccountProgression[faction].TotalExp();
    EXPECT_GT(expAfter, expBefore);
    EXPECT_EQ(TextOf(Results, "Exits/Page/Progress/Gain/Amount"), ToText(expAfter - expBefore));
    EXPECT_EQ(TextOf(Results, progress + "/Count/Current"), ToText(expAfter));

    // The page offers a claim button only in some cases; otherwise the way on is to quit. Both
    // paths are expected to end in the hangar.
    ASSERT_NO_FATAL_FAILURE(Press(Results, Shows(Results, "Exits/Page/Buttons/ClaimAll") ? "Exits/Page/Buttons/ClaimAll"
                                                                                         : "Exits/Page/Buttons/Quit"));
    Shown shown;
    ASSERT_TRUE(ClaimScreensUntilTheHangar(shown)) << game->StateName() << " " << game->LobbyStateName();
    EXPECT_GE(shown.rewardScreens, 1);
    const int levelAfter = Facade().PlayerState().AccountProgression[faction].Level();
    EXPECT_GT(levelAfter, levelBefore) << "the first battle raises the faction";
    std::vector<std::string> levels;
    // Lists each level gained: going from 1 to 3 gives "2" and "3". The screens may show further
    // levels, but none of these may be missing.
    for (int level = levelBefore + 1; level <= levelAfter; ++level) {
        levels.push_back(ToText(level));
    }
    EXPECT_THAT(shown.levelUps, testing::IsSupersetOf(levels));
    EXPECT_GT(shown.silver, 0);
    // The wallet has to grow by exactly the sum read off the cards, so a reward that is shown but
    // not paid, or paid but not shown, fails here.
    EXPECT_EQ(Silver() - silverBefore, shown.silver);
    // Claiming must not add experience a second time.
    EXPECT_EQ(Facade().PlayerState().AccountProgression[faction].TotalExp(), expAfter);
    const int silver = Silver();

    Launch();
    ASSERT_TRUE(RunToLobby());
    RunFor(1);
    EXPECT_EQ(View(GuiMap::GdprDialog), nullptr) << "consent is asked once";
    EXPECT_EQ(Facade().CurrentPlayerId().Value(), player);
    EXPECT_EQ(Silver(), silver);
    EXPECT_EQ(Facade().PlayerState().AccountProgression[faction].TotalExp(), expAfter);
}

} // namespace Qel::Lumo::Client
