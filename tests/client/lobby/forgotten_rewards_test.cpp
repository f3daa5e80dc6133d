/*
 * Plays a player's return from end to end, with a local gateway and real reward screens. A first
 * session in the past leaves daily rewards behind in the test's data folder, then the game is
 * launched, and each reward screen is claimed by clicks. The currencies read from the cards are
 * compared with those of the quests that the player state lists as unclaimed.
 */
#include <map>

#include "backend/host/local_gateway.h"
#include "base/clock.h"
#include "base/files.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/screens/reward_screens_queue.h"
#include "client/support/running_game.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

using Balances = std::map<std::string, int>;

// Adds up amounts under each currency's name and leaves out everything that is not a currency:
// soft 100 and soft 50 become one entry of 150. Summing makes the comparison independent of how
// rewards are split over cards.
Balances CurrenciesOf(const Model::RewardThings& things) {
    Balances balances;
    for (const Model::RewardThing& thing : things) {
        if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing)) {
            balances[currency->Currency.Name()] += currency->Amount;
        }
    }
    return balances;
}

class ForgottenRewards : public RunningGame {
protected:
    /// Three days before the game starts (its clock stands at 2026-01-05 12:00), the player did every daily quest and
    /// claimed enough of them to reach the first activity step, but neither that step nor the last quest.
    void LeaveDailyRewardsBehind() {
        ManualClock clock(DateTime(2026, 1, 2, 12));
        // The earlier time holds until the method returns. The whole first session must therefore
        // happen in here, before the game is launched.
        const ScopedClock scoped(clock);
        Engine::GatewayClient client(
            Backend::OpenLocalGateway(data.Path(), Backend::LoadGameMeta(Files::ContentFolder())));
        Engine::PlayerManager manager(client, Engine::NullGatewayClientConfigCache::Instance());
        const Engine::PlayerSnapshot snapshot = manager.Auth({Engine::InternalAuthFactor("device")}).Result();
        // A read-only view built from the sign-in snapshot, used to choose the quests; the changes
        // themselves go through the manager.
        const Model::LumoPlayer player(Engine::Player::ReadOnly(snapshot, manager.GetConfig()),
                                       Model::PlayerUtils::GetGameConfig(manager.GetConfig()));
        for (const Model::PlayerQuestGroup& group : player.QuestsManager.Groups()) {
            // Groups without an activity reward have no step that could be left behind.
            if (group.QuestType() != Model::QuestType::Daily || !group.ActivityReward()) {
                continue;
            }
            std::vector<std::string> done;
            for (const Model::PlayerQuest& quest : group.Quests()) {
                if (quest.State() == Model::QuestState::Active) {
                    done.push_back(quest.Id());
                    // Waits for each command's result, so that the quest is completed before the
                    // claim below names it.
                    manager.ExecuteCommand(Model::CompleteQuestCheatCommand{{}, quest.Id()}).Result();
                }
            }
            const int target = group.ActivityReward()->Description().Entries.front().TargetPoints;
            // Claims as many quests as the first step needs points, but keeps at least one
            // completed and unclaimed. With 5 done and a target of 3 it claims 3; with 4 done and
            // a target of 5 it claims 3 and the step is not reached. The signed size keeps the
            // subtraction from wrapping around.
            const auto claimed = std::min<std::ptrdiff_t>(target, std::ssize(done) - 1);
            manager
                .ExecuteCommand(Model::ClaimQuestRewardCommand{
                    .QuestIds = std::vector<std::string>(done.begin(), done.begin() + claimed)})
                .Result();
        }
    }

    /// Skips and claims each reward screen as it opens; gives the currencies of each.
    std::vector<Balances> ClaimAllShown() {
        std::vector<Balances> shown;
        auto& queue = game->Lobby()->Container()->Container().Resolve<RewardScreensQueue>();
        EXPECT_TRUE(RunUntil([&] { return queue.HasScreensInQueue(); }, 5));
        // Waits until a screen opens or the queue runs dry, then checks which of the two happened.
        // The loop also ends if neither comes in time.
        while (RunUntil([&] { return queue.OpenScreen() != nullptr || !queue.HasScreensInQueue(); }, 3) &&
               queue.OpenScreen() != nullptr) {
            GuiControllerRewardScreen* screen = queue.OpenScreen();
            RunFor(0.1F);
            Click(GuiMap::RewardsScreens::Rewards, "Skip");
            RunFor(0.1F);
            Model::RewardThings things;
            // The cards are read before Claim is clicked, since the click closes the screen that
            // owns them.
            for (const GuiControllerRewardItem* card : screen->Cards()) {
                things.push_back(card->RewardThing());
            }
            shown.push_back(CurrenciesOf(things));
            Click(GuiMap::RewardsScreens::Rewards, "Claim");
            // Waits until this screen has gone, or the next turn would count it twice. The old
            // pointer is only compared here, not followed.
            EXPECT_TRUE(RunUntil([&] { return queue.OpenScreen() != screen; }));
        }
        return shown;
    }
};

// The quests that the server claimed while the player was away come in one screen of their summed rewards, the
// activity step left behind in another, and neither comes again.
TEST_F(ForgottenRewards, AReturningPlayerSeesWhatWasClaimedForThemOnce) {
    LeaveDailyRewardsBehind();
    Launch();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    // Taken before any screen is claimed, so that it can say what is expected. The check after
    // claiming asks the facade for the current state instead.
    const SharedPlayer before = Facade().SharedPlayerState();
    Model::RewardThings claimedForThePlayer;
    for (const Model::QuestDescription& quest : before->QuestsManager.GetUnclaimedQuests()) {
        for (const Model::RewardThing& thing : quest.Rewards.GetAllThings()) {
            claimedForThePlayer.push_back(thing);
        }
    }
    ASSERT_FALSE(claimedForThePlayer.empty());
    // A step's previous state is there only when a past period left something behind. Whether it
    // did depends on the shipped quests, so the expected number of screens is worked out and not
    // fixed at two.
    const bool leftAStep = std::ranges::any_of(before->QuestsManager.ActivityRewards(), [](const auto& entry) {
        return entry.second.GetPreviousState().HasValue();
    });

    const std::vector<Balances> shown = ClaimAllShown();
    ASSERT_EQ(shown.size(), leftAStep ? 2U : 1U);
    EXPECT_EQ(shown.front(), CurrenciesOf(claimedForThePlayer));
    RunFor(0.5F);
    EXPECT_TRUE(Facade().PlayerState().QuestsManager.GetUnclaimedQuests().empty());

    // Enters the main screen again, the point at which leftover rewards would be offered a second
    // time.
    Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    RunFor(1);
    EXPECT_EQ(View(GuiMap::RewardsScreens::Rewards), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Client
