#include "client/battle/hud/results/results_tabs.h"

#include "client/core/locked_content.h"
#include "client/core/routines/animation_skip.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/flow/item_view_descriptions.h"
#include "client/lobby/main/currencies.h"
#include "meta_model/config/lumo_game_config.h"

namespace Qel::Lumo::Client {
namespace {

std::string FirstLetter(const std::string& name) {
    const auto isContinuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    return name.empty() ? name
                        : std::string(name.begin(), std::find_if_not(name.begin() + 1, name.end(), isContinuation));
}

/// A nickname must not be read as markup.
std::string WithoutTags(std::string name) {
    std::erase(name, '<');
    return name;
}

std::string WithSpaces(std::uint32_t number) {
    return NumbersFormatter::ToStringWithSpaces(static_cast<int>(number));
}

} // namespace

void MatchResultsPlayersTab::Inject(DiContainer& container) {
    container.Fill(_iconProvider, _soundService);
}

void MatchResultsPlayersTab::InitCards(const std::string& moveSpeed, const std::string& moveCurve) {
    IMatchResultsTabController::CustomInit();
    _alphaSpeed = &SubModel().Float("alphaSpeed");
    _moveSpeed = &SubModel().Float(moveSpeed);
    _moveCurve = &SubModel().Registry<ModelComponentAnimationCurve>(moveCurve);
    _nextTabButtonShowAnimation = &SubModel().RichAnimation("nextTabButtonShowAnimation");
}

SharedModels MatchResultsPlayersTab::CreatePlayerModel(const ModelPlayerStatistics& player) const {
    const std::string& name = player.GameResults.PlayerName;
    const std::string you = player.IsMe ? " <b>" + Localization().GetTranslate("results_scoreboard_you") + "</b>" : "";
    const auto model = std::make_shared<ModelsComponentContainer>();
    model->Text("playerName", WithoutTags(name) + you);
    model->Text("nickLetter", FirstLetter(name));
    model->Color("icon", _iconProvider->GetByNick(name));
    model->Bool("isMe", player.IsMe);
    model->Bool("isMVP", player.GameResults.IsMvp);
    return model;
}

Routine MatchResultsPlayersTab::FlyCardsIn() {
    while (!std::ranges::all_of(_cards, &PlayerCardAnimationData::IsComplete)) {
        for (PlayerCardAnimationData& card : _cards) {
            UpdateAnimation(card, AnimationTime::DeltaTime(Processes().DeltaTime()));
        }
        co_yield NextFrame;
    }
    std::ignore = _nextTabButtonShowAnimation->Play();
}

void MatchResultsPlayersTab::UpdateAnimation(PlayerCardAnimationData& card, float seconds) {
    if (card.delay > 0) {
        card.delay -= seconds;
        if (card.delay > 0) {
            return;
        }
        _soundService->SendUISoundEvent(card.sound);
        if (card.animation) {
            std::ignore = card.animation->Play();
        }
    }
    card.alpha->Value.Set(std::min(1.0F, card.alpha->Value.Value() + _alphaSpeed->Value.Value() * seconds));
    card.positionProgress = std::min(1.0F, card.positionProgress + _moveSpeed->Value.Value() * seconds);
    const float way = _moveCurve->Value.Value().Evaluate(card.positionProgress);
    card.Pivot().SetLocalPosition(card.startPosition + (card.targetPosition - card.startPosition) * way);
}

void GuiControllerMatchResultsScoreboardTab::CustomInit() {
    InitCards("movePlayerWidgetSpeed", "moveCurve");
    _myTeamStatsTable = &SubModel().Container("myTeamStatsTable");
    _enemyTeamStatsTable = &SubModel().Container("enemyTeamStatsTable");
    _allyTeamAvatars = &SubModel().Container("allyTeamAvatars");
    _enemyTeamAvatars = &SubModel().Container("enemyTeamAvatars");
    _hasCaptures = &SubModel().Bool("hasCaptures");
    _offsetVictory = &SubModel().Float("offsetVictory");
    _offsetDefeat = &SubModel().Float("offsetDefeat");
    _statsDelay = &SubModel().Float("statsDelay");
}

void GuiControllerMatchResultsScoreboardTab::AddPlayers(std::vector<ModelPlayerStatistics> players, bool hasCaptures) {
    _hasCaptures->Value.Set(hasCaptures);
    std::ranges::stable_sort(players, std::greater(), [](const ModelPlayerStatistics& player) {
        return std::tuple(player.IsAlly, player.GameResults.Score, player.GameResults.TotalDamage());
    });
    for (const ModelPlayerStatistics& player : players) {
        AddRow(player);
    }
}

void GuiControllerMatchResultsScoreboardTab::AddRow(const ModelPlayerStatistics& player) {
    const PlayerGameResults& results = player.GameResults;
    const SharedModels row = CreatePlayerModel(player);
    row->Text("kda", Format("{0} / {1} / {2}", results.KillsCount(), results.DeathsCount(), results.AssistsCount()));
    row->Text("damageCount", WithSpaces(results.TotalDamage()));
    row->Text("beaconsCount", ToText(results.Beacons()));
    row->Text("score", NumbersFormatter::ToStringWithSpaces(results.Score));
    row->Bool("isLast");
    row->Bool("hasCaptures", _hasCaptures->Value.Value());
    _cards.push_back({.delay = _statsDelay->Value.Value() * static_cast<float>(_cards.size()),
                      .pivot = &row->Registry<ModelComponentTransform>("pivotTransform"),
                      .alpha = &row->Float("pivotAlpha")});
    (player.IsAlly ? _myTeamStatsTable : _enemyTeamStatsTable)->Model.Add(results.ActorId.ToString(), row);

    const auto avatar = std::make_shared<ModelsComponentContainer>();
    avatar->Text("nicknameLetter", FirstLetter(results.PlayerName));
    avatar->Color("icon", _iconProvider->GetByNick(results.PlayerName));
    (player.IsAlly ? _allyTeamAvatars : _enemyTeamAvatars)->Model.Add(results.ActorId.ToString(), avatar);
}

Routine GuiControllerMatchResultsScoreboardTab::Animate() {
    co_yield NextFrame; // for the rows to be laid out
    const Vector3 offset =
        _isWinState ? Vector3::Up * _offsetVictory->Value.Value() : Vector3::Left * _offsetDefeat->Value.Value();
    for (PlayerCardAnimationData& card : _cards) {
        card.targetPosition = card.Pivot().LocalPosition();
        card.startPosition = card.targetPosition + offset;
        card.Pivot().SetLocalPosition(card.startPosition);
    }
    co_yield NextFrame;
    co_yield FlyCardsIn();
}

void GuiControllerMatchResultsHighlightsTab::CustomInit() {
    InitCards("cardMoveSpeed", "moveCardCurve");
    _bestPlayers = &SubModel().Container("bestPlayers");
    _delayAfterMvpCard = &SubModel().Float("delayAfterMvpCard");
    _cardDelay = &SubModel().Float("cardDelay");
}

void GuiControllerMatchResultsHighlightsTab::AddPlayers(const PlayersMatchStatisticModel& playerResults) {
    std::vector<ModelPlayerStatistics> players = playerResults.BestPlayers;
    int placesBeforeCentre = RoundToInt(static_cast<float>(players.size()) / 2);
    _mvpIndex = players.size() / 2;
    players.insert(players.begin() + static_cast<std::ptrdiff_t>(_mvpIndex), *playerResults.Mvp);
    for (const ModelPlayerStatistics& player : players) {
        AddPlayer(player, placesBeforeCentre--);
    }
}

void GuiControllerMatchResultsHighlightsTab::AddPlayer(const ModelPlayerStatistics& player, int placesBeforeCentre) {
    constexpr float MvpDelay = 0.0001F;
    const bool isMvp = player.GameResults.IsMvp;
    const std::string statKey = Format("results_highlights_{0}", player.ShownCategory());
    const SharedModels card = CreatePlayerModel(player);
    card->Bool("isAlly", player.IsAlly);
    card->Bool("hasStat", player.HasStat());
    card->Text("statName", isMvp ? "" : Localization().GetTranslate(statKey));
    card->Text("statValue", isMvp ? "" : WithSpaces(player.GameResults.Stats.at(player.ShownCategory()).Total));
    card->Text("title", Localization().GetTranslate(isMvp ? "results_highlights_mvp_title" : statKey + "_title"));
    card->Image("characterIcon", BestPlayerIconOf(player));
    ModelComponentRichAnimation& mvpAnimation = card->RichAnimation("cardAnimationMVP");
    ModelComponentRichAnimation& commonAnimation = card->RichAnimation("cardAnimationCommon");

    // Outwards from the centre, the left of each pair first.
    const float turn = static_cast<float>(std::abs(placesBeforeCentre)) + (placesBeforeCentre < 0 ? 0.5F : 0);
    _cards.push_back({
        .delay = isMvp ? MvpDelay : _delayAfterMvpCard->Value.Value() + _cardDelay->Value.Value() * turn,
        .pivot = &card->Registry<ModelComponentTransform>("pivotTransform"),
        .alpha = &card->Float("cardAlpha"),
        .sound = isMvp ? UISoundEventTypes::RewardEnd : UISoundEventTypes::IndividualRewardEnd,
        .animation = isMvp ? &mvpAnimation : &commonAnimation,
    });
    _bestPlayers->Model.Add(player.GameResults.ActorId.ToString(), card);
}

Sprite GuiControllerMatchResultsHighlightsTab::BestPlayerIconOf(const ModelPlayerStatistics& player) const {
    // A player who never dropped a robot has none to show.
    const auto* robot = player.GameResults.GameConfig->Characters.Find(player.TitleCharacter);
    if (!robot) {
        return {};
    }
    const std::string id = (*robot)->AssetRemap.GetOrElse(player.TitleCharacter.ToString());
    return Resources()
        .GetAsset<ViewCharacterDescription>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id),
                                            ResourcesContextsMap::Battle)
        .Value()
        .BestPlayerIcon;
}

