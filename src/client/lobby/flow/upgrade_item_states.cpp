/*
 * Runs the upgrade screen for one robot or weapon. The derived state loads the item's assets and
 * calls CreateScreen, which builds the screen and ties its events to the handlers here. An upgrade
 * click leads to a confirmation, the upgrade routine, a tutorial notice or the currency shop,
 * depending on the wallet, the branches and the tutorial lock. Screen and _upgradeProcess are
 * shared by these paths: a null Screen leaves nothing to draw on, and a set _upgradeProcess turns
 * away further clicks. On the way out the base exit runs first, and the derived state then drops
 * its model.
 */
#include "client/lobby/flow/upgrade_item_states.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/lobby/hangar/tokens_info.h"
#include "client/lobby/hangar/upgrade_screen.h"
#include "client/lobby/shops/currency_shop_view_service.h"
#include "client/lobby/shops/loot_boxes_shop_view_service.h"
#include "client/screens/currencies.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("BaseUpgradeItemState");

using Model::UpgradeKind;

const Model::UpgradableItemDescription& LevelsOf(const Model::UpgradableItem& item) {
    return item.UpgradableTrait().Description();
}

/// The currency shop opens at the first main currency that falls short, or at the soft one when only tokens do.
Engine::Currency CurrencyToGet(const std::vector<Model::Price>& prices, const Model::LumoWallet& wallet) {
    for (const Model::Price& price : prices) {
        if (Model::Currencies::IsCurrency(price.Currency) && !wallet.CanAfford(price)) {
            return price.Currency;
        }
    }
    // With prices of 100 soft and 5 tokens and a wallet of 100 soft and 2 tokens, the soft price
    // is affordable and the token price is not a main currency, so the loop falls through to here.
    return Model::Currencies::Soft;
}

} // namespace

bool UpgradeBranchRules::NeedsConfirmation(const Model::UpgradableItem& item) {
    // Null when the item has no next level, and then there is nothing to confirm.
    const Model::UpgradableItemDescription::Entry* next = item.UpgradableTrait().FindNextLevelEntry();
    return next != nullptr && next->Kind == UpgradeKind::Perk &&
           UpgradableItemExtensions::HasBranchSelection(item, next->Level);
}

Maybe<int> UpgradeBranchRules::BranchToSend(const Model::UpgradableItem& item, int selectedBranch) {
    const Model::UpgradableItemDescription::Entry* next = item.UpgradableTrait().FindNextLevelEntry();
    // A perk level without a choice of branches still sends selectedBranch, although
    // NeedsConfirmation is false for it. Other kinds of level, and an item with no next level,
    // send an empty value.
    return next != nullptr && next->Kind == UpgradeKind::Perk ? Maybe<int>(selectedBranch) : Maybe<int>();
}

BaseUpgradeItemState::BaseUpgradeItemState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyStateWithData(app, lobby), Resources(app.Di().ResolveShared<IResourcesAggregator>()),
      SceneController(lobby.Resolve<IShopSceneController>()), PlayerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      MetaTutorialEvents(lobby.Resolve<MetaTutorialEventsAggregator>()),
      SceneReferences(lobby.Resolve<ISceneReferencesManager>()), CurrenciesView(lobby.Resolve<CurrenciesViewService>()),
      _factionService(lobby.Resolve<FactionViewService>()), _guiManager(lobby.Resolve<IGuiManager>()),
      _lockedContentManager(lobby.Resolve<ILockedContentManager>()),
      _tokensInfoViewService(lobby.Resolve<TokensInfoViewService>()),
      _currencyShopViewService(lobby.Resolve<CurrencyShopViewService>()),
      _lootBoxesShopViewService(lobby.Resolve<LootBoxesShopViewService>()) {}

const SceneObject& BaseUpgradeItemState::LoadAsset(const std::string& path) {
    // The asset is held through Resources, whose holders PostCustomExit releases, so the returned
    // reference must not be kept beyond the state's exit.
    return Resources->GetAsset<SceneObject>(path, ResourcesContextsMap::Lobby).Value();
}

void BaseUpgradeItemState::CustomEnter() {
    if (UpgradeSceneReferences* references = SceneReferences.UpgradeSceneReference()) {
        UpgradeSceneReferenceExtension::ChangeActiveSceneObjects(*references, true);
        UpgradeSceneReferenceExtension::UpdateFactionSceneSceneObjects(*references,
                                                                       _factionService.CurrentFaction().Value().Name());
    }
    SceneController.ActivateCamera();
    MetaTutorialEvents.NotifyUpgradeWeaponOpened();
}

