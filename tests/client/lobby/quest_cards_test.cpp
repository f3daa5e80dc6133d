#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/quests_widget.h"
#include "client/screens/quest_content_part.h"
#include "client/support/running_game.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Client {
namespace {

using Model::RewardThing;

/// What one card shows of its rewards: the two slots and the experience beside them.
struct ShownRewards {
    std::string first;
    Maybe<std::string> second;
    Maybe<std::string> experience;

    bool operator==(const ShownRewards&) const = default;
};

struct RewardsCase {
    const char* name;
    std::vector<RewardThing> things;
    ShownRewards shown;
    int errors;
};

const Engine::Currency Tokens("vezavid_character_token");

class QuestCards : public RunningGame {
protected:
    GuiControllerQuestContentPart& Part() {
        DiContainer& lobby = game->Lobby()->Container()->Container();
        return lobby.Resolve<GuiScreensCache>()
            .Get<GuiControllerMainScreen>(GuiMap::MainScreen)
            .QuestsWidget()
            .QuestContentPart();
    }

    /// A quest of the player that gives these things, on a card of its own.
    ShownRewards Show(const std::vector<RewardThing>& things) {
        auto description = std::make_shared<Model::QuestDescription>();
        description->Id = "bounty";
        Model::RewardsGroup group;
        for (const RewardThing& thing : things) {
            group.Entries.push_back({.Thing = thing});
        }
        group.Volume = static_cast<int>(things.size());
        description->Rewards = {.Id = "bounty_reward", .Groups = {group}};
        Part().FillQuests({Model::PlayerQuest(Facade().PlayerState().Raw, description)}, false, false);
        const ModelsComponentContainer& card =
            *Part().SubModel().Get<ModelComponentDictionaryComponentsContainer>("questsContainer").Model["bounty"];
        const auto text = [&](const char* id) { return card.Get<ModelComponentText>(id).TextOrEmpty(); };
        const auto flag = [&](const char* id) { return card.Get<ModelComponentBool>(id).Value.Value(); };
        return {text("rewardAmount"),
                flag("hasSecondReward") ? Maybe<std::string>(text("secondRewardAmount")) : Maybe<std::string>(),
                flag("hasExp") ? Maybe<std::string>(text("expAmount")) : Maybe<std::string>()};
    }
};

// Two slots of rewards, experience beside them; only a third thing other than experience is an error, and it takes
// the second slot.
TEST_F(QuestCards, ExperienceTakesNoSlotAndOnlyAThirdRewardIsAnError) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    const Model::RewardThingCurrency silver{Model::Currencies::Soft, 100};
    const Model::RewardThingCurrency gold{Model::Currencies::Hard, 5};
    const Model::RewardThingCurrency tokens{Tokens, 3};
    const Model::RewardThingFactionExp experience{Model::Faction::Hermit, 20};
    const RewardsCase cases[] = {
        {"silver and experience", {silver, experience}, {"100", {}, "20"}, 0},
        {"experience before two things", {experience, silver, gold}, {"100", "5", "20"}, 0},
        {"three things", {silver, gold, tokens}, {"100", "3", {}}, 1},
    };
    for (const RewardsCase& rewards : cases) {
        SCOPED_TRACE(rewards.name);
        EXPECT_EQ(Show(rewards.things), rewards.shown);
        EXPECT_EQ(log.TakeErrors("Quest row supports only 2 rewards at max. QuestId: bounty"), rewards.errors);
    }
}

// The main quest's own button leads where the card does: that of the first battle into the hangar.
TEST_F(QuestCards, GoOnTheMainScreensQuestLeadsWhereTheQuestDoes) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    Click(GuiMap::MainScreen, "Go");
    EXPECT_TRUE(RunToLobbyState("HangarState"));
}

} // namespace
} // namespace Qel::Lumo::Client
