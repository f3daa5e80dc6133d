#pragma once

#include "client/core/social_network_manager.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Client {

/// Tells which build this is.
class IBuildInfo {
public:
    virtual ~IBuildInfo() = default;
    virtual std::string VersionBuildCommitInfo() const = 0;
};

/// The line in the screen's corner that names the build and the player.
class GuiControllerVersionScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetPlayerId(const std::string& id) { _version->Text.Set(_buildInfo + " | " + id); }

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override { _version = &ViewModel().Text("version", _buildInfo); }

    std::string _buildInfo;
    ModelComponentText* _version = nullptr;
};

class GuiControllerLoadingScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// From 0 to 1.
    void SetProgress(float progress);
    void SetGameMode(const Qel::Lumo::Meta::Model::GameMode& mode);

private:
    void CustomInit() override;

    ModelComponentFloat* _progress = nullptr;
    ModelComponentText* _progressText = nullptr;
    ModelComponentText* _gameMode = nullptr;
};

/// Asks for the player's consent to the terms and to the use of their data.
class GuiControllerGdprDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnNext;
    GameEvent<> OnGdprClick;
    GameEvent<> OnEulaClick;

private:
    void CustomInit() override;
};

/// A title, a numbered list of messages and one button.
class GuiControllerBlockPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetupWithLocalizationKey(std::string_view titleKey, std::string_view buttonTextKey);
    void AddMessage(std::string_view localizationKey);

    GameEvent<> OnActionButtonClicked;

private:
    void CustomInit() override;

    ModelComponentText* _title = nullptr;
    ModelComponentText* _buttonText = nullptr;
    ModelComponentDictionaryComponentsContainer* _messages = nullptr;
};

class GuiControllerChangeNickNameDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    std::string NickName() const { return _nameInput->Text.Value().GetOrElse(""); }
    void SetName(const std::string& name) { _nameInput->Text.Set(name); }

    GameEvent<> OnCancel;
    GameEvent<> OnAccept;

private:
    void CustomInit() override;

    ModelTextInputComponent* _nameInput = nullptr;
};

/// Offers to sign in to the device's game services. Any outcome asks the opener to close it.
class GuiControllerConnectPlatformGamesPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnPopUpClose;

private:
    void Inject(DiContainer& container) override { container.Fill(_socialNetworkManager); }
    void CustomInit() override;
    void Connect();

    ISocialNetworkManager* _socialNetworkManager = nullptr;
    EventSubscription _authenticated;
};

/// A form for entering a room by its id.
class GuiControllerInfluencersDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// In upper case.
    std::string RoomId() const;
    std::string RegionId() const { return _regionId->Text.Value().GetOrElse(""); }

    GameEvent<> OnBack;
    GameEvent<> OnStart;

private:
    void CustomInit() override;

    ModelComponentDropdown* _regionId = nullptr;
    ModelTextInputComponent* _roomId = nullptr;
};

} // namespace Qel::Lumo::Client
