/*
 * Wires up the lobby's main screen and the player panel, and fills the panel with the player's
 * tag, nickname and subscription. The main screen only registers its widgets and passes the
 * multiplayer click on; other code fills them through the accessors. The panel is run by
 * LobbyPlayerPanelService, which creates it on Show, refreshes it when the name changes and drops
 * it on Close. The text shown comes from the helpers in MainScreenExtensions, which count
 * characters by code point.
 */
#include "client/lobby/main/main_screen.h"

#include "base/text.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/main/drop_team_widget.h"
#include "client/lobby/main/progression_short_widget.h"
#include "client/lobby/main/quests_widget.h"
#include "client/lobby/main/weekly_calendar_widget.h"
#include "client/meta/player_queries.h"
#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

// The accessors dereference the pointers set here, so they can be used only after this has run.
// The registered widgets are held as plain pointers that this class does not delete, while the
// currencies widget is shared.
void GuiControllerMainScreen::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _dropTeamWidget = &controllers.Registry<GuiControllerDropTeamWidget>("dropTeamWidget");
    _progressionShortWidget = &controllers.Registry<GuiControllerProgressionShortWidget>("accountProgressionWidget");
    _weeklyCalendarWidget = &controllers.Registry<GuiControllerWeeklyCalendarWidget>("weeklyCalendar");
    _questsWidget = &controllers.Registry<GuiControllerQuestsWidget>("questsWidget");
    _multiplayerButton = &controllers.Registry<GuiComponentButton>("buttonMultiplayer");
    Subscriptions().Redispatch(_multiplayerButton->OnClick, OnMultiplayerClick);
    auto& currencies = ViewModel().SubContainer("currencies");
    _currenciesWidget = CreateInnerController<GuiControllerCurrencies>(currencies.ComponentContainer.Value());
    _isActive = &ViewModel().Bool("isActive");
}

// SetPlayerNick calls the provider without a check, so this must have run before the first
// nickname is set.
void GuiControllerPlayerInfoWidget::Inject(DiContainer& container) {
    container.Fill(_iconProvider);
}

void GuiControllerPlayerInfoWidget::CustomInit() {
    _nickname = &SubModel().Text("nickname");
    _nicknameLetter = &SubModel().Text("nicknameLetter");
    _tag = &SubModel().Text("tag");
    _subscription = &SubModel().Text("subscription");
    _icon = &SubModel().Color("icon");
    Subscriptions().Redispatch(SubModel().Clicked("button").OnEvent, OnClick);
}

// The letter and the icon colour are both derived from the nickname, so they are set together here
// and cannot drift apart from it.
void GuiControllerPlayerInfoWidget::SetPlayerNick(const std::string& nick) {
    _nickname->Text.Set(nick);
    _nicknameLetter->Text.Set(MainScreenExtensions::FirstLetter(nick));
    _icon->Value.Set(_iconProvider->GetByNick(nick));
}

void GuiControllerPlayerInfoWidget::SetTag(const std::string& id) {
    _tag->Text.Set(MainScreenExtensions::Tag(id));
}

void GuiControllerPlayerInfoWidget::SetSubscription(const std::string& subscriptionId) {
    _subscription->Text.Set(subscriptionId);
}

void GuiControllerPlayerPanel::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _playerInfoWidget = &controllers.Registry<GuiControllerPlayerInfoWidget>("playerInfoWidget");
    Subscriptions().Redispatch(ViewModel().Clicked("settingsButton").OnEvent, OnClickSettings);
    Subscriptions().Redispatch(ViewModel().Clicked("feedbackButton").OnEvent, OnClickFeedback);
}

