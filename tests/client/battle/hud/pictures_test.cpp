#include "client/scene/hud_queries.h"
#include "client/support/battle_screens.h"
#include "client/support/gui_stage.h"
#include "platform/input/screen.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/display.h"
#include "shared/physics/transform_components.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The screens of a battle at the smallest, the most common and a large screen size. With LUMO_PICTURES set to a
/// folder, each is also photographed there.
class Pictures : public BattleScreens {
protected:
    using Size = PictureSize;

    void EnterAt(Size size) {
        _size = size;
        options.window.reset();
        if (PictureFolder()) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            options.window = WindowOptions{.width = size.width, .height = size.height, .hidden = true};
        }
        Enter({.map = "VezavidTerminal"});
        World().Get<Screen>().SetMode({size.width, size.height});
    }

    /// Checks what the screen shows, and photographs it.
    void Look(const std::string& name) {
        SCOPED_TRACE(name);
        RunFor(0.1F);
        ExpectFinishedLook();
        EXPECT_THAT(MisfitTexts(World().FindFirst<UiSceneObjectReferences>()->Object()), testing::IsEmpty());
        if (const auto folder = PictureFolder()) {
            game->GetDisplay()->Photograph().SavePng(*folder /
                                                     Format("{0}_{1}x{2}.png", name, _size.width, _size.height));
        }
    }

    /// Puts the player's robot down behind the nearest enemy robot, facing it.
    void GoNearAnEnemy() {
        for (int attempt = 0; attempt < 40; ++attempt, RunFor(0.5F)) {
            for (const ServerEntity& actor : Ecs().server().GetGroup(ServerMatcher::Bot)) {
                const ClientEntity* enemy = HudQueries::FindRobotOf(Ecs(), &actor);
                if (!enemy || !TeamUtils::IsEnemy(actor, *Actor())) {
                    continue;
                }
                const Vector3 back = Normalized(Eye().Forward().WithY(0)) * 24;
                if (const auto stand = World().Get<Navigation>().NearestPoint(enemy->position().value - back, 1)) {
                    ClientEntity& robot = *Ref<ClientEntity>(Robot());
                    robot.ReplacePosition({*stand + Vector3::Up});
                    ViewControllerCompanion::FindView(robot)->Transform().SetPosition(robot.position().value);
                    RunFor(1);
                    if (Robot() && Robot()->hasAimTarget()) {
                        return;
                    }
                }
            }
        }
    }

    /// Each quest's bar reaches as far as its numbers say: the fill, with what the battle added on top, or all of it.
    void ExpectQuestBarsAsCounted() {
        const SceneObject& cards = Part(GuiMap::MatchResultsScreen, "Quests/List/Viewport/Items");
        ASSERT_GT(cards.ChildCount(), 0);
        for (const SceneObject* card : cards.Children()) {
            const SceneObject& bar = *card->FindDescendant("Bar");
            const double counted = std::stod(TextIn(*card, "Count/Current")) / std::stod(TextIn(*card, "Count/Total"));
            double shown = bar.FindChild("Fill")->Get<Image>().FillAmount();
            if (const SceneObject& gained = *bar.FindChild("New"); gained.IsActiveInHierarchy()) {
                shown = std::max(shown, static_cast<double>(gained.Get<RectTransform>().AnchorMax().x));
            }
            if (bar.FindChild("Full")->IsActiveInHierarchy()) {
                shown = 1;
            }
            EXPECT_NEAR(shown, counted, 0.01) << TextIn(*card, "Description");
        }
    }

private:
    Size _size{};
};

TEST_F(Pictures, TheBattlesScreensShowEverythingAndKeepTheirTextsInsideAtEverySize) {
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}, Size{3840, 2160}}) {
        EnterAt(size);
        StartBattle();
        RunFor(1.5F);
        Look("spawn");

        Deploy();
        RunFor(20);
        GoNearAnEnemy();
        Devices().FeedButton(MouseButton::Left, true);
        RunFor(1.5F);
        Look("fight");
        Devices().FeedButton(MouseButton::Left, false);
        // A new player reads here how to move, fire and use the ability.
        std::vector<std::string> hints;
        for (const Label* label : Part(GuiMap::WeaponGroupHudPanel, "Keys").FindAllInChildren<Label>()) {
            hints.push_back(label->Text());
        }
        EXPECT_THAT(hints, testing::IsSupersetOf({"WASD", "Move", "Fire", "Space", "Ability"}));
        // The cursor's hint reads over a bright sky as well: it stands on a dark plate that holds its key and words.
        const SceneObject& cursorHint = Part(GuiMap::BattleCommonControlPanelScreen, "Hint");
        const Image* plate = cursorHint.Find<Image>();
        ASSERT_NE(plate, nullptr) << "the cursor's hint has no plate";
        EXPECT_GE(plate->GetColor().a, 0.5F);
        EXPECT_LT(plate->GetColor().r + plate->GetColor().g + plate->GetColor().b, 0.6F);
        const Rect plateRect = cursorHint.Get<RectTransform>().ScreenRect();
        for (const SceneObject* part : cursorHint.Children()) {
            if (part->IsActiveInHierarchy()) {
                const Rect box = part->Get<RectTransform>().ScreenRect();
                EXPECT_EQ(plateRect.Intersection(box), box) << part->Path();
            }
        }

        Press(KeyCode::M);
        RunFor(1);
        Look("map");
        const Rect map = Part(GuiMap::MiniMapFullScreen, "Frame").Get<RectTransform>().ScreenRect();
        for (const char* hint : {"Keys", "Now"}) {
            EXPECT_FALSE(map.Overlaps(Part(GuiMap::WeaponGroupHudPanel, hint).Get<RectTransform>().ScreenRect()))
                << "the map covers the " << hint << " hints";
        }
        Press(KeyCode::M);

        EndMatch(Team::A);
        ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::EndMatchTitleScreen); }, 5));
        RunFor(1);
        Look("victory");
        ASSERT_TRUE(RunUntil(
            [this] { return Shows(GuiMap::MatchResultsScreen) && !Shows(GuiMap::MatchResultsScreen, "Blocker"); }, 10));
        RunFor(3);
        Look("league");
        ClickOn(Part(GuiMap::MatchResultsScreen, "Next"));
        RunFor(3);
        Look("highlights");
        ClickOn(Part(GuiMap::MatchResultsScreen, "Next"));
        RunFor(2);
        Look("scoreboard");
        ClickOn(Part(GuiMap::MatchResultsScreen, "Next"));
        RunFor(8);
        Look("rewards");
        ExpectQuestBarsAsCounted();
        // What the faction's next level gives stands inside its panel, within the panel's margins.
        const Rect panel =
            Part(GuiMap::MatchResultsScreen, "Exits/Page/Progress/NextLevel").Get<RectTransform>().ScreenRect();
        const SceneObject& rewards = Part(GuiMap::MatchResultsScreen, "Exits/Page/Progress/NextLevel/Cards");
        EXPECT_GT(rewards.ChildCount(), 0);
        for (const SceneObject* card : rewards.Children()) {
            const Rect box = card->Get<RectTransform>().ScreenRect();
            EXPECT_TRUE(box.x > panel.x - 1 && box.Max().x < panel.Max().x + 1) << card->Path();
        }
        // The ways out collect what the quests pay: a card has no claim of its own here.
        EXPECT_FALSE(Part(GuiMap::MatchResultsScreen, "Quests").FindDescendant("Here")->IsActiveInHierarchy());
    }
}

} // namespace
} // namespace Qel::Lumo::Client
