#pragma once

#include <typeinfo>

#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/character.h"
#include "platform/scene/ref.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class CurrencyShopViewService;
class FactionViewService;
class GuiControllerUpgradeConfirmationDialog;
class GuiControllerUpgradeItemScreen;
class ICharacterBuilderFactory;
class IContentHighlightController;
class ILockedContentManager;
class ISceneReferencesManager;
class ISpecializationDescriptions;
class IShopSceneController;
class LootBoxesShopViewService;
class MetaCharacterView;
class MetaTutorialEventsAggregator;
class TokensInfoViewService;

/// What an upgrade to the item's next level sends and asks. Only a perk level takes a branch, and only a perk level
/// with two branches asks the player to confirm the one given up.
namespace UpgradeBranchRules {
bool NeedsConfirmation(const Model::UpgradableItem& item);
Maybe<int> BranchToSend(const Model::UpgradableItem& item, int selectedBranch);
} // namespace UpgradeBranchRules

/// A robot or weapon of the player on the upgrade screen, shown in the showcase, raised one level at a time. These
/// are states of the hangar's own machine, made anew with each hangar visit.
class BaseUpgradeItemState : public BaseLobbyStateWithData<HangarUpgradeRequest> {
public:
    /// The item, and the hangar state that back returns to (the drop team's overview when unset).
    using Data = HangarUpgradeRequest;

    GuiControllerUpgradeItemScreen* UpgradeScreen() const { return Screen.get(); }
    bool IsUpgrading() const { return static_cast<bool>(_upgradeProcess); }

protected:
    BaseUpgradeItemState(ApplicationContainer& app, DiContainer& lobby);

    /// The item as the player has it now.
    virtual const Model::UpgradableItem& GetUpgradableItem() = 0;
    /// Whether the upgrade to the next level takes a choice between two branches, to be confirmed.
    virtual bool IsBranchUpgrade() const = 0;

    void CustomEnter() override;
    void CustomExit() override;
    /// After the kinds' own exits, which still hold the shown models.
    void PostCustomExit() override;

    const Model::LumoPlayer& PlayerState() const { return PlayerManager.PlayerState(); }
    /// A template of the lobby's resources, given back when the state is left.
    const SceneObject& LoadAsset(const std::string& path);
    /// The screen for the item.
    void CreateScreen(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializations);

    /// The assets of the shown item, given back at the exit.
    const std::shared_ptr<IResourcesAggregator> Resources;
    IShopSceneController& SceneController;
    IPlayerManagerHighLevel& PlayerManager;
    MetaTutorialEventsAggregator& MetaTutorialEvents;
    ISceneReferencesManager& SceneReferences;
    CurrenciesViewService& CurrenciesView;
    std::shared_ptr<GuiControllerUpgradeItemScreen> Screen;

private:
    void Sync(const Model::UpgradableItem& item);
    void SyncItem();
    void HandleLevelSelected(int level);
    void HandleClickUpgrade(int branch);
    void HandleAddTokens();
    void StartUpgradeProcess(int branch);
    Routine UpgradeProcessInternal(int branch);
    /// Sends the command, waits for its outcome, and celebrates only an upgrade that went through.
    Routine UpgradeItemProcess(int selectedBranch);
    void CloseConfirmation();
    void GoBack();

    FactionViewService& _factionService;
    IGuiManager& _guiManager;
    ILockedContentManager& _lockedContentManager;
    TokensInfoViewService& _tokensInfoViewService;
    CurrencyShopViewService& _currencyShopViewService;
    LootBoxesShopViewService& _lootBoxesShopViewService;
    SubscribeAggregator _screenSubscriptions;
    const ISpecializationDescriptions* _specializationDescription = nullptr;
    /// The dialog closes itself, and then goes.
    std::weak_ptr<GuiControllerUpgradeConfirmationDialog> _confirmation;
    RoutineHandle _upgradeProcess;
};

class UpgradeCharacterState final : public BaseUpgradeItemState {
public:
    UpgradeCharacterState(ApplicationContainer& app, DiContainer& lobby);

private:
    const Model::UpgradableItem& GetUpgradableItem() override;
    bool IsBranchUpgrade() const override;
    void CustomEnter() override;
    void CustomExit() override;

    ICharacterBuilderFactory& _characterBuilderFactory;
    Ref<MetaCharacterView> _characterView;
    Maybe<Model::Character> _item;
};

class UpgradeWeaponState final : public BaseUpgradeItemState {
public:
    UpgradeWeaponState(ApplicationContainer& app, DiContainer& lobby);

private:
    const Model::UpgradableItem& GetUpgradableItem() override;
    bool IsBranchUpgrade() const override { return false; }
    void CustomEnter() override;
    void CustomExit() override;

    Maybe<Model::Weapon> _item;
};

} // namespace Qel::Lumo::Client
