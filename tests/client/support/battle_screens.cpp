/*
 * Reads and clicks the screens of a running battle, and steers its match through the hosted room.
 * Lookups go through Part, so a wrong path under a shown view throws instead of passing for a
 * hidden object. Clicks and waits run frames, so the battle moves on during them.
 */
#include "client/support/battle_screens.h"

#include <regex>

#include "client/support/gui_stage.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/label.h"
#include "shared/rules/game_components.h"
#include "shared/services/time_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {

SceneObject& BattleScreens::Part(std::string_view view, std::string_view path) {
    SceneObject* part = View(view) ? View(view)->FindDescendant(path) : nullptr;
    if (!part) {
        throw KeyNotFoundException(Format("No '{0}' is shown in {1}", path, view));
    }
    return *part;
}

bool BattleScreens::Shows(std::string_view view, std::string_view path) {
    // A view that is not up gives false, but a missing part of a view that is up throws.
    return View(view) && Part(view, path).IsActiveInHierarchy();
}

std::string BattleScreens::TextOf(std::string_view view, std::string_view path) {
    return Part(view, path).Get<Label>().Text();
}

std::string BattleScreens::TextIn(const SceneObject& object, std::string_view path) {
    return Ref<SceneObject>(object.FindDescendant(path))->Get<Label>().Text();
}

void BattleScreens::ClickOn(SceneObject& object) {
    // The driver runs the battle's frames through this callback while it clicks.
    Testing::UiDriver(World(), [this] { game->Frame(FrameSeconds, false); }).Click(object);
    RunFor(0.1F);
}

void BattleScreens::Deploy() {
    ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::SpawnScreen, "Spawn"); }));
    ClickOn(Part(GuiMap::SpawnScreen, "Spawn"));
    ASSERT_TRUE(RunUntil([this] { return Robot() != nullptr && !View(GuiMap::SpawnScreen); }, 2));
}

void BattleScreens::ExpectFinishedLook() {
    const SceneObject& gui = World().FindFirst<UiSceneObjectReferences>()->Object();
    std::vector<std::string> unbound = UnboundIds(gui);
    // The crosshair is bound by hand, and a page of the results that was not asked for stays unbound and hidden.
    const std::regex excused("Crosshair: $|: (leagues|highlights|scoreboard)$|/(Leagues|Highlights|Scoreboard)(: |/)");
    // The leagues' page has a tab only while the player has a division.
    const int allPages = Facade().PlayerState().Leagues.Division() ? 4 : 3;
    // With every tab present the pages count as asked for, and only the crosshair is excused;
    // otherwise the pattern above excuses their unbound ids too.
    const bool hasAllPages =
        Shows(GuiMap::MatchResultsScreen) && Part(GuiMap::MatchResultsScreen, "Tabs").ChildCount() == allPages;
    std::erase_if(unbound, [&](const std::string& id) {
        return hasAllPages ? id.ends_with("Crosshair: ") : std::regex_search(id, excused);
    });
    EXPECT_THAT(unbound, testing::IsEmpty());
    for (const Label* label : gui.FindAllInChildren<Label>()) {
        // The whole text has to match: "play_now" fails the test, while "Play now" and "play"
        // pass.
        EXPECT_THAT(label->Text(), testing::Not(testing::MatchesRegex("[a-z]+_[A-Za-z_]+"))) << label->Object().Path();
    }
}

ServerContext& BattleScreens::RoomState() {
    return HostedRoom().World().server();
}

void BattleScreens::EndMatch(Team winner) {
    ServerEntity& match = *RoomState().gameEntity();
    // The scores stand in the order A, B: a win for A gives 7200 to 4100. Any other value of the
    // team leaves both at 4100.
    match.ReplaceBeaconRushGameState({winner == Team::A ? 7200.0F : 4100.0F, winner == Team::B ? 7200.0F : 4100.0F});
    // This only moves the clock to its end; the caller has to run frames for the room to act on
    // it.
    match.gameTime().timeFromStart = match.gameTime().gameDuration;
}

} // namespace Qel::Lumo::Client
