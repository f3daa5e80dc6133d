#pragma once

#include <map>

#include "base/delegate.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_with_analytics.h"
#include "client/gui/binding/model_components.h"
#include "client/lobby/hangar/upgrade_descriptions.h"

namespace Qel::Lumo::Meta::Model {
class Character;
class Weapon;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

class IContentHighlightController;
class IGuiManager;
class IPlayerManagerHighLevel;
struct CurrencyIconsSettings;
struct TokenIconsSettings;

/// What a level costs in tokens and in currency, and whether it can be upgraded to now: only the next level offers
/// the button, and only the token price can disable it.
class GuiControllerUpgradeButton final : public GuiControllerSubComponent {
public:
    void Inject(DiContainer& container) override;

    void SyncItem(const Model::UpgradableItem& item, int level);
    void SetUpgradeWasSkippedState(bool wasSkipped) { _upgradeWasSkippedState->Value.Set(wasSkipped); }
    /// Lit while the guidance points at the upgrade of exactly this item.
    void UpdateButtonHighlight();
    GuiComponentButton& UpgradeButton() const { return *_upgradeButton; }

    GameEvent<> OnUpgradeClicked;
    GameEvent<> OnInfoClicked;
    GameEvent<> OnAddTokensClicked;

private:
    void CustomInit() override;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    IContentHighlightController* _contentHighlight = nullptr;
    const TokenIconsSettings* _tokenIcons = nullptr;
    const CurrencyIconsSettings* _currencySettings = nullptr;
    GuiComponentButton* _upgradeButton = nullptr;
    /// The id of the item last synced.
    Maybe<std::string> _item;
    ModelComponentBool* _hasUpgradeButton = nullptr;
    ModelComponentBool* _upgradeButtonHighlight = nullptr;
    ModelComponentImage* _tokenIcon = nullptr;
    ModelComponentText* _currentTokens = nullptr;
    ModelComponentText* _requiredTokens = nullptr;
    ModelComponentBool* _hasEnoughTokens = nullptr;
    ModelComponentImage* _currencyIcon = nullptr;
    ModelComponentText* _currencyAmount = nullptr;
    ModelComponentBool* _hasEnoughCurrency = nullptr;
    ModelComponentBool* _isAlreadyUpgradedState = nullptr;
    ModelComponentBool* _upgradeWasSkippedState = nullptr;
    ModelComponentBool* _isLevelPreviewState = nullptr;
    ModelComponentText* _requiredLevel = nullptr;
};

/// One level's cell on the ribbon: its number, its kind, the branch taken there, and whether it lies behind, is
/// selected, or lies ahead.
class GuiControllerItemRibbonLevel final : public GuiControllerSubComponent {
public:
    enum class State { Completed = 0, Current = 1, Future = 2 };

    explicit GuiControllerItemRibbonLevel(int level) : _level(level) {}

    void Init(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializationDescriptions);
    void SetState(State state);
    bool IsSelected() const { return _states.at(State::Current)->Value.Value(); }
    /// Deselected, it shows its base state again.
    void SetIsSelected(bool isSelected) { SetState(isSelected ? State::Current : _baseState); }
    int Level() const { return _level; }

    GameEvent<GameEventSimpleArg<int>> OnClickEvent;

private:
    void CustomInit() override;

