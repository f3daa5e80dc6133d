#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/quests_widget.h"
#include "client/screens/quest_content_part.h"
#include "client/support/gui_stage.h"
#include "client/support/running_game.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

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

// Two slots of rewards, experience beside them, in groups of three digits; only a third thing other than experience is
// an error, and it takes the second slot.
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
        // As the reward screen's card shows the same amounts when the quest is claimed.
        {"thousands",
         {Model::RewardThingCurrency{Model::Currencies::Soft, 2000},
          Model::RewardThingFactionExp{Model::Faction::Hermit, 1500}},
         {"2 000", {}, "1 500"},
         0},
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

/// Where a new quest's badge stands out of its card, or out of the list's viewport that clips it, as a line each.
std::vector<std::string> CutBadges(const SceneObject& list) {
    const Rect visible = list.FindDescendant("Viewport")->Get<RectTransform>().ScreenRect();
    const auto inside = [](const Rect& inner, const Rect& outer) {
        constexpr float slack = 0.5F;
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
               inner.Max().y <= outer.Max().y + slack;
    };
    std::vector<std::string> cut;
    for (const SceneObject* card : list.FindDescendant("Viewport/Items")->Children()) {
        const SceneObject* badge = card->FindChild("New");
        if (!card->IsActiveInHierarchy() || badge == nullptr || !badge->IsActiveInHierarchy()) {
            continue;
        }
        const Rect cardRect = card->Get<RectTransform>().ScreenRect();
        const Rect badgeRect = badge->Get<RectTransform>().ScreenRect();
        if (cardRect.y < visible.y - 0.5F || cardRect.Max().y > visible.Max().y + 0.5F) {
            continue; // a card scrolled partly out shows part of its badge too
        }
        if (!inside(badgeRect, cardRect) || !inside(badgeRect, visible)) {
            cut.push_back(badge->Path() + " stands out of its card or of the list");
        }
    }
    return cut;
}

// A new quest's badge shows whole wherever its card does: on the main screen's quest and on the quest screen, whose
// first card stands at the top of its list.
TEST_F(QuestCards, NewQuestsBadgeShowsWholeOnItsCard) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    RunFor(1);
    SceneObject& main = *View(GuiMap::MainScreen);
    SceneObject& widgetList = *main.FindDescendant("Quests/Part/List");
    ASSERT_TRUE(widgetList.FindDescendant("Viewport/Items")->ChildCount() > 0);
    ASSERT_TRUE(widgetList.FindDescendant("Viewport/Items")->Child(0).FindChild("New")->IsActiveInHierarchy());
    EXPECT_EQ(CutBadges(widgetList), std::vector<std::string>());

    Click(GuiMap::MainScreen, "All");
    ASSERT_TRUE(RunToLobbyState("QuestScreenState"));
    RunFor(1);
    SceneObject& screenList = *View(GuiMap::QuestsScreen)->FindDescendant("Quests/List");
    EXPECT_EQ(CutBadges(screenList), std::vector<std::string>());

    // The badge speaks the player's language, and its word fits it.
    const auto caption = [&] {
        return screenList.FindDescendant("Viewport/Items")->Child(0).FindDescendant("New/Caption")->Get<Label>().Text();
    };
    EXPECT_EQ(caption(), "New");
    Service<ILocalizationManager>().SetCurrentLang(SystemLanguage::German);
    RunFor(0.2F);
    EXPECT_EQ(caption(), "Neu");
    EXPECT_THAT(MisfitTexts(*screenList.FindDescendant("Viewport/Items")->Child(0).FindChild("New")),
                testing::IsEmpty());
}

} // namespace
} // namespace Qel::Lumo::Client
