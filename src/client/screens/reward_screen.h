#pragma once

// Screens and texts that the lobby and the battle both show: rewards, items, quests, currencies, progress, waiting
// players, and the meta tutorial's interface.

#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/currencies.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/items/faction.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class IProgressionViewDescription;
class MetaTutorialEventsAggregator;
struct FactionsViewDescription;
struct RaritySettings;

/// What a reward screen shows: each container with the things of it that are to be shown, in order.
class RewardsCollection {
public:
    struct UnpackedRewardsContainer {
        Model::RewardsContainer Container;
        Model::RewardThings Things;
    };

    RewardsCollection() = default;
    explicit RewardsCollection(std::vector<UnpackedRewardsContainer> entries) : _entries(std::move(entries)) {}
    RewardsCollection(Model::RewardsContainer container, Model::RewardThings things)
        : _entries{{std::move(container), std::move(things)}} {}
    /// Every thing of the container.
    RewardsCollection(const Model::RewardsContainer& container) // NOLINT: a container is a collection of one
        : RewardsCollection(container, container.GetAllThings()) {}

    std::size_t Length() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<UnpackedRewardsContainer> _entries;
};

/// How a plain reward screen is shown. What is absent keeps the screen's own.
struct RewardScreenViewOptions {
    Maybe<std::string> resourceContext;
    Maybe<std::string> headerLocalizationKey;
    Maybe<std::string> rewardOriginHeaderLocalizationKey;

    static RewardScreenViewOptions Default() { return {}; }
    static RewardScreenViewOptions WithContext(std::string context) { return {std::move(context), {}, {}}; }
};

namespace RewardThingCountResolver {

/// The count beside a reward: amounts with spaces between thousands, a premium time as a short timer, and nothing for
/// the other kinds.
std::string GetText(const ILocalizationManager& localization, const Model::RewardThing* rewardItem);
std::string FormatInt(int value);

} // namespace RewardThingCountResolver

/// One reward card: its name, picture, count and colours from the progression view description.
class GuiControllerRewardItem final : public GuiControllerSubComponent {
public:
    const Model::RewardThing& RewardThing() const { return _rewardThing; }
    ModelComponentTransform& Transform() const { return *_transform; }
    ModelComponentRichAnimation& ShowAnimation() const { return *_showAnimation; }
    ModelComponentRichAnimation& HideAnimation() const { return *_hideAnimation; }
    ModelComponentRichAnimation& CollectAnimation() const { return *_collectAnimation; }

    void SetupReward(const Model::RewardsContainer& rewardsContainer, const Model::RewardThing& rewardThing,
                     const IProgressionViewDescription& progressionDescription, bool tryToShowRewardOriginInfo,
                     const std::string& resourceContext);
    void SetVisible(bool isActive) { _isVisible->Value.Set(isActive); }

private:
    void CustomInit() override;
    void CustomUninit() override { _factions = nullptr; }
    Color GetColor(const Model::RewardThing& thing, const std::string& resourceContext);

    Model::RewardThing _rewardThing;
    std::shared_ptr<const RaritySettings> _rarity;
    std::shared_ptr<const FactionsViewDescription> _factions;
    ModelComponentBool* _isVisible = nullptr;
    ModelComponentTransform* _transform = nullptr;
    ModelComponentRichAnimation* _showAnimation = nullptr;
    ModelComponentRichAnimation* _hideAnimation = nullptr;
    ModelComponentRichAnimation* _collectAnimation = nullptr;
};

/// What the player has just received, one card a reward, currencies first; or the rank reached at a level-up with that
/// level's rewards or unlocks. Claiming collects the currencies into the balances card by card.
class GuiControllerRewardScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    const IProgressionViewDescription& ProgressionDescription() const { return *_progressionDescription; }

    void LoadResources(const std::string& resourceContext);
    /// The looks of the rewards; `LoadResources` loads the game's own.
    void SetProgressionDescription(std::shared_ptr<const IProgressionViewDescription> description) {
        _progressionDescription = std::move(description);
    }
    void InitRewards(RewardsCollection rewardsCollection, WalletCache initialWallet);
    /// `level` is the new level counted from 0, which is the old level as shown.
    void InitLevelUp(RewardsCollection rewards, Maybe<Model::Faction> faction, WalletCache initialWallet, int level,
                     bool hasRewardsScreenAfterLevelUp, bool isUnlocks);
    void SetHeader(const std::string& headerKey);
    void SetRewardOriginHeader(const std::string& headerKey);

    GuiComponentAnimatedButton& ClaimButton() const { return *_claimButton; }
    const std::vector<GuiControllerRewardItem*>& Cards() const { return _cards; }

    GameEvent<> OnClaim;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;

    void StartShow(RewardsCollection rewards, WalletCache initialWallet, bool toUnlocks);
    Routine ShowProcess(RewardsCollection rewards, bool toUnlocks);
    Ref<SceneObject> ShowOneThing(ModelComponentDictionaryComponentsContainer& viewContainer,
                                  const Model::RewardThing& thing, const Model::RewardsContainer& container,
                                  bool hasMoreThanOneContainer);
    bool StripIsWider() const;
    Routine Wait() const;
    Routine MoveToEnd(Ref<SceneObject> card);
    Routine ClosingProcess();
    Routine CollectCurrency(GuiControllerRewardItem& card);
    Routine HideAndDestroy(GuiControllerRewardItem& card, std::string id);
    void HandleClaim();
    void HandleSkip();
    void Exit() { OnClaim.Dispatch(this); }

    ISoundService* _soundService = nullptr;
    CurrenciesViewService* _currenciesViewService = nullptr;
    MetaTutorialEventsAggregator* _metaTutorialEvents = nullptr;
    std::unique_ptr<IProcessAggregator> _animations;
    std::vector<GuiControllerRewardItem*> _cards;
    std::vector<std::string> _cardIds;
    std::shared_ptr<const IProgressionViewDescription> _progressionDescription;
    std::string _resourceContext = "commonUiResourceContext";
    int _rewardIndex = 0;
    Maybe<WalletCache> _initialWallet;
    bool _skipped = false;
    RoutineHandle _closingProcess;
    std::shared_ptr<GuiControllerCurrencies> _currencies;
    /// The free-standing widget that was open when this screen opened.
    Maybe<CurrencyWidgetShowOptions> _replacedCurrencies;
    GuiControllersComponentContainer* _controllers = nullptr;
    GuiComponentAnimatedButton* _claimButton = nullptr;
    ModelComponentDictionaryComponentsContainer* _rewardsContainer = nullptr;
    ModelComponentDictionaryComponentsContainer* _unlocksContainer = nullptr;
    ModelComponentRichScroll* _fastScroller = nullptr;
    ModelComponentRichScroll* _smoothScroller = nullptr;
    ModelComponentRectTransform* _contentTransform = nullptr;
    ModelComponentRectTransform* _viewportTransform = nullptr;
};

namespace RewardsPopup {

std::shared_ptr<GuiControllerRewardScreen> ShowRewardsPopup(IGuiManager& guiManager,
                                                            const RewardsCollection& rewardsCollection,
                                                            const RewardScreenViewOptions& viewOptions,
                                                            WalletCache initialWallet);
void SetUpDialogWithOptions(GuiControllerRewardScreen& dialog, const RewardScreenViewOptions& viewOptions);

} // namespace RewardsPopup

} // namespace Qel::Lumo::Client
