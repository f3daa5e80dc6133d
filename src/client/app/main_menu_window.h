#pragma once

#include "base/signal.h"
#include "client/core/events/game_event.h"
#include "client/gui/registry/window_manager.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Platform {
class Button;
class Dropdown;
class InputField;
class Label;
class Slider;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// The developer's start menu: a server, a room, a name, a mode, a drop team and two switches, then a battle scene's
/// button fills the next battle's description and asks for it to be loaded. Whoever shows the window loads it.
class MainMenuWindow final : public BaseWindow {
public:
    /// The entry of the server list that is this machine.
    static constexpr std::string_view LocalServer = "Local";
    static constexpr int LocalPort = 9050;

    void Describe(Fields& fields) override;

    /// Fills the drop-team choices with the configuration's predefined drop teams and takes the first.
    void Init();
    /// Shows the value without raising `OnChangeSensitivity`.
    void SetSensitivity(float value);
    /// Starts the hand-made battle in that scene. A blank room id is ignored.
    void PlayGame(const std::string& sceneName);
    void OnButtonLocalNetworkSimClicked();
    void OnButtonPCControlsClicked();

    /// "Player " and five letters.
    static std::string GeneratePlayerName();

    GameEvent<> OnClickLoadScene;
    GameEvent<GameEventSimpleArg<float>> OnChangeSensitivity;

private:
    void OnCreated() override;
    void ListenToSlider();
    void ShowSwitches();

    Ref<Dropdown> _serverList;
    Ref<InputField> _playerId;
    Ref<InputField> _roomId;
    Ref<Dropdown> _gameModes;
    Ref<Dropdown> _dropTeams;
    Ref<SceneObject> _sceneButtons;
    Ref<SceneObject> _sceneButtonTemplate;
    Ref<Button> _localNetworkSimButton;
    Ref<Label> _localNetworkSimText;
    Ref<Button> _pcControlsButton;
    Ref<Label> _pcControlsText;
    Ref<Slider> _sensitivity;
    Ref<Label> _sensitivityText;

    bool _localNetworkSim = false;
    bool _pcControls = false;
    Maybe<PerformanceSettings> _performanceSettings;
    Subscription _sliderSubscription;
    std::vector<Subscription> _subscriptions;
};

} // namespace Qel::Lumo::Client