    int _level;
    State _baseState = State::Future;
    std::map<State, ModelComponentBool*> _states;
};

/// The cells of every upgrade level of an item, from level 2; one of them at most is selected.
class GuiControllerItemUpgradeRibbon final
    : public GuiControllerComponentBaseWithInnerControllers<ModelComponentDictionaryComponentsContainer> {
public:
    /// Selects the next level, or the last one once it is reached.
    void Init(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializationDescriptions);
    /// A level without a cell selects none.
    void SelectLevel(int level);
    Maybe<int> SelectedLevel() const;

    GameEvent<GameEventSimpleArg<int>> OnLevelSelected;

private:
    void CustomUninit() override { _cellSubscriptions.Unsubscribe(); }
    void Clear();

    SubscribeAggregator _cellSubscriptions;
    std::vector<std::shared_ptr<GuiControllerItemRibbonLevel>> _levels;
};

/// The item's name, class, level and rent, and a robot's perk badges.
class GuiControllerItemInfoWidget final : public GuiControllerSubComponent {
public:
    void InitCharacter(const Model::Character& character);
    void InitWeapon(const Model::Weapon& weapon);

private:
    void CustomInit() override;
    void SetCommon(const std::string& name, const std::string& className, const Sprite& classIcon, int level,
                   bool isPremium, bool hasPerks);

    ModelComponentText* _name = nullptr;
    ModelComponentText* _className = nullptr;
    ModelComponentImage* _classIcon = nullptr;
    ModelComponentText* _level = nullptr;
    ModelComponentDictionaryComponentsContainer* _perks = nullptr;
    ModelComponentBool* _isPremium = nullptr;
    ModelComponentBool* _hasPerks = nullptr;
};

/// One branch of the selected level: what it gives, with its upgrade button block.
class GuiControllerUpgradeInfoBranch final : public GuiControllerSubComponent {
public:
    /// Without a description the panel keeps what it showed.
    void SyncItem(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializationDescriptions,
                  const Maybe<UpgradeBranchesDescription::Branch>& mayBeBranchDescription, int level, int branch);
    /// An ultimate level has no branches; the panel names it from its own entry, and offers its upgrade.
    void SyncUltimate(const Model::UpgradableItem& item, int level);
    void PlayHighlightAnimation() { _highlightAnimation->OnEvent.Dispatch(this); }

    GuiControllerUpgradeButton& ButtonBlock() const { return *_upgradeButtonBlock; }
    GameEvent<>& OnUpgradeClicked() const { return _upgradeButtonBlock->OnUpgradeClicked; }
    GameEvent<>& OnInfoClicked() const { return _upgradeButtonBlock->OnInfoClicked; }
    GameEvent<>& OnAddTokensClicked() const { return _upgradeButtonBlock->OnAddTokensClicked; }

private:
    void CustomInit() override;
    void ShowDescription(const UpgradeBranchDescription& description);

    GuiControllerUpgradeButton* _upgradeButtonBlock = nullptr;
    ModelComponentText* _title = nullptr;
    ModelComponentText* _description = nullptr;
    ModelComponentBool* _isPerk = nullptr;
    ModelComponentInt* _perkLevel = nullptr;
    ModelComponentText* _perkLevelText = nullptr;
    ModelComponentImage* _perkIcon = nullptr;
    ModelComponentDictionaryComponentsContainer* _params = nullptr;
    ModelComponentDictionaryComponentsContainer* _buffs = nullptr;
    ModelComponentDictionaryComponentsContainer* _debuffs = nullptr;
    ModelComponentEvent<>* _highlightAnimation = nullptr;
};

/// The one or two branch panels of the selected level. Every event names the branch.
class GuiControllerUpgradeItemWidget final : public GuiControllerSubComponent {
public:
    void SyncItem(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializationDescriptions,
                  int level);

    GuiControllerUpgradeInfoBranch& FirstBranch() const { return *_firstBranch; }
    GuiControllerUpgradeInfoBranch& SecondBranch() const { return *_secondBranch; }

    GameEvent<GameEventSimpleArg<int>> OnUpgradeClicked;
    GameEvent<> OnTokensInfoClicked;
    GameEvent<> OnAddTokensClicked;

private:
    void CustomInit() override;

    GuiControllerUpgradeInfoBranch* _firstBranch = nullptr;
    GuiControllerUpgradeInfoBranch* _secondBranch = nullptr;
    ModelComponentBool* _hasSecondBranch = nullptr;
};

/// The upgrade screen: the item in the showcase's picture, its level ribbon, its information and the branches of the
/// selected level. Its state decides what a click does.
class GuiControllerUpgradeItemScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void Inject(DiContainer& container) override;

