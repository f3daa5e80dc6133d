#include "client/app/finish_game_service.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "client/scene/camera_manager.h"
#include "client/support/battle_screens.h"
#include "ecs_world/server_context.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/input/screen.h"
#include "platform/physics/colliders.h"
#include "platform/support/ui_driver.h"
#include "platform/support/virtual_desktop.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "shared/entities/core_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Client {
namespace {

/// A new player in a real window, with the mouse and keys of a real X server: the tutorial battle, and the lobby's
/// tour after the next battle, doing only what the prompts and the highlights say.
class TutorialOnTheDesktop : private Testing::VirtualDesktop, public BattleScreens {
protected:
    TutorialOnTheDesktop() {
        options.window = WindowOptions{"Lumo", 1280, 720};
        options.skipsTutorials = false;
        waitsForPeers = true;
    }

    static void Do(const std::string& command) { ASSERT_EQ(std::system(("xdotool " + command).c_str()), 0) << command; }

    void ClickAt(Vector2 point) {
        game->Frame(FrameSeconds);
        Do(Format("search --name Lumo windowfocus --sync mousemove --window %1 {0} {1} click 1", RoundToInt(point.x),
                  World().Get<Screen>().Height() - RoundToInt(point.y)));
        RunFor(0.5F);
    }

    bool HasReported(const std::string& step) const {
        return std::ranges::count(analytics->Values("tutorial_core", "step"), step) > 0;
    }

    /// Whether a press there reaches that object, and not one in front of it.
    bool Reaches(Vector2 point, const SceneObject& object) {
        const RectTransform* hit = World().Get<UiSystem>().HitTest(point);
        for (const SceneObject* above = hit != nullptr ? &hit->Object() : nullptr; above != nullptr;
             above = above->Parent()) {
            if (above == &object) {
                return true;
            }
        }
        return false;
    }

    /// The centre of the control, when a press there reaches it.
    Maybe<Vector2> PressOn(SceneObject& object) {
        const Vector2 point = Testing::UiDriver::CenterOf(object);
        return Reaches(point, object) ? Maybe<Vector2>(point) : Maybe<Vector2>();
    }

    /// What a player who does as told clicks next: the narrator's button, what is highlighted, or else the way on
    /// from a battle's results and a pop-up.
    Maybe<Vector2> NextClick() {
        for (Control* control : World().FindAll<Control>()) {
            if (control->IsUsable() && control->Object().Name() == "NarratorContinue") {
                return PressOn(control->Object());
            }
        }
        for (RectTransform* rect : World().FindAll<RectTransform>()) {
            if (rect->Object().Tag() == "Highlight" && rect->Object().IsActiveInHierarchy()) {
                if (const Maybe<Vector2> point = PointAt(rect->Object())) {
                    return point;
                }
            }
        }
        for (const std::string_view way : {"Next", "ClaimAll", "Claim"}) {
            for (Control* control : World().FindAll<Control>()) {
                if (control->IsUsable() && control->Object().Name() == way) {
                    if (const Maybe<Vector2> point = PressOn(control->Object())) {
                        return point;
                    }
                }
            }
        }
        return {};
    }

    /// A highlight within a button, or beside it, points at the button; one on its own marks a robot's title.
    Maybe<Vector2> PointAt(SceneObject& highlight) {
        for (SceneObject* sibling : highlight.Parent()->Children()) {
            if (const auto* control = sibling->Find<Control>(); control != nullptr && control->IsUsable()) {
                return PressOn(*sibling);
            }
        }
        for (SceneObject* above = highlight.Parent(); above != nullptr; above = above->Parent()) {
            if (above->Find<Control>() != nullptr) {
                return PressOn(*above);
            }
        }
        const Vector2 title = RectTransform::Of(highlight).ScreenRect().Center();
        Maybe<Vector2> robot;
        for (const MetaEntityReference* reference : World().FindAll<MetaEntityReference>()) {
            const Vector3 point = World().FindFirst<MetaCamera>()->Camera().WorldToScreen(
                reference->Object().Get<Collider>().WorldBounds().center);
            if (point.z > 0 && (!robot || Distance({point.x, point.y}, title) < Distance(*robot, title))) {
                robot = Vector2{point.x, point.y};
            }
        }
        return robot;
    }
};

TEST_F(TutorialOnTheDesktop, ANewPlayerWinsTheTutorialBattleAndIsLedThroughTheLobbyIntoTheNextBattle) {
    Launch();
    ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState" && Robot() != nullptr; }, 60));
    EXPECT_EQ(Ecs().client().game().map, "VezavidTutorial");

    ASSERT_TRUE(RunUntil([this] { return HasReported("spawned"); }));
    for (int sweep = 0; sweep < 60 && !HasReported("look"); ++sweep) {
        Do(sweep % 2 == 0 ? "mousemove_relative -- 30 0" : "mousemove_relative -- -30 0");
        RunFor(0.1F);
    }
    ASSERT_TRUE(RunUntil([this] { return HasReported("look"); }));
    Do("keydown w");
    ASSERT_TRUE(RunUntil([this] { return HasReported("move"); }));
    Do("keyup w");
    Do("mousedown 1");
    ASSERT_TRUE(RunUntil([this] { return HasReported("kill"); }, 180));
    Do("mouseup 1");
    ASSERT_TRUE(RunUntil([this] { return Service<IFinishGameService>().GameResult().WinnerTeam == Team::A; }, 30));

    // The tutorial battle leads into the next one, which the test brings to its end.
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::SpawnScreen, "Spawn"); }, 120));
    ClickAt(Testing::UiDriver::CenterOf(Part(GuiMap::SpawnScreen, "Spawn")));
    ASSERT_TRUE(RunUntil([this] { return Robot() != nullptr; }));
    EndMatch(Team::A);

    // Its results, and then the lobby's tour, to the button that starts the battle after.
    const auto isTourOver = [this] { return analytics->Values("tutorial_meta", "step").size() == 5; };
    for (int click = 0; click < 60 && !isTourOver(); ++click) {
        Maybe<Vector2> next;
        ASSERT_TRUE(RunUntil([&] { return isTourOver() || (next = NextClick()).HasValue(); }, 60))
            << game->StateName() << " " << game->LobbyStateName();
        if (next) {
            ClickAt(*next);
        }
    }
    EXPECT_THAT(analytics->Values("tutorial_meta", "step"),
                testing::ElementsAre("meta_s1_welcome", "meta_s2_hangar", "meta_s3_upgrade", "meta_s4_quests",
                                     "meta_s5_battle"));
    EXPECT_TRUE(RunUntil([this] { return game->StateName() == "GameState"; }, 60));
}

} // namespace
} // namespace Qel::Lumo::Client
