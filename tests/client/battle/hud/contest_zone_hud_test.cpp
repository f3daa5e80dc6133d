#include "client/app/game_content.h"
#include "client/battle/hud/score/contest_zone_hud.h"
#include "client/core/resources/loading_operation.h"
#include "client/gui/registry/gui_map.h"
#include "client/support/gui_stage.h"
#include "platform/animation/animator.h"
#include "shared/simulation/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

struct ContestZoneHud : GuiStage {
    ContestZoneHud() : GuiStage(GameContent()) {
        container.BindReference<SceneWorld>(world);
        const auto download =
            container.Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Battle);
        Run(0.1F);
        panel = Open<GuiControllerContestZoneHud>(GuiMap::ContestZoneHudPanel, ShowDialogOptions::DefaultScreenOption);
    }

    float Slider() const { return Part("Panel").Get<Animator>().GetFloat("slider"); }

    std::shared_ptr<GuiControllerContestZoneHud> panel;
};

TEST_F(ContestZoneHud, CountsDownThenShowsTheCountsAndGlidesTheSliderAtATenthASecond) {
    panel->UpdateActivatingState(4.2F);
    Run(0.1F);
    EXPECT_EQ(TextOf("Seconds"), "5");
    panel->UpdateActivatingState(4.0F);
    Run(0.1F);
    EXPECT_EQ(TextOf("Seconds"), "4");
    EXPECT_TRUE(Part("Opening").IsActive());

    panel->UpdateContestState(0, 2, 0.8F, 0.6F, 1);
    Run(0.1F);
    EXPECT_TRUE(Part("Contest").IsActive());
    EXPECT_EQ(TextOf("OurCount"), "0");
    EXPECT_EQ(TextOf("TheirCount"), "2");
    EXPECT_EQ(sound.played, std::vector{UISoundEventTypes::ZoneOfContestActivation});
    Run(1.4F);
    EXPECT_NEAR(Slider(), 0.725F, 0.02F) << "three quarters of the way at half the time, as the default ease goes";
    Run(1.6F);
    EXPECT_NEAR(Slider(), 0.8F, 0.001F);
}

TEST_F(ContestZoneHud, EndsInAWinALossOrADrawWithTheirSounds) {
    for (const auto& [own, enemy, shown, heard] : {std::tuple(3, 0, "Win", Some(UISoundEventTypes::ZoneOfContestWin)),
                                                   {0, 5, "Lose", Some(UISoundEventTypes::ZoneOfContestLose)},
                                                   {0, 0, "Draw", Maybe<UISoundEventTypes>()}}) {
        SCOPED_TRACE(shown);
        panel->UpdateContestState(1, 1, 0.5F, 0, 0);
        sound.played.clear();
        panel->UpdateEndingState(own, enemy);
        Run(0.2F);
        EXPECT_TRUE(Part("Result").IsActive());
        EXPECT_TRUE(Part(shown).IsActive());
        EXPECT_EQ(sound.played, heard ? std::vector{*heard} : std::vector<UISoundEventTypes>{});
    }
}

} // namespace
} // namespace Qel::Lumo::Client
