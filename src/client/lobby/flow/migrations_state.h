#pragma once

#include "client/gui/binding/button.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_engine/model/keys.h"
#include "platform/services/url_opener.h"

namespace Qel::Lumo::Client {

class GuiControllerTokensMigrationScreen_v0_98;
class IRewardScreensQueue;
struct CurrencyIconsSettings;
struct TokenIconsSettings;

/// One migration's one-time information screen. Migrations run in ascending `Version`.
class IMigrationViewService {
public:
    virtual ~IMigrationViewService() = default;

    virtual int Version() const = 0;
    /// Shows the screen if the migration concerns the player; ends when its flow is over.
    virtual Routine ShowMigrationScreen(bool skipChecks) = 0;
    virtual void Close() = 0;
};

/// What the player got back for the upgrade tokens of version 0.98: one entry a currency, a video that explains it,
/// and the claim.
class GuiControllerTokensMigrationScreen_v0_98 final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void AddReward(const Engine::Currency& currency, int amount);

    GameEvent<> OnGoToVideo;
    GameEvent<> OnClaim;

private:
    void CustomInit() override;

    std::shared_ptr<const CurrencyIconsSettings> _currencyIcons;
    std::shared_ptr<const TokenIconsSettings> _tokenIcons;
    ModelComponentDictionaryComponentsContainer* _rewards = nullptr;
};

/// Shown while the player holds a compensation for the token migration of version 0.98; claiming shows it as rewards
/// and confirms it.
class TokensMigrationViewService_v0_98 final : public IMigrationViewService {
public:
    TokensMigrationViewService_v0_98(IPlayerManagerHighLevel& playerManager, IGuiManager& guiManager,
                                     IRewardScreensQueue& rewardScreens, IUrlOpener& urlOpener)
        : _playerManager(playerManager), _guiManager(guiManager), _rewardScreens(rewardScreens), _urlOpener(urlOpener) {
    }

    int Version() const override { return 98; }
    Routine ShowMigrationScreen(bool skipChecks) override;
    void Close() override;

    void GoToVideo();
    /// This build runs on no iPhone, so it is the Android link, if there is one.
    Maybe<std::string> GetVideoLink() const;

private:
    IPlayerManagerHighLevel& _playerManager;
    IGuiManager& _guiManager;
    IRewardScreensQueue& _rewardScreens;
    IUrlOpener& _urlOpener;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerTokensMigrationScreen_v0_98> _screen;
};

/// Where the lobby's machine starts on every entry: the migration screens that concern the player, then the hangar
/// after a battle of this run, or else the weekly calendar on its way to the main screen. A first screen that this
/// build of the lobby lacks is passed over for the main screen.
class MigrationsState final : public BaseLobbyState {
public:
    MigrationsState(ApplicationContainer& app, DiContainer& lobby);

private:
    void CustomEnter() override;
    void CustomExit() override;
    Routine ShowProcess();

    std::vector<IMigrationViewService*> _services;
    RoutineHandle _showProcess;
};

} // namespace Qel::Lumo::Client
