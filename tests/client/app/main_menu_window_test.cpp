/*
 * Opens the developer menu in a running game and follows what its controls lead to. The fixture
 * runs the game to its lobby, instantiates the menu from its asset and lets one frame pass; after
 * that the tests set controls found by name. One test traces the chosen values into the world's
 * GameRoomInfo, the other traces the sensitivity slider to its event and its label.
 */
#include "client/app/main_menu_window.h"
#include "client/core/settings/player_settings.h"
#include "client/support/running_game.h"
#include "platform/assets/assets.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Client {
namespace {

class DeveloperMenu : public RunningGame {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(RunToLobby());
        _object = &World().Get<Assets>().Instantiate("UI/DevMenu/MainMenuWindow");
        window = &_object->Get<MainMenuWindow>();
        RunFor(FrameSeconds);
    }

    /// By the names along the way, as "Mode/Dropdown".
    template <class T>
    T& Control(std::string_view path) {
        SceneObject* object = _object;
        // For "Mode/Dropdown" the first round looks up "Mode" and moves start to 5, the second
        // looks up "Dropdown" below it and moves start to 14, past the size of 13, which ends the
        // loop. A name that is not found leaves object null and ends it early.
        for (std::size_t start = 0; object != nullptr && start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            object = object->FindDescendant(path.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_NE(object, nullptr) << path;
        return *object->Find<T>();
    }

    MainMenuWindow* window = nullptr;

private:
    SceneObject* _object = nullptr;
};

// Refreshing the choices fills them with the configuration's drop teams before taking the first.
TEST_F(DeveloperMenu, OffersThePredefinedDropTeamsAndStartsABattleOfTheChosenScene) {
    window->Init();
    const auto& dropTeams = Control<Dropdown>("DropTeam/Dropdown").Options();
    ASSERT_FALSE(dropTeams.empty());
    EXPECT_EQ(Control<Dropdown>("DropTeam/Dropdown").Value(), 0);

    int loads = 0;
    window->OnClickLoadScene.AddSubscription([&] { ++loads; });
    // With no player id the name has to be made up: "Player " and five capitals, which is also
    // stored as the nickname.
    Control<InputField>("PlayerId/Input").SetText("");
    // Options count from zero, and the one at 2 has to come out as FreeForAll.
    Control<Dropdown>("Mode/Dropdown").SetValue(2);
    window->OnButtonPCControlsClicked();
    window->PlayGame("Suburb");
    EXPECT_EQ(loads, 1);
    const auto& battle = World().Get<GameRoomInfo>();
    EXPECT_EQ(battle.SceneName, "Suburb");
    EXPECT_EQ(battle.RoomId, "arena");
    EXPECT_EQ(battle.ServerAddress, "127.0.0.1");
    EXPECT_EQ(battle.ServerPort, 9050);
    EXPECT_EQ(battle.GameMode, Model::GameMode::FreeForAll);
    EXPECT_EQ(battle.LocalNetworkSimulation, SimulationKind::None);
    EXPECT_TRUE(battle.PcControls);
    EXPECT_THAT(battle.PlayerName, testing::MatchesRegex("Player [A-Z]{5}"));
    EXPECT_EQ(Service<ManagerPlayerSettings>().NickName(), battle.PlayerName);
    EXPECT_EQ(Control<Label>("PcControls/Caption").Text(), "PC Controls: ON");

    // The count stays at 1 from the first start, so this call raised no load event.
    Control<InputField>("RoomId/Input").SetText(" ");
    window->PlayGame("Suburb");
    EXPECT_EQ(loads, 1) << "a blank room is ignored";
}

TEST_F(DeveloperMenu, TellsOfTheSensitivityOnlyWhenTheSliderMoves) {
    std::vector<float> told;
    window->OnChangeSensitivity.AddSubscription(
        [&](const GameEventSimpleArg<float>& value) { told.push_back(value.Value); });
    window->SetSensitivity(0.25F);
    EXPECT_TRUE(told.empty());
    // A value set by code still reaches the label, which shows 0.25 with one decimal as 0.2.
    EXPECT_EQ(Control<Label>("Sensitivity/Value").Text(), "0.2");
    Control<Slider>("Sensitivity/Slider").SetValue(0.75F);
    EXPECT_EQ(told, std::vector<float>{0.75F});
}

} // namespace
} // namespace Qel::Lumo::Client
