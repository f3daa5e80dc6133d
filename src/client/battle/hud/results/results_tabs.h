#pragma once

#include "client/battle/hud/results/match_statistics.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/meta/wallet_cache.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/liveops/leagues.h"
#include "shared/foundation/faction_type.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class GuiControllerFactionProgressWidget;
class GuiControllerQuestContentPart;
class GuiLeagueDivisionWidget;
class ILocalizationManager;
class ILockedContentManager;
class IPlayerIconProvider;
class IProgressionViewDescription;

/// One page of the results.
class IMatchResultsTabController : public GuiControllerSubComponent {
public:
    /// Whether the header shows its full form above this page.
    virtual bool ShowFullMatchInfo() const = 0;
    virtual void SetActive(bool isActive) { _isActive->Value.Set(isActive); }
    /// Both are for the first visit only.
    virtual void PrepareAnimation() = 0;
    virtual Routine Animate() = 0;

protected:
    void CustomInit() override { _isActive = &SubModel().Bool("isActive"); }

private:
    ModelComponentBool* _isActive = nullptr;
};

/// Base of the pages on which a card for each player flies in.
class MatchResultsPlayersTab : public IMatchResultsTabController {
public:
    bool ShowFullMatchInfo() const final { return true; }
    void PrepareAnimation() final { _nextTabButtonShowAnimation->PrepareAnimation(); }

protected:
    struct PlayerCardAnimationData {
        /// Seconds. A card without one starts in silence.
        float delay;
        ModelComponentTransform* pivot;
        ModelComponentFloat* alpha;
        UISoundEventTypes sound = UISoundEventTypes::IndividualRewardEnd;
        ModelComponentRichAnimation* animation = nullptr;
        Vector3 startPosition = {};
        Vector3 targetPosition = {};
        float positionProgress = 0;

        SceneObject& Pivot() const { return *pivot->Target.Value(); }
        bool IsComplete() const { return alpha->Value.Value() >= 1 && positionProgress >= 1; }
    };

    /// `moveSpeed` and `moveCurve` are the ids under which the template gives them.
    void InitCards(const std::string& moveSpeed, const std::string& moveCurve);
    /// A card's model, with who the player is.
    SharedModels CreatePlayerModel(const ModelPlayerStatistics& player) const;
    /// Moves every card from its start to its target, and then shows the button to the next page.
    Routine FlyCardsIn();

    IPlayerIconProvider* _iconProvider = nullptr;
    std::vector<PlayerCardAnimationData> _cards;

private:
    void Inject(DiContainer& container) override;
    void UpdateAnimation(PlayerCardAnimationData& card, float seconds);

    ISoundService* _soundService = nullptr;
    ModelComponentFloat* _alphaSpeed = nullptr;
    ModelComponentFloat* _moveSpeed = nullptr;
    ModelComponentAnimationCurve* _moveCurve = nullptr;
    ModelComponentRichAnimation* _nextTabButtonShowAnimation = nullptr;
};

/// Every player's numbers, in a table for each team.
class GuiControllerMatchResultsScoreboardTab final : public MatchResultsPlayersTab {
public:
    void Sync(const MatchInfoModel& matchInfo) { _isWinState = matchInfo.GameResult.GameResult == MatchResult::Win; }
    void AddPlayers(std::vector<ModelPlayerStatistics> players, bool hasCaptures);
    Routine Animate() override;

private:
    void CustomInit() override;
    void AddRow(const ModelPlayerStatistics& player);

    ModelComponentDictionaryComponentsContainer* _myTeamStatsTable = nullptr;
    ModelComponentDictionaryComponentsContainer* _enemyTeamStatsTable = nullptr;
    ModelComponentDictionaryComponentsContainer* _allyTeamAvatars = nullptr;
    ModelComponentDictionaryComponentsContainer* _enemyTeamAvatars = nullptr;
    ModelComponentBool* _hasCaptures = nullptr;
    ModelComponentFloat* _offsetVictory = nullptr;
    ModelComponentFloat* _offsetDefeat = nullptr;
    ModelComponentFloat* _statsDelay = nullptr;
    bool _isWinState = false;
};

/// The MVP in the middle, and the best of the others around.
class GuiControllerMatchResultsHighlightsTab final : public MatchResultsPlayersTab {
public:
    /// The cards wait for the screen's own animation.
    explicit GuiControllerMatchResultsHighlightsTab(const ModelComponentRichAnimation& screenAnimation)
        : _screenAnimation(screenAnimation) {}

    /// The results must have an MVP.
    void AddPlayers(const PlayersMatchStatisticModel& playerResults);
    Routine Animate() override;

private:
    void CustomInit() override;
    void AddPlayer(const ModelPlayerStatistics& player, int placesBeforeCentre);
    Sprite BestPlayerIconOf(const ModelPlayerStatistics& player) const;

    const ModelComponentRichAnimation& _screenAnimation;
    ModelComponentDictionaryComponentsContainer* _bestPlayers = nullptr;
    ModelComponentFloat* _delayAfterMvpCard = nullptr;
    ModelComponentFloat* _cardDelay = nullptr;
    std::size_t _mvpIndex = 0;
};

/// How a battle moved the player in the leagues.
enum class DivisionChangeKind : std::int32_t { Same = 0, Up = 1, Down = 2 };
QEL_ENUM_NAMES(DivisionChangeKind, Same, Up, Down);

/// The player's division before and after the battle, with the marks won or lost and a promotion's or demotion's
/// animation.
class GuiControllerMatchResultsLeaguesTab final : public IMatchResultsTabController {
public:
    using PlayerDivision = Model::LeaguesPlayerTrait::PlayerDivision;