    void SetIsCharacterUpgrade(bool isCharacterUpgrade) { _isCharacterUpgrade->Value.Set(isCharacterUpgrade); }
    /// The texture's name, as the showcase camera draws into it.
    void SetRenderTexture(const std::string& texture);
    /// Shows the ribbon's selected level, or the item's own level when none is selected.
    void SyncItem(const Model::UpgradableItem& item, const ISpecializationDescriptions* specializationDescriptions);

    ModelComponentRichAnimation& UpgradeAnimation() const { return *_upgradeAnimation; }
    GuiControllerItemUpgradeRibbon& UpgradeRibbonController() const { return *_ribbon; }
    GuiControllerUpgradeItemWidget& UpgradeItemWidget() const { return *_upgradeItemWidget; }
    GuiControllerItemInfoWidget& ItemInfoWidget() const { return *_itemInfoWidget; }
    NotifierProperty<bool>& InputBlocker() const { return _inputBlocker->Value; }

    GameEvent<GameEventSimpleArg<int>>& OnLevelSelected() const { return _ribbon->OnLevelSelected; }
    GameEvent<GameEventSimpleArg<int>>& OnUpgradeClicked() const { return _upgradeItemWidget->OnUpgradeClicked; }
    GameEvent<>& OnTokensInfoClicked() const { return _upgradeItemWidget->OnTokensInfoClicked; }
    GameEvent<>& OnAddTokensClicked() const { return _upgradeItemWidget->OnAddTokensClicked; }
    GameEvent<> OnBackClicked;

private:
    void CustomInit() override;
    void UpdateBackButtonHighlight();

    IContentHighlightController* _contentHighlight = nullptr;
    /// The description id of the item shown.
    Maybe<std::string> _item;
    ModelComponentBool* _isCharacterUpgrade = nullptr;
    ModelComponentBool* _backButtonHighlight = nullptr;
    ModelComponentBool* _inputBlocker = nullptr;
    ModelComponentImage* _renderTexture = nullptr;
    ModelComponentRichAnimation* _upgradeAnimation = nullptr;
    GuiControllerItemUpgradeRibbon* _ribbon = nullptr;
    GuiControllerUpgradeItemWidget* _upgradeItemWidget = nullptr;
    GuiControllerItemInfoWidget* _itemInfoWidget = nullptr;
};

/// Asks before a perk level is taken, since the other branch is given up for it: the chosen branch's icon against
/// the declined one's, and how far each would reach.
class GuiControllerUpgradeConfirmationDialog final : public GuiControllerWithAnalytics {
public:
    static constexpr const char* LocalizationKey = "confirmation_upgrading_pop_up_description";
    static constexpr const char* WindowName = "confirm_character_upgrade_pop_up";

    /// Both branches must be there. `selectedBranch` 1 chooses the first, anything else the second. Confirming calls
    /// `onConfirm`, then closes; cancelling closes.
    static std::shared_ptr<GuiControllerUpgradeConfirmationDialog>
    Show(IGuiManager& gui, const UpgradeBranchesDescriptionWithIcons& branches, int selectedBranch, Action<> onConfirm);

    void SetImages(const Sprite& chosenBranchImage, const Sprite& declinedBranchImage);
    void SetMessagePlaceholders(const UpgradeBranchesDescription::Branch& chosenBranch,
                                const UpgradeBranchesDescription::Branch& declinedBranch);

    GameEvent<> OnConfirm;
    GameEvent<> OnCancel;

private:
    void CustomInit() override;
    void CustomUninit() override;

    ModelComponentImage* _chosenBranchImage = nullptr;
    ModelComponentImage* _declinedBranchImage = nullptr;
    ModelComponentText* _messageText = nullptr;
};

} // namespace Qel::Lumo::Client
