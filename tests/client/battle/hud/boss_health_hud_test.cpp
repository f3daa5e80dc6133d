/*
 * Opens the boss health panel on a test stage with the game's content and checks what it draws. A
 * test hands a model to UpdateModel, runs a short stretch of time so that the panel can take it
 * up, and then reads the scene objects by name. This covers the colours of the segments by side,
 * their fill and width, and the reuse of backgrounds. The last test needs no panel and checks the
 * static mapping of sides.
 */
#include "client/app/game_content.h"
#include "client/battle/hud/bars/boss_health_hud.h"
#include "client/battle/hud/bars/hp_bar_ui_data.h"
#include "client/core/resources/loading_operation.h"
#include "client/gui/registry/gui_map.h"
#include "client/support/gui_stage.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

struct BossHealthHud : GuiStage {
    BossHealthHud() : GuiStage(GameContent()) {
        // The battle's assets are requested and given time to load before the panel is opened.
        const auto download =
            container.Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Battle);
        Run(0.1F);
        panel = Open<GuiControllerBossHealthHud>(GuiMap::BossHealthHudPanel, ShowDialogOptions::DefaultScreenOption);
    }

    void Show(Team player, std::vector<int> segments) {
        const HpBarUiData data{.HealthProgress = 0.5F,
                               .TotalSegments = static_cast<int>(segments.size()),
                               .AvailableSegments = static_cast<int>(segments.size())};
        panel->UpdateModel(player, true, data, segments, "Sentinel");
        Run(0.1F);
    }

    /// The backgrounds that are shown, left to right.
    std::vector<const Image*> Backgrounds() const {
        std::vector<const Image*> shown;
        for (const SceneObject* child : Part("Backgrounds").Children()) {
            // Backgrounds that are no longer needed stay as children with their image switched
            // off, so counting the children would give too many.
            if (const auto* image = child->Find<Image>(); image != nullptr && image->IsEnabled()) {
                shown.push_back(image);
            }
        }
        return shown;
    }

    std::shared_ptr<GuiControllerBossHealthHud> panel;
};

TEST_F(BossHealthHud, ColoursEachSegmentBySideAsThePlayerSeesIt) {
    // Segment 0 belongs to team A, 1 to team B and -1 to neither, so team B must see the first as
    // the enemy's and the second as its own.
    Show(Team::B, {0, 1, -1});
    EXPECT_TRUE(Part("Panel").IsActive());
    EXPECT_EQ(TextOf("Name"), "Sentinel");
    const auto shown = Backgrounds();
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0]->GetColor(), *Color::FromHex("#ff4b3a70")) << "team A's segment is theirs for team B";
    EXPECT_EQ(shown[1]->GetColor(), *Color::FromHex("#3d9bff70"));
    EXPECT_EQ(shown[2]->GetColor(), *Color::FromHex("#ffffff14"));
    EXPECT_LT(shown[0]->Element().AnchoredPosition().x, shown[1]->Element().AnchoredPosition().x);

    Show(Team::A, {0, 1, -1});
    // The same segment now has the colour that team B saw on its own one.
    EXPECT_EQ(Backgrounds()[0]->GetColor(), *Color::FromHex("#3d9bff70"));

    panel->UpdateModel(false);
    Run(0.1F);
    EXPECT_FALSE(Part("Panel").IsActive());
}

TEST_F(BossHealthHud, FillsItsSegmentsByTheBossHealthAcrossTheWholeBar) {
    // Far from the boss, the bar is made while it is hidden.
    panel->UpdateModel(false);
    Run(0.1F);
    // Four segments at 0.625 make 2.5: two are full, one is half full and one is empty.
    const HpBarUiData data{
        .HealthProgress = 0.625F, .DeferredDamageProgress = 0.625F, .TotalSegments = 4, .AvailableSegments = 4};
    panel->UpdateModel(Team::A, false, data, {-1, -1, -1, -1}, "Sentinel");
    Run(0.1F);
    panel->UpdateModel(Team::A, true, data, {-1, -1, -1, -1}, "Sentinel");
    Run(0.1F);
    const float barWidth = Part("Bar").Get<RectTransform>().Size().x;
    float filled = 0;
    float width = 0;
    int shown = 0;
    for (const SceneObject* child : Part("Bar/Health").Children()) {
        if (const auto& segment = child->Get<Image>(); segment.IsEnabled() && child->IsActive()) {
            ++shown;
            // A fill amount may lie outside 0 to 1, and only the part within it is drawn, so each
            // is clamped before adding up.
            filled += std::clamp(segment.FillAmount(), 0.0F, 1.0F);
            width += segment.Element().Size().x;
            EXPECT_GT(segment.Element().Size().y, 10);
        }
    }
    EXPECT_EQ(shown, 4);
    EXPECT_FLOAT_EQ(filled, 2.5F) << "two and a half segments of four";
    EXPECT_GT(width, barWidth * 0.9F);
    for (const Image* background : Backgrounds()) {
        // An equal share would be a quarter of the bar; a fifth leaves room for gaps between the
        // segments.
        EXPECT_GT(background->Element().Size().x, barWidth / 5);
    }
}

TEST_F(BossHealthHud, KeepsTheBackgroundsItMadeAndShowsOneForABossWithoutSegments) {
    Show(Team::A, {-1, -1, -1, -1, -1});
    Show(Team::A, {-1, -1, -1});
    // Going from five segments to three destroys nothing: all five objects remain and three are
    // shown.
    EXPECT_EQ(Part("Backgrounds").ChildCount(), 5);
    EXPECT_EQ(Backgrounds().size(), 3U);
    Show(Team::A, {});
    EXPECT_EQ(Backgrounds().size(), 1U);
}

TEST(BossSegmentType, SwapsTheTwoSidesForTeamBOnly) {
    // Team A keeps 0 and 1 as they are, team B has them exchanged, and -1 stays -1. In the result
    // 0 is the viewer's own side and 1 the other.
    for (const auto& [team, id, type] :
         {std::tuple(Team::A, 0, 0), {Team::A, 1, 1}, {Team::B, 0, 1}, {Team::B, 1, 0}, {Team::B, -1, -1}}) {
        EXPECT_EQ(GuiControllerBossHealthHud::GetSegmentType(team, id), type) << team.ToString() << " " << id;
    }
}

} // namespace
} // namespace Qel::Lumo::Client
