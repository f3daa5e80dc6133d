/*
 * Checks how the GUI finds, loads and fits its views: loading steps, icon colours, template
 * overrides, window packs, screen fitting and template errors. Tests that need a GUI share the
 * stage, under the alias Registry, while the window test builds a small world with types and
 * assets of its own. The tests move time themselves, through Run, Frames or Tick, so that a state
 * can be read at a chosen moment.
 */
#include "client/gui/registry/loading_step.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/gui/registry/view_resolver.h"
#include "client/gui/registry/window_manager.h"
#include "client/gui/widgets/transform_extensions.h"
#include "client/support/gui_stage.h"
#include "platform/input/screen.h"
#include "platform/support/test_world.h"
#include "platform/ui/rect_transform.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using Registry = GuiStage;

// Throws after the wait, so the failure comes up while the routine is being driven and not when it
// is made.
Routine Work(double seconds, bool fails) {
    co_yield RoutineSystemWaitForSeconds(seconds);
    if (fails) {
        throw IOException("no shaders");
    }
}

TEST_F(Registry, ALoadingStepEndsAsItsRoutineDoes) {
    IEnumeratorLoadingStep sound(*processes, Work(0.2, false), 10);
    IEnumeratorLoadingStep broken(*processes, Work(0.2, true), 10);
    // Both steps are started before time moves, so the same runs carry both past their 0.2
    // seconds.
    const auto succeeding = sound.Loading();
    const auto failing = broken.Loading();
    // After 0.1 of the 0.2 seconds the step is still loading; the next run brings the total to
    // 0.3, past the end.
    Run(0.1F);
    EXPECT_EQ(succeeding->Status(), LoadingStatus::Loading);
    Run(0.2F);
    EXPECT_EQ(succeeding->Status(), LoadingStatus::Success);
    EXPECT_EQ(failing->Status(), LoadingStatus::Failed);
    // The exception does not escape Run: it shows as a Failed status and one logged error that
    // carries its text.
    EXPECT_EQ(log.TakeErrors("no shaders"), 1);
}

TEST_F(Registry, IconColoursIgnoreCaseAndGeneratedPrefixes) {
    const PlayerIconColorProvider icons(assets);
    // What follows the prefix decides, by its first character: 12 and 19 share the 1, while 12 and
    // 22 share just their last digit and differ.
    EXPECT_EQ(icons.GetByNick("Player 12"), icons.GetByNick("BOT #19"));
    EXPECT_NE(icons.GetByNick("Player 12"), icons.GetByNick("Player 22"));
    // The shared first letter differs in case and is Cyrillic, so folding ASCII letters alone
    // would not make these equal.
    EXPECT_EQ(icons.GetByNick("Жук"), icons.GetByNick("жало"));
    // Nothing is left after the prefix here, and the first available colour stands in.
    EXPECT_EQ(icons.GetByNick("Player Bot #"),
              assets.Load<PlayerIconConfig>(PlayerIconConfig::Path)->availableIconColors.front());
}

TEST_F(Registry, TheFirstActiveEventWinsOverThePlatformVariant) {
    const auto config = assets.Load<GuiOverrideConfig>(GuiOverrideConfig::Path);
    config->overrides["view"] = {{"pc"}, {"ios"}};
    config->eventsConfig["winter"].overrideEventViews["view"].pcTemplatePath = {"winter"};
    config->eventsConfig["spring"].overrideEventViews["view"].iosTemplatePath = {"spring"};

    using enum RuntimePlatform;
    // An event without an entry for the view, such as autumn, is passed over, and the platform
    // variant applies. With spring first, the search stops there although spring has no pc
    // template: the result is the plain name "view", neither winter's template nor "pc". Android
    // has no variant, so it gets the plain name too.
    const std::tuple<RuntimePlatform, std::vector<std::string>, const char*> cases[] = {
        {LinuxPlayer, {}, "pc"},
        {IPhonePlayer, {"autumn"}, "ios"},
        {Android, {}, "view"},
        {LinuxPlayer, {"autumn", "winter", "spring"}, "winter"},
        {LinuxPlayer, {"spring", "winter"}, "view"},
    };
    for (const auto& [platform, events, expected] : cases) {
        GuiViewResolver resolver(container.Resolve<IResourceContextManager>(), platform);
        // The callable refers to this case's events, so the resolver must not outlive its turn of
        // the loop.
        resolver.Setup([&] { return events; });
        EXPECT_EQ(resolver.GetViewDescription("view").PathToTemplate(), expected);
    }
}