// The panel's OnClickSettings is not handled here; a listener has to take it from Panel() while
// the panel is open.
void LobbyPlayerPanelService::Show() {
    if (_playerPanel) {
        return;
    }
    _playerPanel = GuiManagerCompanion::CreateDialog<GuiControllerPlayerPanel>(_guiManager, GuiMap::LobbyPlayerPanel,
                                                                               ShowDialogOptions::DefaultScreenOption);
    _subscribeAggregator.ListenEvent(_playerPanel->PlayerInfoWidget().OnClick, [this] { HandlePlayerInfoClick(); });
    _subscribeAggregator.ListenEvent(_playerManager.OnPlayerNameChanged(), [this] { UpdatePlayerInfo(); });
    _feedbackHandler.Init(_playerPanel->OnClickFeedback);
    UpdatePlayerInfo();
    // Records that the feedback handler was initialised, so that Close calls Uninit once for each
    // Init.
    _feedbackInit = true;
}

// Hide and Dispose both end up here, possibly one after the other or without any Show, so each
// step has to be harmless when there is nothing left to undo.
void LobbyPlayerPanelService::Close() {
    if (_playerPanel) {
        // The member becomes null before Close runs, so an UpdatePlayerInfo arriving during
        // closing returns at its first check.
        std::exchange(_playerPanel, nullptr)->Close();
    }
    if (std::exchange(_feedbackInit, false)) {
        _feedbackHandler.Uninit();
    }
    _subscribeAggregator.Unsubscribe();
}

void LobbyPlayerPanelService::UpdatePlayerInfo() {
    if (!_playerPanel) {
        return;
    }
    const SharedPlayer player = _playerManager.SharedPlayerState();
    GuiControllerPlayerInfoWidget& info = _playerPanel->PlayerInfoWidget();
    info.SetTag(player->Id());
    info.SetPlayerNick(player->Name());
    // Without an active subscription the id is empty, which clears the text left by an earlier
    // one.
    info.SetSubscription(MainScreenExtensions::ActiveSubscriptionId(_playerManager));
}

void LobbyPlayerPanelService::HandlePlayerInfoClick() {
    _changeNicknameController.ChangeNickName();
    // Drops the listener of an earlier click, so opening the nickname change several times leaves
    // one listener instead of one per click.
    _nickChanged.Dispose();
    _nickChanged = _subscribeAggregator.ListenEvent(_changeNicknameController.OnNickChanged, [this] {
        _nickChanged.Dispose();
        UpdatePlayerInfo();
    });
}

std::string MainScreenExtensions::Tag(std::string_view id) {
    // Cutting by code points rather than bytes keeps a multi-byte character whole. The id
    // "a1b2c3d4e5" gives "#a1b2c3d4", "abc" gives "#abc" and an empty id gives "#", as substr
    // stops at the end. The view must not outlive the result of ToCodePoints, so keep both in one
    // expression.
    return "#" + Text::FromCodePoints(std::u32string_view(Text::ToCodePoints(id)).substr(0, 8));
}

std::string MainScreenExtensions::FirstLetter(std::string_view nick) {
    // One code point, not one byte: "Ærin" gives "Æ", which takes two bytes in UTF-8. A letter
    // written as a base character plus a combining mark keeps only the base.
    return Text::FromCodePoints(std::u32string_view(Text::ToCodePoints(nick)).substr(0, 1));
}

std::string MainScreenExtensions::ActiveSubscriptionId(const IPlayerManagerHighLevel& playerManager) {
    const Maybe<Model::ActiveSubscription> active = PlayerManagerExtensions::GetActiveSubscription(playerManager);
    if (!active) {
        return {};
    }
    // The active subscription is matched to its description by tier, and the first match wins:
    // with entries of tiers A, B, B and an active tier B, the second entry's id is returned.
    for (const Model::SubscriptionDescription& description :
         PlayerManagerExtensions::Config(playerManager).Subscriptions.Entries) {
        if (description.Tier == active->Tier) {
            return description.Id;
        }
    }
    // An active subscription whose tier is not in the config looks the same to the caller as
    // having none.
    return {};
}

} // namespace Qel::Lumo::Client