void BaseUpgradeItemState::CreateScreen(const Model::UpgradableItem& item,
                                        const ISpecializationDescriptions* specializations) {
    // Screen and _specializationDescription have to be set before Sync, which uses Screen without
    // a null check and passes the descriptions on to the ribbon.
    Screen =
        GuiManagerCompanion::CreateScreen<GuiControllerUpgradeItemScreen>(_guiManager, GuiMap::Upgrades::UpgradeScreen);
    _specializationDescription = specializations;
    Screen->UpgradeRibbonController().Init(item, specializations);
    Sync(item);
    // Preselects the level to buy: an item at level 4 starts with level 5 selected. If level 5 is
    // missing or ultimate, the call changes nothing.
    HandleLevelSelected(item.Level() + 1);
    _screenSubscriptions.ListenEvent(Screen->OnBackClicked, [this] { GoBack(); });
    _screenSubscriptions.ListenEvent(
        Screen->OnLevelSelected(), [this](const GameEventSimpleArg<int>& level) { HandleLevelSelected(level.Value); });
    _screenSubscriptions.ListenEvent(Screen->OnUpgradeClicked(), [this](const GameEventSimpleArg<int>& branch) {
        HandleClickUpgrade(branch.Value);
    });
    _screenSubscriptions.ListenEvent(Screen->OnTokensInfoClicked(), [this] { _tokensInfoViewService.ShowInfoPopUp(); });
    _screenSubscriptions.ListenEvent(Screen->OnAddTokensClicked(), [this] { HandleAddTokens(); });
    if (ShopSceneReferences* showcase = SceneController.SceneReferences(); showcase && showcase->ShowcaseCamera) {
        Screen->SetRenderTexture(showcase->ShowcaseCamera->texture);
    }
}

void BaseUpgradeItemState::Sync(const Model::UpgradableItem& item) {
    Screen->UpgradeRibbonController().Init(item, _specializationDescription);
    SyncItem();
}

void BaseUpgradeItemState::SyncItem() {
    // CustomExit drops Screen before it closes the shops, so a shop callback that runs during that
    // close finds null here and does nothing.
    if (Screen) {
        Screen->SyncItem(GetUpgradableItem(), _specializationDescription);
    }
}

// Level 1, levels past the last and ultimate levels cannot be looked at on their own.
void BaseUpgradeItemState::HandleLevelSelected(int level) {
    if (_upgradeProcess || !Screen) {
        return;
    }
    const Model::UpgradableItemDescription::Entry* entry = LevelsOf(GetUpgradableItem()).FindLevelEntry(level);
    if (entry != nullptr && entry->Kind != UpgradeKind::Ultimate) {
        Screen->UpgradeRibbonController().SelectLevel(level);
        SyncItem();
    }
}

void BaseUpgradeItemState::HandleClickUpgrade(int branch) {
    // Drops a click that comes while an upgrade is still running, so neither a second confirmation
    // nor a shop opens over it.
    if (_upgradeProcess || !Screen) {
        return;
    }
    const Maybe<int> selected = Screen->UpgradeRibbonController().SelectedLevel();
    if (!selected) {
        Log.Error("Can't find selected level, but upgrade button was clicked");
        return;
    }
    const Model::UpgradableItem& item = GetUpgradableItem();
    const std::vector<Model::Price>& prices = LevelsOf(item).GetLevelEntry(*selected).Price;
    const Model::LumoWallet& wallet = PlayerState().Wallet;
    // Every price must be covered: 500 soft and 20 tokens against a wallet of 800 soft and 15
    // tokens fails on the tokens. An empty price list counts as affordable.
    const bool affordable =
        std::ranges::all_of(prices, [&wallet](const Model::Price& price) { return wallet.CanAfford(price); });
    if (affordable) {
        if (IsBranchUpgrade()) {
            // A repeated click replaces the open dialog instead of stacking another on it. Nothing
            // is sent yet; the upgrade starts from the dialog's callback with the branch captured
            // at the click.
            CloseConfirmation();
            const auto branches = UpgradeBranchesDescriptionWithIcons::Create(
                GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(item, *selected),
                _specializationDescription);
            _confirmation = GuiControllerUpgradeConfirmationDialog::Show(
                _guiManager, branches, branch, [this, branch] { StartUpgradeProcess(branch); });
        } else {
            StartUpgradeProcess(branch);
        }
        return;
    }
    // Until the meta tutorial is finished, a player who cannot pay gets a notice, and the currency
    // shop stays closed.
    if (_lockedContentManager.IsLocked(LockableContent::MetaTutorialFinished)) {
        Processes().Register(GuiManagerErrorDialogExtensions::ShowTutorNotFinishedDialog(_guiManager));
        return;
    }
    // The callback redraws the screen from the player's current state, so that it does not go on
    // showing what held before the visit to the shop.
    _currencyShopViewService.Show(CurrencyToGet(prices, wallet), false, [this] { SyncItem(); });
}

