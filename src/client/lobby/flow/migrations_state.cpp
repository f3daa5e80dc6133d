/*
 * Shows the player what past migrations left to claim, then picks the lobby's next state. The
 * state's routine awaits each migration service in ascending version. The service here opens its
 * screen when there is a compensation, waits for the claim, queues the rewards and sends the
 * confirmation. The screen only fills its view model and passes clicks on as events. Leaving stops
 * the routine and closes every service.
 */
#include "client/lobby/flow/migrations_state.h"

#include <algorithm>

#include "client/core/settings/view_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/battle_visited_helper.h"
#include "client/lobby/flow/weekly_calendar_state.h"
#include "client/meta/player_queries.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Client {

void GuiControllerTokensMigrationScreen_v0_98::CustomInit() {
    _currencyIcons =
        Resources()
            .GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
            .Share();
    _tokenIcons = Resources()
                      .GetAsset<TokenIconsSettings>(TokenIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
                      .Share();
    _rewards = &ViewModel().Container("rewardsContainer");
    Subscriptions().Redispatch(ViewModel().Clicked("goToVideoButton").OnEvent, OnGoToVideo);
    Subscriptions().Redispatch(CreateDefaultInnerController().Registry<GuiComponentButton>("claimButton").OnClick,
                               OnClaim);
}

void GuiControllerTokensMigrationScreen_v0_98::AddReward(const Engine::Currency& currency, int amount) {
    const auto entry = std::make_shared<ModelsComponentContainer>();
    // An entry may be a currency or an upgrade token. The currency icons are asked first, and the
    // token icons only when those have none.
    const Maybe<Sprite> icon = _currencyIcons->TryGet(currency);
    entry->Image("icon", icon ? *icon : _tokenIcons->TryGet(currency));
    entry->Text("amount", ToText(amount));
    entry->Bool("isCurrency", Model::Currencies::IsCurrency(currency));
    _rewards->Model.Add(currency.Name(), entry);
}

Routine TokensMigrationViewService_v0_98::ShowMigrationScreen(bool skipChecks) {
    // The screen pointer also marks a flow that is waiting for its claim: a second call meanwhile
    // ends at once.
    if (_screen) {
        co_return;
    }
    Maybe<Model::V098Compensation::Amounts> compensation = _playerManager.PlayerState().Migration098Compensation();
    if (!compensation && !skipChecks) {
        co_return;
    }
    _screen = GuiManagerCompanion::CreateScreen<GuiControllerTokensMigrationScreen_v0_98>(
        _guiManager, GuiMap::MigrationsScreens::TokensMigrationScreen_v0_98);
    // Reached only with skipChecks, as a missing compensation has otherwise ended the routine
    // above. The sample gives the screen two entries to show, 100 and 50.
    if (!compensation) {
        Model::V098Compensation::Amounts sample;
        sample.Add(Model::Currencies::Soft, 100);
        sample.Add(Model::UpgradeTokens::AllCurrencies().front(), 50);
        compensation = std::move(sample);
    }
    for (const auto& [currency, amount] : *compensation) {
        _screen->AddReward(currency, amount);
    }
    bool claimed = false;
    _subscribeAggregator.ListenEvent(_screen->OnGoToVideo, [this] { GoToVideo(); });
    // The flag lives in the routine's own frame and is captured by reference, so Close below drops
    // this listener before the routine moves on.
    _subscribeAggregator.ListenEvent(_screen->OnClaim, [&claimed] { claimed = true; });
    while (!claimed) {
        co_yield NextFrame;
    }
    Close();

    Model::RewardsContainer rewards{"migration_v0_98.rewards"};
    for (const auto& [currency, amount] : *compensation) {
        // Each currency gets a group of its own: a compensation of two currencies makes two
        // groups.
        rewards.Groups.push_back({1, {{1, 1, Model::RewardThingCurrency{currency, amount}}}});
    }
    // The wallet is captured before the confirming command goes out, so the reward screens can
    // count up from the balances before the compensation.
    _rewardScreens.ShowRewards(rewards, WalletCache::Create(_playerManager));
    // A refusal is shown by the facade; the compensation then waits for the next entry.
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(Model::ConfirmV098MigrationCompensationCommand{}));
    // Waiting here keeps the next migration's screen, or the next state, from coming up over the
    // rewards.
    co_yield _rewardScreens.WaitForScreensFinish();
}

void TokensMigrationViewService_v0_98::Close() {
    _subscribeAggregator.Unsubscribe();
    // Both the claim and the state's exit end here; whichever comes second finds no screen.
    if (_screen) {
        std::exchange(_screen, nullptr)->Close();
    }
}

Maybe<std::string> TokensMigrationViewService_v0_98::GetVideoLink() const {
    return PlayerManagerExtensions::Config(_playerManager).TypedSettings.MigrationVideoLink_v0_98_Android;
}

void TokensMigrationViewService_v0_98::GoToVideo() {
    // Without a configured link the press does nothing.
    if (const Maybe<std::string> link = GetVideoLink()) {
        _urlOpener.Open(*link);
    }
}

MigrationsState::MigrationsState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _services(lobby.ResolveAll<IMigrationViewService>()) {
    // Services of equal version keep the order in which they were resolved.
    std::ranges::stable_sort(_services, {}, &IMigrationViewService::Version);
}

void MigrationsState::CustomEnter() {
    if (!_showProcess) {
        _showProcess = Processes().Register(ShowProcess());
    }
}

Routine MigrationsState::ShowProcess() {
    for (IMigrationViewService* service : _services) {
        co_yield service->ShowMigrationScreen(false);
    }
    _showProcess = nullptr;
    const LobbyFsm& machine = LobbyMachine();
    // Both must hold: after a battle but with no hangar registered, the way still leads through
    // the calendar.
    if (App().Resolve<BattleVisitedHelper>().WasInBattleInThisSession && machine.Has(LobbyStateId::HangarState)) {
        ChangeState(LobbyStateId::HangarState);
    } else {
        // The calendars' gate: it passes on to the main screen at once unless a calendar has something to claim.
        ChangeState(LobbyStateId::WeeklyCalendarState,
                    WeeklyCalendarOpenData(false, "", LobbyStateId::MainScreenState));
    }
}

void MigrationsState::CustomExit() {
    _showProcess = nullptr;
    // The routine stops before the services close, so it cannot resume on a closed screen.
    Processes().UnInit();
    for (IMigrationViewService* service : _services) {
        service->Close();
    }
}

} // namespace Qel::Lumo::Client
