/*
 * Drives a start menu whose controls are read only when a battle scene's button is pressed.
 * OnCreated builds one button per scene and hooks up the switches and the slider; Init fills the
 * drop teams later, once the player's configuration can be resolved. PlayGame then copies the
 * controls and switches into the shared GameRoomInfo, points the offline matchmaker at the same
 * room and raises OnClickLoadScene last, so that listeners find the description complete. The name
 * written there is offered again when the window is next created.
 */
#include "client/app/main_menu_window.h"

#include <cmath>

#include "base/random.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/core/settings/view_settings.h"
#include "client/meta/match_making_service.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_world.h"
#include "platform/services/di_container.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/math_utils.h"
#include "shared/foundation/test_environment.h"

namespace Qel::Lumo::Client {
namespace {

// The name brings its own separator: "PC Controls: " with true gives "PC Controls: ON".
std::string SwitchText(std::string_view name, bool isOn) {
    return std::string(name) + (isOn ? "ON" : "OFF");
}

// Matches the dropdown's visible text exactly, so renaming an option there means changing it here
// too; text that matches none of the three throws.
Model::GameMode ParseGameMode(const std::string& text) {
    if (text == "Team Death Match") {
        return Model::GameMode::TeamDeathMatch;
    }
    if (text == "Free For All") {
        return Model::GameMode::FreeForAll;
    }
    if (text == "Beacon Rush") {
        return Model::GameMode::BeaconRush;
    }
    throw LumoException("Unexpected game mode: " + text);
}

// A dropdown's value is an index into its options; this turns it back into the text that the
// lookups in PlayGame use as a key.
std::string Selected(const Dropdown& dropdown) {
    return At(dropdown.Options(), dropdown.Value());
}

} // namespace

void MainMenuWindow::Describe(Fields& fields) {
    BaseWindow::Describe(fields);
    fields("serverList", _serverList);
    fields("playerId", _playerId);
    fields("roomId", _roomId);
    fields("gameModes", _gameModes);
    fields("dropTeams", _dropTeams);
    fields("sceneButtons", _sceneButtons);
    fields("sceneButtonTemplate", _sceneButtonTemplate);
    fields("localNetworkSimButton", _localNetworkSimButton);
    fields("localNetworkSimText", _localNetworkSimText);
    fields("pcControlsButton", _pcControlsButton);
    fields("pcControlsText", _pcControlsText);
    fields("sensitivity", _sensitivity);
    fields("sensitivityText", _sensitivityText);
}

std::string MainMenuWindow::GeneratePlayerName() {
    Random random;
    std::string name = "Player ";
    for (int i = 0; i < 5; ++i) {
        // The remainder may be negative, so its absolute value is taken to get an index from 0 to
        // Size - 1: were Size 26, -27 would leave -1 and pick index 1. Taking the remainder first
        // also keeps the smallest int, which has no positive counterpart, away from abs.
        name += Alphabet::Chars[static_cast<std::size_t>(std::abs(random.Next() % Alphabet::Size))];
    }
    return name;
}

void MainMenuWindow::OnCreated() {
    _performanceSettings = GameSettings::Instance(World()).GetCurrentEnvironment().PerformanceSettings();
    _localNetworkSim = false;
    _pcControls = false;
    const std::string& remembered = World().Get<GameRoomInfo>().PlayerName;
    // A name left by an earlier battle wins over a generated one.
    _playerId->SetTextWithoutNotify(Text::IsBlank(remembered) ? GeneratePlayerName() : remembered);
    const auto scenes = World().Get<Assets>().Load<SceneListSettings>(SceneListSettings::Path);
    for (const std::string& scene : scenes->battleSceneList) {
        SceneObject& button = World().Instantiate(*_sceneButtonTemplate, _sceneButtons.Get());
        button.SetName(button.Name() + scene);
        // The clone is switched on only further down, so the search has to include inactive
        // objects to find its label.
        if (auto* label = button.FindInChildren<Label>(Inactive::Include)) {
            label->SetText(scene);
        }
        button.SetActive(true);
        // The handler holds its own copy of the scene's name, because it runs long after this loop
        // and the loaded list are gone. The subscription is stored in the window, as the handler
        // uses the window.
        _subscriptions.push_back(button.Get<Button>().Clicked.Subscribe([this, scene] { PlayGame(scene); }));
    }
    _subscriptions.push_back(_localNetworkSimButton->Clicked.Subscribe([this] { OnButtonLocalNetworkSimClicked(); }));
    _subscriptions.push_back(_pcControlsButton->Clicked.Subscribe([this] { OnButtonPCControlsClicked(); }));
    ShowSwitches();
    ListenToSlider();
}

// The choices are the configuration's predefined drop teams: a refresh that only emptied them had nothing to take.
void MainMenuWindow::Init() {
    // Needs the player's state to hold a configuration already, which is why this is apart from
    // OnCreated.
    const auto& config = *World().Get<DiContainer>().Resolve<IPlayerManagerHighLevel>().PlayerState().Config.Value;
    std::vector<std::string> names;
    for (const auto& [name, team] : config.PredefinedDropTeams) {
        names.push_back(name);
    }
    _dropTeams->SetOptions(std::move(names));
    _dropTeams->SetValueWithoutNotify(0);
}

void MainMenuWindow::ListenToSlider() {
    // Assigning replaces the previous subscription, so calling this again doesn't make one move of
    // the slider dispatch twice.
    _sliderSubscription = _sensitivity->ValueChanged.Subscribe(
        [this](float value) { OnChangeSensitivity.Dispatch(this, GameEventSimpleArg<float>(value)); });
}

void MainMenuWindow::SetSensitivity(float value) {
    // Dropping the subscription keeps SetValue from coming back as a change made by the player; it
    // is taken up again once the slider is set. The label shows one decimal, so 2.04 reads "2.0",
    // while the slider gets the unrounded value.
    _sliderSubscription = {};
    _sensitivityText->SetText(Format("{0:F1}", value));
    _sensitivity->SetValue(value);
    ListenToSlider();
}

void MainMenuWindow::ShowSwitches() {
    _localNetworkSimText->SetText(SwitchText("Local Network Sim: ", _localNetworkSim));
    _pcControlsText->SetText(SwitchText("PC Controls: ", _pcControls));
}

void MainMenuWindow::OnButtonLocalNetworkSimClicked() {
    _localNetworkSim = !_localNetworkSim;
    ShowSwitches();
}

void MainMenuWindow::OnButtonPCControlsClicked() {
    // Only the flag and its label change here; the battle learns of it at the next PlayGame.
    _pcControls = !_pcControls;
    ShowSwitches();
}

void MainMenuWindow::PlayGame(const std::string& sceneName) {
    // Leaves before anything is written, so the previous battle's description stays as it was.
    if (Text::IsBlank(_roomId->Text())) {
        return;
    }
    auto& battle = World().Get<GameRoomInfo>();
    const std::string server = Selected(*_serverList);
    if (server == LocalServer) {
        battle.ServerAddress = "127.0.0.1";
        battle.ServerPort = LocalPort;
    } else {
        const TestEnvironment::Host& host = TestEnvironment::Load(World().Get<Assets>())->Stand(server).GameServer;
        battle.ServerAddress = host.Address;
        battle.ServerPort = host.Port;
    }
    // A blank field gets a fresh name for this battle. It is settled once, because the room and
    // the player's settings below must both receive the same one.
    const std::string playerName = Text::IsBlank(_playerId->Text()) ? GeneratePlayerName() : _playerId->Text();
    battle.RoomId = _roomId->Text();
    battle.PlayerName = playerName;
    battle.LocalNetworkSimulation = _localNetworkSim ? SimulationKind::WithGeneratedBots : SimulationKind::None;
    battle.PcControls = _pcControls;
    battle.TrackPerformance = _performanceSettings;
    battle.SceneName = sceneName;
    DiContainer& services = World().Get<DiContainer>();
    const auto& config = *services.Resolve<IPlayerManagerHighLevel>().PlayerState().Config.Value;
    // Looks the team up by the name that Init put in the list, in the same configuration.
    battle.DropTeam = StartDropTeam::Create(config, Selected(*_dropTeams));
    battle.GameMode = ParseGameMode(Selected(*_gameModes));
    services.Resolve<ManagerPlayerSettings>().SetNickName(playerName);
    // The offline matchmaker always hands out a team deathmatch; the room's own mode is the one chosen here.
    services.Resolve<FakeMatchMakingService>().SwitchMatchingToConcreteGame(
        {GameId(battle.RoomId), Engine::GameServer(battle.ServerAddress, battle.ServerPort),
         Model::GameMode::TeamDeathMatch, GameData::Readonly({}), sceneName});
    OnClickLoadScene.Dispatch(this);
}

} // namespace Qel::Lumo::Client