    struct DivisionChangeData {
        Maybe<PlayerDivision> DivisionBefore;
        Maybe<PlayerDivision> DivisionAfter;
        DivisionChangeKind ChangeKind = DivisionChangeKind::Same;
        /// A promotion into a division never reached before.
        bool IsAchieveDivisionFirstTime = false;

        static DivisionChangeData Create(Maybe<PlayerDivision> divisionBeforeBattle,
                                         Maybe<PlayerDivision> divisionAfterBattle);
        UISoundEventTypes Sound() const;
    };

    void InitDivision(DivisionChangeData changeData);
    GuiLeagueDivisionWidget& DivisionWidget() const { return *_divisionWidget; }

    bool ShowFullMatchInfo() const override { return false; }
    void PrepareAnimation() override;
    Routine Animate() override;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    ISoundService* _soundService = nullptr;
    GuiLeagueDivisionWidget* _divisionWidget = nullptr;
    ModelComponentRichAnimation* _showAnimation = nullptr;
    ModelComponentRichAnimation* _divisionShowAnimation = nullptr;
    ModelComponentRichAnimation* _divisionUpAnimation = nullptr;
    ModelComponentRichAnimation* _divisionLoseAnimation = nullptr;
    ModelComponentRichAnimation* _divisionUpSameLeagueAnimation = nullptr;
    ModelComponentRichAnimation* _divisionLoseSameLeagueAnimation = nullptr;
    ModelComponentRichAnimation* _nextTabButtonShowAnimation = nullptr;
    DivisionChangeData _changeData;
};

/// The experience that the battle gave its faction, filling that faction's bar, and the rewards of its next level.
class GuiControllerAfterBattleProgressWidget final : public GuiControllerSubComponent {
public:
    /// From an amount of experience to the fill of the bar, from 0 to 1.
    using ProgressByExp = std::function<float(int)>;

    /// `level` counts from 1.
    void InitFaction(Model::Faction faction, int currentExp, int newExp, int totalExp,
                     ProgressByExp progressByExpCalculator, int level);
    void SetExpAmount(int amount);
    void SetNextLevelRewards(const Model::RewardsContainer& rewards);
    void PrepareBattleResultsAnimations();
    Routine AnimateBattleRewards();
    float DelayBeforeButtonsAppearanceSeconds() const { return _delayBeforeButtonsAppearance->Value.Value(); }
    GuiControllerFactionProgressWidget& FactionWidget(Model::Faction faction) const;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    std::vector<ModelComponentRichAnimation*> _rewardsShowAnimations;
    std::map<FactionType, GuiControllerFactionProgressWidget*> _factionWidgets;
    std::map<FactionType, ModelComponentBool*> _factionFlags;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;
    ModelComponentDictionaryComponentsContainer* _nextLevelRewardsContainer = nullptr;
    ModelComponentText* _expAmount = nullptr;
    ModelComponentRichAnimation* _showAnimation = nullptr;
    ModelComponentRichAnimation* _rewardExpBeforeCardsAnimation = nullptr;
    /// Seconds, all three from the template.
    ModelComponentFloat* _progressIncreaseAnimationDuration = nullptr;
    ModelComponentFloat* _delayBeforeNewProgressAppearance = nullptr;
    ModelComponentFloat* _delayBeforeButtonsAppearance = nullptr;
    ProgressByExp _progressByExpCalculator;
    Model::Faction _faction = Model::Faction::Vezavid;
    int _initialExp = 0;
    int _newExp = 0;
    int _totalExp = 0;
};

/// The last page, with the quests the battle advanced, the experience it gave, the player's wallet and every way out
/// of the results.
class GuiControllerMatchResultsQuestsTab final : public IMatchResultsTabController {
public:
    void SetClaimAllActive(bool isActive) { _isClaimAllAvailable->Value.Set(isActive); }
    /// The wallet as it was before the battle's results.
    void SetWalletCache(WalletCache walletCache) { _walletCache = std::move(walletCache); }
    /// It stays unavailable while the feature is locked.
    void SetToNextBattleAvailable(bool isAvailable);

    GuiControllerQuestContentPart& Quests() const { return *_quests; }
    GuiControllerAfterBattleProgressWidget& AfterBattleProgressWidget() const { return *_afterBattleProgressWidget; }
    GuiComponentAnimatedButton& ClaimAllButton() const { return *_claimAllButton; }
    GuiComponentAnimatedButton& ButtonToLobby() const { return *_buttonToLobby; }
    GuiComponentAnimatedButton& ButtonToNextBattle() const { return *_buttonToNextBattle; }

    bool ShowFullMatchInfo() const override { return false; }
    void SetActive(bool isActive) override;
    void PrepareAnimation() override;
    Routine Animate() override;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;

    ILockedContentManager* _lockedContentManager = nullptr;
    CurrenciesViewService* _currenciesViewService = nullptr;
    ModelComponentBool* _isToNextBattleAvailable = nullptr;
    ModelComponentBool* _isClaimAllAvailable = nullptr;
    GuiControllerQuestContentPart* _quests = nullptr;
    GuiControllerAfterBattleProgressWidget* _afterBattleProgressWidget = nullptr;
    GuiComponentAnimatedButton* _claimAllButton = nullptr;
    GuiComponentAnimatedButton* _buttonToLobby = nullptr;
    GuiComponentAnimatedButton* _buttonToNextBattle = nullptr;
    Maybe<WalletCache> _walletCache;
};

} // namespace Qel::Lumo::Client