Routine GuiControllerMatchResultsHighlightsTab::Animate() {
    if (_screenAnimation.animationProcess) {
        co_yield _screenAnimation.animationProcess();
    }
    co_yield NextFrame;
    const Vector3 centre = _cards.at(_mvpIndex).Pivot().Position();
    for (PlayerCardAnimationData& card : _cards) {
        card.Pivot().SetPosition(centre);
        card.startPosition = card.Pivot().LocalPosition();
    }
    co_yield NextFrame;
    co_yield FlyCardsIn();
}

void GuiControllerMatchResultsQuestsTab::Inject(DiContainer& container) {
    container.Fill(_lockedContentManager, _currenciesViewService);
}

void GuiControllerMatchResultsQuestsTab::CustomInit() {
    IMatchResultsTabController::CustomInit();
    _isToNextBattleAvailable = &SubModel().Bool("isToNextBattleAvailable");
    _isClaimAllAvailable = &SubModel().Bool("isClaimAllAvailable");
    _delayBeforeButtons = &SubModel().Float("delayBeforeButtons");
    _claimAllButton = &AddSubController<GuiComponentAnimatedButton>("buttonClaimAll");
    _buttonToLobby = &AddSubController<GuiComponentAnimatedButton>("buttonToLobby");
    _buttonToNextBattle = &AddSubController<GuiComponentAnimatedButton>("buttonToNextBattle");
}