TEST(Windows, APackReplacesThePreviousOne) {
    struct Hud final : BaseWindow {};
    struct Menu final : BaseWindow {};
    Testing::TestWorld stage;
    // The assets below name their types by these strings, so the types are registered before any
    // pack is loaded.
    stage.assets.Types().Add<WindowsPackSettings>("WindowsPackSettings");
    stage.assets.Types().Add<Hud>("Hud");
    stage.assets.Types().Add<Menu>("Menu");
    stage.Write("Hud", "Hud: {ignoreAutoClose: true}");
    stage.Write("Menu", "Menu: {}");
    // The pack name goes into the path: load("Both") finds UI/BothWindowsPack.
    stage.Write("UI/BothWindowsPack", "{type: WindowsPackSettings, windows: [Hud, Menu], startWindow: Hud}");

    auto& windows = stage.world.Create("Windows").Add<WindowManager>();
    const auto load = [&](const char* pack) {
        // Drives the routine by hand until Update reports the end, ticking the world in between so
        // that whatever it waits for can move on.
        for (Routine loading = windows.LoadWindowsPackWithDelay(pack, true); !loading.Update(0);) {
            stage.world.Tick(0);
        }
    };

    load("Both");
    ASSERT_TRUE(windows.IsReady());
    const Ref<Hud> hud = windows.GetWindowInstance<Hud>();
    EXPECT_FALSE(windows.GetWindowInstance<Menu>()->Object().IsActive());
    // Hud ignores auto-closing and stays open beside Menu; the second true below closes it all the
    // same.
    windows.ShowWindow<Menu>(true);
    EXPECT_TRUE(hud->Object().IsActive());
    windows.ShowWindow<Menu>(true, true);
    EXPECT_FALSE(hud->Object().IsActive());

    load("Missing");
    // The old windows go even though the new pack cannot be found, so the reference held from
    // before turns false.
    EXPECT_FALSE(hud);
    EXPECT_FALSE(windows.IsReady());
    EXPECT_EQ(stage.log.TakeErrors("Window asset is empty"), 1);
}

TEST_F(Registry, ViewsFitWideScreensAndTheSafeArea) {
    Show("children: [{name: Safe, Rect: {}, FitterSafeArea: {}}]", std::make_shared<ModelsComponentContainer>());
    auto& screen = world.Get<Screen>();
    screen.SetMode({2400, 1080});
    player.Frames(2);
    EXPECT_EQ(View().Get<RectTransform>().Size(), (Vector2{2400, 1080}));

    screen.SetMode({960, 2000});
    screen.SetSafeArea(Rect{0, 0, 960, 1500});
    player.Frames(2);
    // The 960 pixels of width become 1920 units, a factor of two, so the safe height of 1500
    // becomes 3000 and leaves out the rest of the 2000.
    EXPECT_LT(Distance(Part("Safe").Get<RectTransform>().Size(), {1920, 3000}), 0.01F);
}

TEST_F(Registry, ATemplateThatNamesAMissingTextDoesNotLoad) {
    // The misspelt key stands on the second line, which is the line the message has to name.
    const std::string path = content.Add("Typo", "Label: {}\nRichTextLocalizer: gdpr_titel");
    EXPECT_EQ(Testing::ThrownMessage([&] { return &assets.Template(path); }),
              "Test/Typo.yaml:2: there is no text 'gdpr_titel'");
}

TEST(BorderPoint, LiesOnTheLineFromTheCentre) {
    const Rect map{0, 0, 10, 4};
    // The centre is (5, 2), so the offset to the point is (15, 1). A third of it reaches the right
    // edge at x = 10, and y is then 2 + 1/3 = 7/3. The point in the next check lies inside and
    // comes back unchanged.
    EXPECT_EQ(GetNearPositionOnRect(map, {20, 3}), (Vector2{10, 7.0F / 3}));
    EXPECT_EQ(GetNearPositionOnRect(map, {9, 3.5F}), (Vector2{9, 3.5F}));
}

} // namespace
} // namespace Qel::Lumo::Client