void BaseUpgradeItemState::HandleAddTokens() {
    _lootBoxesShopViewService.Show([this] { SyncItem(); });
}

void BaseUpgradeItemState::StartUpgradeProcess(int branch) {
    // The handle doubles as the "busy" flag. The check is repeated here because the confirmation
    // dialog calls in directly, without passing through HandleClickUpgrade's guard, and a second
    // routine would send a second command.
    if (!_upgradeProcess) {
        _upgradeProcess = Processes().Register(UpgradeProcessInternal(branch));
    }
}

Routine BaseUpgradeItemState::UpgradeProcessInternal(int branch) {
    // Input is blocked before the command is sent and released only when the inner routine has
    // ended, whether the upgrade succeeded or was refused.
    Screen->InputBlocker().Set(true);
    co_yield UpgradeItemProcess(branch);
    if (Screen) {
        Screen->InputBlocker().Set(false);
    }
    _upgradeProcess = nullptr;
}

// A branch goes only with a perk level: the server refuses one for any other. A refused upgrade has been reported by
// the player facade; the screen is refreshed either way, to the level the player really has.
Routine BaseUpgradeItemState::UpgradeItemProcess(int selectedBranch) {
    const Model::UpgradableItem& item = GetUpgradableItem();
    const Task<SharedPlayer> upgrade = PlayerManager.ExecuteCommand(
        Model::UpgradeItemCommandV1::Create(item, UpgradeBranchRules::BranchToSend(item, selectedBranch)));
    // The command is already on its way here, so the wait for its result overlaps the hiding of
    // the currencies. The loop below then waits only for whatever time is left.
    co_yield CurrenciesView.AnimateHide();
    while (!upgrade.IsCompleted()) {
        co_yield NextFrame;
    }
    if (upgrade.IsCompletedSuccessfully() && Screen) {
        co_yield Screen->UpgradeAnimation().Play();
    }
    // Runs after a failure too, since the currencies were hidden before the outcome was known and
    // would otherwise stay hidden.
    co_yield CurrenciesView.AnimateShow();
    if (!Screen) {
        co_return;
    }
    // Fetched again because the command may have changed the player's state: after a successful
    // upgrade from level 4 this is the item at level 5, after a refusal still the one at level 4.
    const Model::UpgradableItem& upgraded = GetUpgradableItem();
    // The info widget has separate set-up calls for robots and weapons, so the base routine has to
    // find out which kind it holds. A new kind of upgradable item needs its own case here.
    if (const auto* character = dynamic_cast<const Model::Character*>(&upgraded)) {
        Screen->ItemInfoWidget().InitCharacter(*character);
    } else if (const auto* weapon = dynamic_cast<const Model::Weapon*>(&upgraded)) {
        Screen->ItemInfoWidget().InitWeapon(*weapon);
    }
    Sync(upgraded);
    HandleLevelSelected(upgraded.Level() + 1);
}

void BaseUpgradeItemState::CloseConfirmation() {
    // Only a weak pointer is kept, so lock gives null when the dialog has already gone. The member
    // is emptied before Close, so a nested call would find nothing to close.
    if (const auto confirmation = std::exchange(_confirmation, {}).lock()) {
        confirmation->Close();
    }
}

void BaseUpgradeItemState::GoBack() {
    Machine().ToState(StateData.PreviousStateType ? *StateData.PreviousStateType : typeid(HangarDropTeamOverviewState));
}

void BaseUpgradeItemState::CustomExit() {
    // Routines stop first, because the upgrade routine works on Screen, which is closed further
    // down.
    Processes().UnInit();
    // A routine stopped midway does not reach the line that clears its handle. Left set, the
    // handle would make IsUpgrading stay true and block later clicks.
    _upgradeProcess = nullptr;
    if (UpgradeSceneReferences* references = SceneReferences.UpgradeSceneReference()) {
        UpgradeSceneReferenceExtension::ChangeActiveSceneObjects(*references, false);
    }
    _tokensInfoViewService.ClosePopUp();
    CloseConfirmation();
    // Unsubscribed before the screen closes, so events raised while it closes no longer reach the
    // handlers.
    _screenSubscriptions.Unsubscribe();
    if (Screen) {
        std::exchange(Screen, nullptr)->Close();
    }
    _specializationDescription = nullptr;
    SceneController.DisableCamera();
    _currencyShopViewService.Close();
    _lootBoxesShopViewService.Close();
}

void BaseUpgradeItemState::PostCustomExit() {
    BaseLobbyStateWithData::PostCustomExit();
    Resources->ReleaseAllAssetHolders();
}

// Robots

UpgradeCharacterState::UpgradeCharacterState(ApplicationContainer& app, DiContainer& lobby)
    : BaseUpgradeItemState(app, lobby), _characterBuilderFactory(lobby.Resolve<ICharacterBuilderFactory>()) {}