void GuiControllerMatchResultsQuestsTab::CustomUninit() {
    _currenciesViewService->Close();
}

void GuiControllerMatchResultsQuestsTab::SetToNextBattleAvailable(bool isAvailable) {
    _isToNextBattleAvailable->Value.Set(isAvailable &&
                                        _lockedContentManager->IsUnlocked(LockableContent::GoToNextBattle));
}

void GuiControllerMatchResultsQuestsTab::SetActive(bool isActive) {
    IMatchResultsTabController::SetActive(isActive);
    if (isActive) {
        _currenciesViewService->Show();
        _currenciesViewService->UpdateCurrenciesFromWalletCache(_walletCache);
    } else {
        _currenciesViewService->Close();
    }
}

void GuiControllerMatchResultsQuestsTab::PrepareAnimation() {
    for (const GuiComponentAnimatedButton* button : {_claimAllButton, _buttonToLobby, _buttonToNextBattle}) {
        button->showAnimation->PrepareAnimation();
    }
}

Routine GuiControllerMatchResultsQuestsTab::Animate() {
    std::ignore = _buttonToNextBattle->showAnimation->Play();
    co_yield RoutineSystemWaitForSeconds(_delayBeforeButtons->Value.Value());
    std::ignore = _claimAllButton->showAnimation->Play();
    std::ignore = _buttonToLobby->showAnimation->Play();
}

} // namespace Qel::Lumo::Client
