/*
 * Gathers the template paths of the GUI as compile-time strings, so callers name a constant rather
 * than spell a path. A constant loads nothing by itself: it becomes a ViewDescription where it is
 * passed on, as in the CreateDialog call of SayUnopenedLinks. GuiViewResolver uses the path of
 * such a description as the key into its override configuration, so a path changed here must be
 * changed there too, or its variants are no longer found. The nested namespaces only group the
 * names, except that LoadingScreens also has a function that chooses among its screens.
 */
#pragma once

#include <string_view>

#include "client/gui/core/dialog_options.h"

/// The template of every screen, dialog, HUD panel and widget. Each converts to a `ViewDescription`.
namespace Qel::Lumo::Client::GuiMap {

// Being inline, each constant is one object for the whole program, although many sources include
// the header. The _Mobile ending is a plain part of the path: GuiViewResolver swaps whole paths
// and never adds or removes an ending.
inline constexpr const char* MainScreen = "UI/MainScreen/GuiMainScreen_Mobile";
// SayUnopenedLinks pairs this template with GuiControllerPopUpDialog. The constant carries no
// controller type, so the caller has to name the matching one.
inline constexpr const char* PopUpDialog = "UI/MainScreen/GuiPopUpDialog";
inline constexpr const char* EndMatchTitleScreen = "UI/Battle/GuiEndMatchScreen";
inline constexpr const char* TutorialEndMatchTitleScreen = "UI/Battle/GuiEndMatchTutorialScreen";
inline constexpr const char* MatchResultsScreen = "UI/Battle/GuiMatchResultsScreen_Mobile";
// The constant speaks of beacons and the template of a capture point, so a search for one name
// misses the other.
inline constexpr const char* BeaconsTopPanelScreen = "UI/Battle/Hud/GuiCapturePointTopPanelScreen";
inline constexpr const char* TdmTopPanelScreen = "UI/Battle/Hud/GuiTdmTopPanelScreen";
inline constexpr const char* HpBarsPanelScreen = "UI/Battle/Hud/GuiHpBarsPanel";
inline constexpr const char* WaitScreen = "UI/Lobby/WaitinPlayersScreen/GuiWaitingPlayersScreen";
inline constexpr const char* WeaponGroupHudPanel = "UI/Battle/WeaponGroup/GuiWeaponGroupPanel";
inline constexpr const char* MobileInputScreen = "UI/Battle/Hud/GuiMobileInputScreen";
inline constexpr const char* CommonBattleHud = "UI/Battle/CommonHud/GuiHudScreen";
inline constexpr const char* MiniMapScreen = "UI/Battle/Minimap/GuiMinimapScreen";
// A template apart from MiniMapScreen, so an override for one of them does not touch the other.
inline constexpr const char* MiniMapFullScreen = "UI/Battle/Minimap/GuiMinimapFullScreen";
inline constexpr const char* ChangeNickname = "UI/ChangeNickname/GuiChangeNicknameDialog";
inline constexpr const char* VersionScreen = "UI/System/GuiVersionScreen";
inline constexpr const char* GameMessagesScreen = "UI/Notification/GuiGameMessagesScreen";
inline constexpr const char* SpawnScreen = "UI/Battle/SpawnScreen/GuiSpawnScreen_Mobile";
inline constexpr const char* GameMenuScreen = "UI/Battle/GameMenu/GuiGameMenuScreen";
// The battle's dialog. MetaDisconnectDialog is a separate template in the same folder, and the
// caller has to pick between them.
inline constexpr const char* DisconnectDialog = "UI/DisconnectDialog/GuiBattleDisconnectDialog";
inline constexpr const char* GdprDialog = "UI/GDRPDialog/GuiGdprDialog";
inline constexpr const char* MetaDisconnectDialog = "UI/DisconnectDialog/GuiMetaDisconnectDialog";
inline constexpr const char* TornBackgroundDialog = "UI/Loading/TornBackgroundDialog";
// Here the ending is Mobile without the underscore that MainScreen has. The endings are not
// uniform, so one path cannot be worked out from another.
inline constexpr const char* SettingsScreen = "UI/SettingsScreen/GuiScreenSettingsMobile";
// Called a screen here, while the template is named as a dialog. The constant's name does not
// decide how the view is opened.
inline constexpr const char* SettingsConfirmScreen = "UI/SettingsScreen/GuiConfirmationDialog";
inline constexpr const char* ChangeLanguageDialog = "UI/SettingsScreen/GuiChangeLanguageDialog";
inline constexpr const char* HangarScreen = "UI/Hangar/GuiHangarScreen_Mobile";
inline constexpr const char* LobbyMenuScreen = "UI/LobbyMenuControl/LobbyMenuControl_Mobile";
inline constexpr const char* HangarChangeCharacterScreen = "UI/Hangar/HangarChangeCharacterScreen_Mobile";
inline constexpr const char* HangarOverviewSelectedCharacterScreen =
    "UI/Hangar/HangarOverviewSelectedCharacterScreen_Mobile";
inline constexpr const char* HangarChangeWeaponScreen = "UI/Hangar/HangarChangeWeaponScreen_Mobile";
inline constexpr const char* SquadInviteDialog = "UI/Squads/GuiSquadInviteDialog_Mobile";
inline constexpr const char* AddSquadPlayerDialog = "UI/Squads/GuiAddSquadPlayerDialog_Mobile";
inline constexpr const char* DebugSquadDialog = "UI/Squads/GuiDebugSquadDialog";
inline constexpr const char* BossHealthHudPanel = "UI/Battle/Hud/BossHealthHudPanel_Mobile";
inline constexpr const char* ContestZoneHudPanel = "UI/Battle/Hud/ContestZoneHudPanel";
inline constexpr const char* BenchmarkDebugDialog = "UI/Battle/Debug/GuiBenchmarkDebugDialog";
inline constexpr const char* TutorialHudGuides = "UI/Battle/Hud/GuiTutorialHudGuidelines_Mobile";
// This and InputBlocker lie in the folder of the disconnect dialogs, but they are templates of
// their own.
inline constexpr const char* ThrobberDialog = "UI/DisconnectDialog/GuiThrobberDialog";
inline constexpr const char* InputBlocker = "UI/DisconnectDialog/GuiInputBlockerDialog";
inline constexpr const char* QuestsScreen = "UI/Quests/GuiQuestsScreen";
inline constexpr const char* AccountProgressionScreenMobile = "UI/Progression/GuiProgressionScreenMobile";
inline constexpr const char* LobbyPlayerPanel = "UI/LobbyPlayerPanel/LobbyPlayerPanelMobile";
inline constexpr const char* QuestRerollConfirmationPopUp = "UI/Quests/GuiQuestRerollConfirmationPopUp";
inline constexpr const char* ArmoryHub = "UI/Armory/GuiArmoryHubScreen";
inline constexpr const char* Currencies = "UI/Currencies/GuiCurrenciesWidget";
inline constexpr const char* ArmoryShop = "UI/Armory/GuiArmoryShopScreen";
// Not a variant of ArmoryShop that the resolver picks by itself: a caller asks for this one by
// name.
inline constexpr const char* HangarArmoryShop = "UI/Armory/GuiHangarArmoryShopScreen";
// Loot boxes do not use this one. They have LootBoxPurchaseConfirmationDialog, with its own
// template.
inline constexpr const char* ItemPurchaseConfirmationPopUp = "UI/Armory/GuiPurchaseConfirmationPopUp";
inline constexpr const char* ShopsHub = "UI/ShopsHub/ShopsHubScreen_Mobile";
inline constexpr const char* CurrencyShop = "UI/CurrencyShopScreen/CurrencyShopScreen_Mobile";
inline constexpr const char* TutorialTasksScreen = "UI/CoreTutorial/GuiTutorialTasksScreen_Mobile";
inline constexpr const char* DropTeamSelectionDialog = "UI/MainScreen/GuiDropTeamSelectionDialog_Mobile";
inline constexpr const char* ConnectPlatformGamesPopUp = "UI/MainScreen/GuiConnectPlatformGamesDialog";
// The one template here that lies directly under UI, without a folder between.
inline constexpr const char* BuyAuxiliaryItemDialog = "UI/GuiBuyAuxiliaryItemDialog";
// The template is named after getting currency and its folder after unlocking a slot, so neither
// matches the constant.
inline constexpr const char* BuySlotNavigationDialog = "UI/UnlockSlotDialog/GuiGetCurrencyDialog";
inline constexpr const char* NotAllSlotAssignedDialog = "UI/NonAllSlotAssignedDialog/GuiNonAllSlotAssignedDialog";
// Shares the folder of NotAllSlotAssignedDialog, so moving that folder affects both paths.
inline constexpr const char* TutorialIsNotFinishedDialog = "UI/NonAllSlotAssignedDialog/GuiTutorIsNotFinished";
inline constexpr const char* NotAvailableCharactersDialog = "UI/Hangar/OtherDialogs/GuiNotAvailableCharactersDialog";
// Distinct from InputBlocker above, despite the similar name.
inline constexpr const char* BlockPopUp = "UI/PopUps/GuiBlockPopUpDialog";
inline constexpr const char* NoHostDialog = "UI/PopUps/GuiNoHostDialog";
inline constexpr const char* BattleCommonControlPanelScreen = "UI/Battle/CommonHud/GuiCommonControlScreen";
// Nothing here chooses between the normal and the warning dialog, so that decision belongs to the
// code that opens one.
inline constexpr const char* LeaveBattleNormalDialog = "UI/Battle/LeaveDialog/GuiLeaveNormalDialog";
inline constexpr const char* LeaveBattleWarningDialog = "UI/Battle/LeaveDialog/GuiLeaveWarningDialog";
inline constexpr const char* SelectionElementScreen = "UI/SelectionElementScreen/GuiElementSelectionScreen";
// One of several tutorial templates: TutorialTasksScreen and TutorialHudGuides have their own, and
// none of them stands in for another.
inline constexpr const char* TutorialScreen = "UI/TutorialScreen/GuiTutorialScreen";
inline constexpr const char* WeeklyCalendarScreen = "UI/WeeklyCalendar/GuiWeeklyCalendarScreen";
inline constexpr const char* LootBoxesShop = "UI/LootBoxes/GuiLootBoxesShopScreen";
inline constexpr const char* LootBoxInfoDialog = "UI/LootBoxes/GuiLootBoxInfoDialog";
inline constexpr const char* LootBoxPurchaseConfirmationDialog = "UI/LootBoxes/GuiLootBoxPurchaseConfirmationDialog";
inline constexpr const char* RateUsDialog = "UI/RateUs/GuiRateUsDialog";
inline constexpr const char* RateUsThanksDialog = "UI/RateUs/GuiRateUsThanksDialog";
inline constexpr const char* FeedbackDialog = "UI/RateUs/GuiFeedbackDialog";
inline constexpr const char* SubscriptionsShopScreen = "UI/Subscriptions/GuiSubscriptionsShopScreen";
inline constexpr const char* OffersPopUp = "UI/Offers/GuiOffersPopUp";
inline constexpr const char* OffersWidget = "UI/Offers/GuiOffersWidget";
inline constexpr const char* BuyRentedItemConfirmationPopUp = "UI/Subscriptions/GuiBuyRentedItemConfirmationPopUp";
inline constexpr const char* DestroyItemConfirmationPopUp = "UI/Subscriptions/GuiDestroyItemConfirmationPopUp";
inline constexpr const char* HangarRebuildScreen = "UI/Subscriptions/GuiHangarRebuildScreen";
inline constexpr const char* SubscriptionExpiredPopUp = "UI/Subscriptions/GuiSubscriptionExpiredPopUp";
// Lies in the folder of the upgrade screen, beside the templates of the Upgrades namespace below.
inline constexpr const char* TokensInfoPopUp = "UI/UpgradeScreen/GuiTokensInfoPopUp";
inline constexpr const char* LockedFactionInfoPopUp = "UI/Hangar/GuiLockedFactionInfoPopUp";
inline constexpr const char* FactionUnlockScreen = "UI/Hangar/GuiFactionUnlockScreen";
inline constexpr const char* SpectatorScreen = "UI/Battle/Spectator/GuiSpectatorScreen";
inline constexpr const char* Narrator = "UI/MetaTutorial/GuiNarrator";

namespace Leagues {
// Separate from WaitScreen in the outer namespace, which has its own template under UI/Lobby.
inline constexpr const char* WaitMatchMakingScreen = "UI/Leagues/GuiPrebattleLeaguesScreen";
}

namespace Upgrades {
inline constexpr const char* UpgradeScreen = "UI/UpgradeScreen/GuiUpgradeScreen";
inline constexpr const char* UpgradeConfirmationDialog = "UI/UpgradeScreen/GuiConfirmationUpgradePopUp";
} // namespace Upgrades

namespace Widgets {
// The constant and its template share no word, so look for ViewDirectionHitUI when searching the
// content.
inline constexpr const char* WidgetAttack = "UI/Battle/SelfHitVisualizer/ViewDirectionHitUI";
// The three slot types are separate constants with no table to look them up by, so a caller maps
// its character type to one of them itself.
inline constexpr const char* HangarCharacterSlotLight = "UI/Hangar/SlotTypeLight";
inline constexpr const char* HangarCharacterSlotHeavy = "UI/Hangar/SlotTypeHeavy";
inline constexpr const char* HangarCharacterSlotMedium = "UI/Hangar/SlotTypeMedium";
} // namespace Widgets

namespace Widgets::Hangar {
inline constexpr const char* AvailableEmptySlot = "UI/Hangar/Titles/AvailableEmptySlot";
inline constexpr const char* HangarCharacterTitleWidget = "UI/Hangar/Titles/HangarCharacterTitleWidget";
// The constant ends in Slot but the template does not, and the same holds for the next one.
inline constexpr const char* LockWithCurrencyConditionSlot = "UI/Hangar/Titles/LockWithCurrencyCondition";
inline constexpr const char* LockWithTextConditionSlot = "UI/Hangar/Titles/LockWithTextCondition";
} // namespace Widgets::Hangar

namespace Widgets::AccountProgressions {
// This path has an underscore before Account, while the faction tabs below have none. The paths
// therefore have to be written out and cannot be built from a common stem and a name.
inline constexpr const char* AccountTab = "UI/Progression/AccountFactionProgressionWidget_Account";
// The faction tabs cover the same three factions as FactionShortWidgets below, but they are found
// by constant and not by id. The paths of the two sets differ by the word Faction alone, which
// makes them easy to mix up.
inline constexpr const char* VezavidTab = "UI/Progression/AccountFactionProgressionWidgetVezavid";
inline constexpr const char* HermitTab = "UI/Progression/AccountFactionProgressionWidgetHermit";
inline constexpr const char* EmpyrealTab = "UI/Progression/AccountFactionProgressionWidgetEmpyreal";
inline constexpr const char* DetailRewardList = "UI/Progression/Detail/DetailRewardsList";

/// By the faction's id.
inline constexpr std::pair<std::string_view, const char*> FactionShortWidgets[] = {
    {"vezavid", "UI/Progression/AccountProgressionWidgetVezavid"},
    {"hermit", "UI/Progression/AccountProgressionWidgetHermit"},
    {"empyreal", "UI/Progression/AccountProgressionWidgetEmpyreal"},
};
} // namespace Widgets::AccountProgressions

namespace GameMessages {
inline constexpr const char* MessageType1 = "UI/Notification/ImportantMessageType1";
inline constexpr const char* UnionMessageType1 = "UI/Notification/UnionMessageType1";
inline constexpr const char* EnemyMessageType1 = "UI/Notification/EnemyMessageType1";
// The type 2 templates put Important before the side, as in ImportantMessageEnemyType2, while the
// type 1 templates of the two sides begin with the side.
inline constexpr const char* EnemyMessageType2 = "UI/Notification/ImportantMessageEnemyType2";
inline constexpr const char* UnionMessageType2 = "UI/Notification/ImportantMessageUnionType2";
inline constexpr const char* KillingMessage = "UI/Notification/KillEnemyMessage";
inline constexpr const char* ImportantMessageNoFormatting = "UI/Notification/ImportantMessageNoFormatting";
inline constexpr const char* SuperImportantMessageType1 = "UI/Notification/SuperImportantMessageType1";
} // namespace GameMessages

namespace LoadingScreens {
// GetForScene never returns this one: it is neither in its table nor its fallback, so it has to be
// asked for by name.
inline constexpr const char* InitializationLoadingScreen = "UI/Loading/InitializationLoadingScreen";
inline constexpr const char* TutorialLoadingScreen = "UI/Loading/TutorialLoadingScreen";
inline constexpr const char* Canyon_2LoadingScreen = "UI/Loading/Canyon_2LoadingScreen";
// The fallback of GetForScene, which therefore needs no row for it. A new screen needs a constant
// here and a row in that table, or its scene still shows this one.
inline constexpr const char* VezavidLoadingScreen = "UI/Loading/VezavidTerminalLoadingScreen";
inline constexpr const char* SuburbLoadingScreen = "UI/Loading/SuburbLoadingScreen";
inline constexpr const char* Suburb_TDMLoadingScreen = "UI/Loading/Suburb_TDMLoadingScreen";
inline constexpr const char* VezavidTerminal_TDMLoadingScreen = "UI/Loading/VezavidTerminal_TDMLoadingScreen";
inline constexpr const char* VezavidFoundryLoadingScreen = "UI/Loading/VezavidFoundryLoadingScreen";

/// A scene without a screen of its own gets that of the Vezavid terminal.
ViewDescription GetForScene(std::string_view sceneName);
} // namespace LoadingScreens

namespace RewardsScreens {
// The template is named after the rewards of a new level and is separate from the general Rewards
// pop-up beside it.
inline constexpr const char* LevelUp = "UI/MainScreen/RewardsPopUp/GuiPopUp_NewLevelRewards";
inline constexpr const char* Rewards = "UI/MainScreen/RewardsPopUp/GuiPopUp_Rewards";
} // namespace RewardsScreens

namespace MigrationsScreens {
// The version is fixed text in both names and does not follow the version of the running client.
inline constexpr const char* TokensMigrationScreen_v0_98 = "UI/Migrations/GuiTokensMigration_v0_98_Screen";
}

} // namespace Qel::Lumo::Client::GuiMap
