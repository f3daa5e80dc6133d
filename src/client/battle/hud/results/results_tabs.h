#pragma once

#include "client/battle/hud/results/match_statistics.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/meta/wallet_cache.h"
#include "shared/simulation/sound_service.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class ILockedContentManager;
class IPlayerIconProvider;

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

/// The last page, with the player's wallet and every way out of the results.
class GuiControllerMatchResultsQuestsTab final : public IMatchResultsTabController {
public:
    void SetClaimAllActive(bool isActive) { _isClaimAllAvailable->Value.Set(isActive); }
    /// The wallet as it was before the battle's results.
    void SetWalletCache(WalletCache walletCache) { _walletCache = std::move(walletCache); }
    /// It stays unavailable while the feature is locked.
    void SetToNextBattleAvailable(bool isAvailable);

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
    ModelComponentFloat* _delayBeforeButtons = nullptr;
    GuiComponentAnimatedButton* _claimAllButton = nullptr;
    GuiComponentAnimatedButton* _buttonToLobby = nullptr;
    GuiComponentAnimatedButton* _buttonToNextBattle = nullptr;
    Maybe<WalletCache> _walletCache;
};

} // namespace Qel::Lumo::Client