const Model::UpgradableItem& UpgradeCharacterState::GetUpgradableItem() {
    // Each call replaces the copy in _item, so a reference from an earlier call must not be relied
    // on to keep the old level. Copy whatever has to outlive the next call.
    _item = PlayerState().Characters.GetCharacter(StateData.ItemId);
    return *_item;
}

bool UpgradeCharacterState::IsBranchUpgrade() const {
    // Reads the player's state directly and leaves _item alone, so HandleClickUpgrade can call
    // this while it still holds a reference from GetUpgradableItem.
    return UpgradeBranchRules::NeedsConfirmation(PlayerState().Characters.GetCharacter(StateData.ItemId));
}

void UpgradeCharacterState::CustomEnter() {
    BaseUpgradeItemState::CustomEnter();
    // A default id means that the state was entered without an item. The check comes before the id
    // is looked up among the player's characters.
    if (StateData.ItemId == Engine::ItemId()) {
        throw InvalidOperationException(Format("{0}. Must be setup selected character id", StateName()));
    }
    // A local value, unaffected when CreateScreen refreshes _item through SyncItem.
    const Model::Character character = PlayerState().Characters.GetCharacter(StateData.ItemId);
    const std::string id = character.Description().Id.Value();
    const SceneObject& view = LoadAsset(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id));
    CreateScreen(character, view.Find<ViewCharacterDescription>());
    Screen->SetIsCharacterUpgrade(true);
    Screen->ItemInfoWidget().InitCharacter(character);
    // Without a showcase scene the screen still opens, just without a model, and _characterView
    // stays unset.
    if (SceneController.SceneReferences() != nullptr) {
        MetaCharacterView& model = _characterBuilderFactory.CreateCharacterBuilder(character.Description())
                                       .SetParent(&SceneController.CharacterPlatform())
                                       .AddCurrentWeapons(character.Id())
                                       .Build();
        _characterView = model;
        SceneController.SetUpCharacter(id, model.View(), view.Find<ShopItemViewSettings>());
    }
    if (UpgradeSceneReferences* references = SceneReferences.UpgradeSceneReference()) {
        UpgradeSceneReferenceExtension::ToCharacterState(*references);
    }
}

void UpgradeCharacterState::CustomExit() {
    // The base exit goes first, so routines and screen handlers that ask for the item are stopped
    // before the model and _item are dropped.
    BaseUpgradeItemState::CustomExit();
    // Null if no model was built on entry. The view is disposed before the scene controller
    // destroys the character it displays.
    if (MetaCharacterView* view = _characterView.Get()) {
        view->DisposeAll();
    }
    _characterView = nullptr;
    SceneController.DestroyCurrentCharacter();
    _item = {};
}

// Weapons

UpgradeWeaponState::UpgradeWeaponState(ApplicationContainer& app, DiContainer& lobby)
    : BaseUpgradeItemState(app, lobby) {}

const Model::UpgradableItem& UpgradeWeaponState::GetUpgradableItem() {
    // Overwrites _item on each call, with the same limit on earlier references as for robots.
    _item = PlayerState().Weapons.GetWeapon(StateData.ItemId);
    return *_item;
}

void UpgradeWeaponState::CustomEnter() {
    BaseUpgradeItemState::CustomEnter();
    if (StateData.ItemId == Engine::ItemId()) {
        throw InvalidOperationException(Format("{0}. Must be setup selected weapon id", StateName()));
    }
    const Model::Weapon weapon = PlayerState().Weapons.GetWeapon(StateData.ItemId);
    const std::string id = weapon.Description().Id.Value();
    const SceneObject& view = LoadAsset(ResourcesPathUtils::MakeWeaponViewDescriptionPath(id));
    CreateScreen(weapon, view.Find<WeaponViewDescription>());
    Screen->SetIsCharacterUpgrade(false);
    Screen->ItemInfoWidget().InitWeapon(weapon);
    if (SceneController.SceneReferences() != nullptr) {
        // Takes a second asset, the weapon's model, besides the view description. No view is kept
        // here, unlike for robots: the scene controller spawns the weapon and is told to destroy
        // it in CustomExit.
        SceneController.SpawnWeapon(id, LoadAsset(ResourcesPathUtils::MakeWeaponsPath(id)),
                                    view.Find<ShopItemViewSettings>());
    }
    if (UpgradeSceneReferences* references = SceneReferences.UpgradeSceneReference()) {
        UpgradeSceneReferenceExtension::ToWeaponState(*references);
    }
}

void UpgradeWeaponState::CustomExit() {
    BaseUpgradeItemState::CustomExit();
    SceneController.DestroyCurrentWeapon();
    _item = {};
}

} // namespace Qel::Lumo::Client
