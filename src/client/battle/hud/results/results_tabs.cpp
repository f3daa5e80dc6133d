/*
 * Fills and animates the result pages shown after a battle: player cards, league division, quests
 * and experience. CustomInit binds each page's pointers to its template's models, and since the
 * filling methods write through those pointers, it has to run before them. The scoreboard and the
 * highlights collect card records while being filled, and their Animate places these cards and
 * hands them to a shared per-frame loop. The leagues and quests pages store what they are given
 * and play it back as a fixed sequence. Every page ends by starting its button animations without
 * waiting for them.
 */
#include "client/battle/hud/results/results_tabs.h"

#include "client/core/locked_content.h"
#include "client/core/routines/animation_skip.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/screens/currencies.h"
#include "client/screens/faction_progress_widget.h"
#include "client/screens/item_view_descriptions.h"
#include "client/screens/league_division_widget.h"
#include "client/screens/quest_content_part.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/config/lumo_game_config.h"

namespace Qel::Lumo::Client {
namespace {

// Cuts after the first UTF-8 character, not the first byte. Continuation bytes have the form
// 10xxxxxx, so the search starts at the second byte and stops at the first that is not one: for
// the bytes C3 89 61 it returns C3 89. The empty check comes first because begin() + 1 would lie
// past the end.
std::string FirstLetter(const std::string& name) {
    const auto isContinuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    return name.empty() ? name
                        : std::string(name.begin(), std::find_if_not(name.begin() + 1, name.end(), isContinuation));
}

/// A nickname must not be read as markup.
std::string WithoutTags(std::string name) {
    // Dropping the opening bracket alone is enough to stop a tag from forming, and the rest of the
    // name stays as typed.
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

// Stands in for the base CustomInit, which it calls so that SetActive has its flag. The speed and
// the curve have different ids in the two templates, while the other ids are common to both.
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
    // The mark for the local player is added after the name has been stripped, since its own bold
    // tags would otherwise be broken.
    model->Text("playerName", WithoutTags(name) + you);
    model->Text("nickLetter", FirstLetter(name));
    model->Color("icon", _iconProvider->GetByNick(name));
    model->Bool("isMe", player.IsMe);
    model->Bool("isMVP", player.GameResults.IsMvp);
    return model;
}

// Runs until each card is both opaque and at its target. Finished cards go on being updated, which
// changes nothing because their values are capped at 1. With no cards the condition holds at once
// and the button appears straight away.
Routine MatchResultsPlayersTab::FlyCardsIn() {
    while (!std::ranges::all_of(_cards, &PlayerCardAnimationData::IsComplete)) {
        for (PlayerCardAnimationData& card : _cards) {
            UpdateAnimation(card, AnimationTime::DeltaTime(Processes().DeltaTime()));
        }
        co_yield NextFrame;
    }
    // The routine is dropped, not awaited, so the page's animation counts as finished while the
    // button is still appearing.
    std::ignore = _nextTabButtonShowAnimation->Play();
}

// Advances one card by one frame: first its delay runs down, then it fades in and moves at the
// same time.
void MatchResultsPlayersTab::UpdateAnimation(PlayerCardAnimationData& card, float seconds) {
    // The start block runs once, in the frame in which the delay is used up. With a delay of 0.05
    // and frames of 0.02 seconds it falls to 0.03, 0.01 and -0.01, so the card starts in the third
    // frame. A delay of exactly 0 skips the block, and with it the sound and the card's animation.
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
    // Both speeds are shares per second, so a speed of 2 takes half a second from 0 to 1. The cap
    // at 1 gives IsComplete a value it can test. A speed of 0 would leave the card incomplete and
    // FlyCardsIn running.
    card.alpha->Value.Set(std::min(1.0F, card.alpha->Value.Value() + _alphaSpeed->Value.Value() * seconds));
    card.positionProgress = std::min(1.0F, card.positionProgress + _moveSpeed->Value.Value() * seconds);
    const float way = _moveCurve->Value.Value().Evaluate(card.positionProgress);
    // The curve's result is not capped, so a curve may carry the card beyond its target for a
    // while. It has to end at 1 for the card to rest on the target.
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

// Sorts from high to low by side, score and total damage. True is greater than false, so allies
// come before enemies, and full ties keep their incoming order. The order also sets the timing,
// because AddRow takes each delay from the number of cards already added.
void GuiControllerMatchResultsScoreboardTab::AddPlayers(std::vector<ModelPlayerStatistics> players, bool hasCaptures) {
    // Set before the rows are made, since AddRow reads the value back for each row.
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
    // Each row waits one step longer than the one before, across both teams: with a step of 0.1
    // and three allies, the first enemy row starts at 0.3 seconds. The pointers lead into the
    // row's model, so the row must live for as long as its card record is in use.
    _cards.push_back({.delay = _statsDelay->Value.Value() * static_cast<float>(_cards.size()),
                      .pivot = &row->Registry<ModelComponentTransform>("pivotTransform"),
                      .alpha = &row->Float("pivotAlpha")});
    (player.IsAlly ? _myTeamStatsTable : _enemyTeamStatsTable)->Model.Add(results.ActorId.ToString(), row);

    // The avatar is a separate model under the same actor id. It gets no card record, so it takes
    // no part in the flight.
    const auto avatar = std::make_shared<ModelsComponentContainer>();
    avatar->Text("nicknameLetter", FirstLetter(results.PlayerName));
    avatar->Color("icon", _iconProvider->GetByNick(results.PlayerName));
    (player.IsAlly ? _allyTeamAvatars : _enemyTeamAvatars)->Model.Add(results.ActorId.ToString(), avatar);
}

Routine GuiControllerMatchResultsScoreboardTab::Animate() {
    co_yield NextFrame; // for the rows to be laid out
    // After a win the rows start above their places, otherwise to the left of them, given positive
    // offsets. Anything but a win counts as the second case. Sync has to come before this for the
    // choice to be right.
    const Vector3 offset =
        _isWinState ? Vector3::Up * _offsetVictory->Value.Value() : Vector3::Left * _offsetDefeat->Value.Value();
    // The laid-out position is the target, so it must be read before the card is moved away to its
    // start.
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

// Puts the MVP in the middle of the others and numbers the places down from left to right, with 0
// for the centre. With four others the MVP goes in at index 2 and the places are 2, 1, 0, -1, -2.
// The list is copied first, so the caller's results keep their order and size.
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
    // Tiny but not 0, because UpdateAnimation plays a card's sound and animation only when a
    // positive delay runs out.
    constexpr float MvpDelay = 0.0001F;
    const bool isMvp = player.GameResults.IsMvp;
    const std::string statKey = Format("results_highlights_{0}", player.ShownCategory());
    const SharedModels card = CreatePlayerModel(player);
    card->Bool("isAlly", player.IsAlly);
    card->Bool("hasStat", player.HasStat());
    card->Text("statName", isMvp ? "" : Localization().GetTranslate(statKey));
    // The statistic is looked up only for the others. The MVP's card leaves both name and value
    // blank and has a fixed title instead of one tied to a category.
    card->Text("statValue", isMvp ? "" : WithSpaces(player.GameResults.Stats.at(player.ShownCategory()).Total));
    card->Text("title", Localization().GetTranslate(isMvp ? "results_highlights_mvp_title" : statKey + "_title"));
    card->Image("characterIcon", BestPlayerIconOf(player));
    // Both animations are bound on every card, though the record below keeps just the one that
    // fits.
    ModelComponentRichAnimation& mvpAnimation = card->RichAnimation("cardAnimationMVP");
    ModelComponentRichAnimation& commonAnimation = card->RichAnimation("cardAnimationCommon");

    // Outwards from the centre, the left of each pair first.
    const float turn = static_cast<float>(std::abs(placesBeforeCentre)) + (placesBeforeCentre < 0 ? 0.5F : 0);
    // With a wait of 1 second after the MVP and a step of 0.2, places 1, -1, 2 and -2 give turns
    // 1, 1.5, 2 and 2.5, and so delays of 1.2, 1.3, 1.4 and 1.5 seconds. The half turn is what
    // separates the two cards of a pair.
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
    // A remapped character takes its picture from another asset id, and one without a remap uses
    // its own id.
    const std::string id = (*robot)->AssetRemap.GetOrElse(player.TitleCharacter.ToString());
    return Resources()
        .GetAsset<ViewCharacterDescription>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id),
                                            ResourcesContextsMap::Battle)
        .Value()
        .BestPlayerIcon;
}

// Gathers all cards at the MVP's place and lets them spread out from there. AddPlayers must have
// run, as the lookup of the MVP's card throws on an empty list.
Routine GuiControllerMatchResultsHighlightsTab::Animate() {
    if (_screenAnimation.animationProcess) {
        co_yield _screenAnimation.animationProcess();
    }
    co_yield NextFrame;
    const Vector3 centre = _cards.at(_mvpIndex).Pivot().Position();
    for (PlayerCardAnimationData& card : _cards) {
        // The centre is a world position, while the flight works in local ones. Each start is
        // therefore read back after the move, giving the same point as seen from each card's own
        // parent. The target keeps its default of zero, so a card flies to its parent's origin.
        card.Pivot().SetPosition(centre);
        card.startPosition = card.Pivot().LocalPosition();
    }
    co_yield NextFrame;
    co_yield FlyCardsIn();
}

// Sorts the outcome by division index, where a higher index is a better division. From 3 to 3 is
// Same, from 3 to 2 is Down, and from 2 to 3 is Up, as is gaining a division without having had
// one. With no division after the battle the result is Same and there is nothing to animate.
GuiControllerMatchResultsLeaguesTab::DivisionChangeData
GuiControllerMatchResultsLeaguesTab::DivisionChangeData::Create(Maybe<PlayerDivision> divisionBeforeBattle,
                                                                Maybe<PlayerDivision> divisionAfterBattle) {
    if (!divisionAfterBattle) {
        return {std::move(divisionBeforeBattle), {}, DivisionChangeKind::Same, false};
    }
    // Copied out, like the kind and the first-time flag below, before the divisions are moved into
    // the result.
    const int indexAfter = divisionAfterBattle->Division.DivisionIndex;
    if (divisionBeforeBattle && divisionBeforeBattle->Division.DivisionIndex >= indexAfter) {
        const DivisionChangeKind kind = divisionBeforeBattle->Division.DivisionIndex == indexAfter
                                            ? DivisionChangeKind::Same
                                            : DivisionChangeKind::Down;
        return {std::move(divisionBeforeBattle), std::move(divisionAfterBattle), kind, false};
    }
    // Compares the best divisions ever reached, not the current ones. Going from 2 to 3 with a
    // best of 3 on both sides is a return, not a first time, while a best that rises from 3 to 4
    // is one. Entering the leagues without a division before, or landing at index 0, does not
    // count.
    const bool isFirstTime =
        indexAfter > 0 && divisionBeforeBattle &&
        divisionBeforeBattle->MaxDivision.DivisionIndex < divisionAfterBattle->MaxDivision.DivisionIndex;
    return {std::move(divisionBeforeBattle), std::move(divisionAfterBattle), DivisionChangeKind::Up, isFirstTime};
}

UISoundEventTypes GuiControllerMatchResultsLeaguesTab::DivisionChangeData::Sound() const {
    switch (ChangeKind) {
    case DivisionChangeKind::Same:
        return UISoundEventTypes::None;
    case DivisionChangeKind::Up:
        return UISoundEventTypes::NewLeagueDivision;
    case DivisionChangeKind::Down:
        return UISoundEventTypes::LeagueDivisionLoss;
    }
    // Reached only by a value outside the enumeration, since each named kind returns above.
    throw ArgumentOutOfRangeException("ChangeKind");
}

void GuiControllerMatchResultsLeaguesTab::Inject(DiContainer& container) {
    container.Fill(_soundService);
}

// Creates the division widget, so it has to run before InitDivision, which uses it whenever there
// is a division to show.
void GuiControllerMatchResultsLeaguesTab::CustomInit() {
    IMatchResultsTabController::CustomInit();
    _divisionWidget = &RegistryInnerController(
        std::make_shared<GuiLeagueDivisionWidget>("divisionWidget", SubModel(), ResourcesContextsMap::Battle));
    ModelsComponentContainer& model = SubModel();
    _showAnimation = &model.RichAnimation("showAnimation");
    _divisionShowAnimation = &model.RichAnimation("divisionShowAnimation");
    _divisionUpAnimation = &model.RichAnimation("divisionUpAnimation");
    _divisionLoseAnimation = &model.RichAnimation("divisionLoseAnimation");
    _divisionUpSameLeagueAnimation = &model.RichAnimation("divisionUpSameLeagueAnimation");
    _divisionLoseSameLeagueAnimation = &model.RichAnimation("divisionLoseSameLeagueAnimation");
    _nextTabButtonShowAnimation = &model.RichAnimation("nextTabButtonShowAnimation");
}

// Without a division before, the division after is shown with all its marks empty.
void GuiControllerMatchResultsLeaguesTab::InitDivision(DivisionChangeData changeData) {
    _changeData = std::move(changeData);
    // With no division after the battle the widget is left untouched, and Animate skips it on the
    // same condition.
    if (const Maybe<PlayerDivision>& after = _changeData.DivisionAfter) {
        _divisionWidget->SetNewDivision(*after);
        if (const Maybe<PlayerDivision>& before = _changeData.DivisionBefore) {
            _divisionWidget->SetDivision(*before);
        } else {
            _divisionWidget->SetDivision(*after);
            _divisionWidget->SetMarks(0, static_cast<std::uint32_t>(after->Division.MarksCount));
        }
    }
}

// Covers the entrance and the button. The promotion and demotion animations are not prepared here.
void GuiControllerMatchResultsLeaguesTab::PrepareAnimation() {
    for (ModelComponentRichAnimation* animation :
         {_showAnimation, _divisionShowAnimation, _nextTabButtonShowAnimation}) {
        animation->PrepareAnimation();
    }
}

// Shows the old division first and then plays the change on top of it: a mark gained, kept or
// lost, a promotion, or a demotion.
Routine GuiControllerMatchResultsLeaguesTab::Animate() {
    // A reference into the stored data that is used across many frames, so InitDivision must not
    // be called while this runs.
    const DivisionChangeData& change = _changeData;
    if (!change.DivisionAfter) {
        std::ignore = _nextTabButtonShowAnimation->Play();
        co_return;
    }
    const PlayerDivision& after = *change.DivisionAfter;
    // Without an earlier division the new one stands in for it, with no marks, which matches the
    // empty row set up by InitDivision.
    const PlayerDivision& shownBefore = change.DivisionBefore.GetOrElse(after);
    const int current = change.DivisionBefore ? change.DivisionBefore->DivisionMarks : 0;
    const auto totalBefore = static_cast<std::uint32_t>(shownBefore.Division.MarksCount);
    const int marksAfter = after.DivisionMarks;
    const bool newMark = marksAfter > current;
    const bool lostMark = marksAfter < current;
    const bool sameLeague = shownBefore.Division.LeagueId == after.Division.LeagueId;
    const auto totalAfter = static_cast<std::uint32_t>(after.Division.MarksCount);

    // Has to happen before the entrance plays. The mark about to be lost is taken out of the row
    // and set up on its own: with 3 marks the row is given 2, and the mark at index 2 is the one
    // that PlayLoseMarkAnimation later removes.
    if (change.ChangeKind == DivisionChangeKind::Down || (change.ChangeKind == DivisionChangeKind::Same && lostMark)) {
        _divisionWidget->SetMarks(current - 1, totalBefore);
        _divisionWidget->InitMark(current - 1, false, true);
    }
    co_yield _showAnimation->Play();
    co_yield _divisionShowAnimation->Play();
    // Sent once the entrance is over, together with the change itself. When the division stays the
    // same the event is None.
    _soundService->SendUISoundEvent(change.Sound());

    switch (change.ChangeKind) {
    case DivisionChangeKind::Same:
        if (newMark) {
            // A win worth several marks fills those before the last at once, so that the row has no gap.
            for (int mark = current; mark < marksAfter - 1; ++mark) {
                _divisionWidget->InitMark(mark, true, false);
            }
            // Only the last mark is animated. Going from 1 mark to 4, those at indexes 1 and 2 are
            // filled by the loop and the one at index 3 plays here. With a single new mark the
            // loop does nothing.
            co_yield _divisionWidget->PlayNewMarkAnimation(marksAfter - 1, false);
        } else if (!lostMark) {
            // The count did not change, so the first unfilled mark, whose index equals the count,
            // plays instead.
            co_yield _divisionWidget->PlayEmptyMarkAnimation(current, false);
        } else {
            co_yield _divisionWidget->PlayLoseMarkAnimation(current - 1, false);
        }
        break;
    case DivisionChangeKind::Up:
        // The new division's row starts empty, so that its first mark can be seen arriving after
        // the promotion.
        _divisionWidget->SetMarksInNewContainer(0, totalAfter);
        // A player without an earlier division gets the same-league version, because the new
        // division was compared with itself.
        co_yield (sameLeague ? _divisionUpSameLeagueAnimation : _divisionUpAnimation)->Play();
        co_yield _divisionWidget->PlayNewMarkAnimation(0, true);
        break;
    case DivisionChangeKind::Down: {
        _divisionWidget->SetMarksInNewContainer(marksAfter, totalAfter);
        // For a lost league the animation is started before the mark is lost and awaited after it,
        // so the two overlap. Within one league the demotion plays only after the mark is gone,
        // and this routine stays empty and is never awaited.
        Routine leagueLost = sameLeague ? Routine() : _divisionLoseAnimation->Play();
        co_yield _divisionWidget->PlayLoseMarkAnimation(current - 1, false);
        if (sameLeague) {
            co_yield _divisionLoseSameLeagueAnimation->Play();
        } else {
            co_yield std::move(leagueLost);
        }
        break;
    }
    default:
        throw ArgumentOutOfRangeException("ChangeKind");
    }
    std::ignore = _nextTabButtonShowAnimation->Play();
}

void GuiControllerAfterBattleProgressWidget::Inject(DiContainer&) {}

// The ids are built from the faction's enumerator name, so renaming an enumerator without changing
// the template would break the binding. Every faction gets a widget and a flag here, and
// InitFaction later picks one of them.
void GuiControllerAfterBattleProgressWidget::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    for (const FactionType type : FactionUtils::AllFactions) {
        auto& widget =
            AddSubController(Format("{0}ProgressWidget", EnumName(type)),
                             std::make_shared<GuiControllerFactionProgressWidget>(ResourcesContextsMap::Battle));
        _factionWidgets.insert_or_assign(type, &widget);
        _factionFlags.insert_or_assign(type, &model.Bool(Format("is{0}", EnumName(type))));
    }
    _progressionViewDescription = Resources()
                                      .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath,
                                                                            ResourcesContextsMap::Battle)
                                      .Share();
    _nextLevelRewardsContainer = &model.Container("nextLevelRewardsContainer");
    _expAmount = &model.Text("expAmount");
    _showAnimation = &model.RichAnimation("showAnimation");
    _rewardExpBeforeCardsAnimation = &model.RichAnimation("rewardExpBeforeCardsAnimation");
    _progressIncreaseAnimationDuration = &model.Float("progressIncreaseAnimationDuration");
    _delayBeforeNewProgressAppearance = &model.Float("delayBeforeNewProgressAppearance");
    _delayBeforeButtonsAppearance = &model.Float("delayBeforeButtons");
}

// Throws for a faction whose type is not among AllFactions, as only those were given a widget.
GuiControllerFactionProgressWidget&
GuiControllerAfterBattleProgressWidget::FactionWidget(Model::Faction faction) const {
    return *_factionWidgets.at(FactionUtils::ToFactionType(faction));
}

// Sets the bar to the experience from before the battle and keeps the rest for
// AnimateBattleRewards. It has to come before SetNextLevelRewards, which copies the faction flags,
// and before PrepareBattleResultsAnimations, which uses the stored faction.
void GuiControllerAfterBattleProgressWidget::InitFaction(Model::Faction faction, int currentExp, int newExp,
                                                         int totalExp, ProgressByExp progressByExpCalculator,
                                                         int level) {
    _faction = faction;
    _initialExp = currentExp;
    _newExp = newExp;
    _totalExp = totalExp;
    _progressByExpCalculator = std::move(progressByExpCalculator);
    GuiControllerFactionProgressWidget& widget = FactionWidget(faction);
    widget.SetLevel(level);
    widget.SetProgress(currentExp, totalExp, _progressByExpCalculator(currentExp));
    // Raises the flag of this faction and clears the others, so a second call with another faction
    // leaves just one raised.
    for (const auto& [type, flag] : _factionFlags) {
        flag->Value.Set(type == FactionUtils::ToFactionType(faction));
    }
}

void GuiControllerAfterBattleProgressWidget::SetExpAmount(int amount) {
    _expAmount->Text.Set(ToText(amount));
}

void GuiControllerAfterBattleProgressWidget::SetNextLevelRewards(const Model::RewardsContainer& rewards) {
    using namespace ViewDescriptionsConstants::Parameters;
    _rewardsShowAnimations.clear();
    for (const Model::RewardThing& thing : rewards.GetAllThings()) {
        const std::string& nameKey =
            _progressionViewDescription->GetViewDescriptionParam<ViewTextComponent>(ParamName, &rewards, &thing).text;
        const SharedModels card = ModelComponentDictionaryComponentsContainer::NewItem();
        card->Image("icon", _progressionViewDescription
                                ->GetViewDescriptionParam<ViewImageComponent>(ParamImage, &rewards, &thing)
                                .image);
        card->Text("amount", RewardThingCountResolver::GetText(Localization(), &thing));
        // Decided from the reward's type at compile time, so a new reward type derived from
        // IUnlockReward is marked without a change here.
        const bool isUnlock = std::visit(
            [](const auto& each) { return std::is_base_of_v<Model::IUnlockReward, std::decay_t<decltype(each)>>; },
            thing);
        card->Bool("isUnlock", isUnlock);
        card->Bool("isWeaponOrCharacter", std::holds_alternative<Model::RewardThingCharacterUnlock>(thing) ||
                                              std::holds_alternative<Model::RewardThingWeaponUnlock>(thing));
        // Copies the flags as they are now. A later InitFaction does not reach cards that already
        // exist.
        for (const auto& [type, flag] : _factionFlags) {
            card->Bool(Format("is{0}", EnumName(type)), flag->Value.Value());
        }
        // The order of the rewards is the order in which their cards appear.
        _rewardsShowAnimations.push_back(&card->RichAnimation("showAnimation"));
        _nextLevelRewardsContainer->Model.Add(nameKey, card);
    }
}

void GuiControllerAfterBattleProgressWidget::PrepareBattleResultsAnimations() {
    _showAnimation->PrepareAnimation();
    FactionWidget(_faction).NewProgressHighlightAnimation().PrepareAnimation();
    for (ModelComponentRichAnimation* animation : _rewardsShowAnimations) {
        animation->PrepareAnimation();
    }
}

// A duration of 0 fills the bar at once. A widget that was never given a faction has nothing to show.
Routine GuiControllerAfterBattleProgressWidget::AnimateBattleRewards() {
    if (!_progressByExpCalculator) {
        co_return;
    }
    // Started here and awaited further down, so the delay before the highlighted part runs during
    // this animation and not after it.
    Routine shown = _showAnimation->Play();
    GuiControllerFactionProgressWidget& widget = FactionWidget(_faction);
    co_yield RoutineSystemWaitForSeconds(_delayBeforeNewProgressAppearance->Value.Value());
    const ProgressByExp& progressOf = _progressByExpCalculator;
    widget.SetNewProgress(progressOf(_initialExp), progressOf(_newExp));
    co_yield widget.NewProgressHighlightAnimation().Play();
    co_yield std::move(shown);

    const float duration = _progressIncreaseAnimationDuration->Value.Value();
    const float final = progressOf(_newExp);
    // Moves the number and the bar together from the old experience to the new. From 100 to 200
    // over 1 second, 0.25 seconds in shows 125. The first pass has no time elapsed and so shows
    // the old amount.
    for (float elapsed = 0; elapsed < duration;) {
        const float share = std::clamp(elapsed / duration, 0.0F, 1.0F);
        const int value =
            RoundToInt(static_cast<float>(_initialExp) + static_cast<float>(_newExp - _initialExp) * share);
        widget.SetProgress(value, _totalExp, progressOf(value));
        // The start of the highlighted part follows the filled part while its end stays fixed, so
        // it shrinks as the bar fills.
        widget.SetNewProgress(progressOf(value), final);
        elapsed += AnimationTime::DeltaTime(Processes().DeltaTime());
        co_yield NextFrame;
    }
    // The loop stops once the time is up and may never have drawn the full amount, so the exact
    // end is set here. This is also what fills the bar when the loop does not run.
    widget.SetProgress(_newExp, _totalExp, final);
    widget.SetHasNewProgress(false);
    co_yield _rewardExpBeforeCardsAnimation->Play();
    // One after another: each card waits for the one before it to finish.
    for (ModelComponentRichAnimation* animation : _rewardsShowAnimations) {
        co_yield animation->Play();
    }
}

void GuiControllerMatchResultsQuestsTab::Inject(DiContainer& container) {
    container.Fill(_lockedContentManager, _currenciesViewService);
}

void GuiControllerMatchResultsQuestsTab::CustomInit() {
    IMatchResultsTabController::CustomInit();
    _isToNextBattleAvailable = &SubModel().Bool("isToNextBattleAvailable");
    _isClaimAllAvailable = &SubModel().Bool("isClaimAllAvailable");
    _quests =
        &AddSubController("quests", std::make_shared<GuiControllerQuestContentPart>(ResourcesContextsMap::Battle));
    _afterBattleProgressWidget = &AddSubController<GuiControllerAfterBattleProgressWidget>("battleProgressWidget");
    _claimAllButton = &AddSubController<GuiComponentAnimatedButton>("buttonClaimAll");
    _buttonToLobby = &AddSubController<GuiComponentAnimatedButton>("buttonToLobby");
    _buttonToNextBattle = &AddSubController<GuiComponentAnimatedButton>("buttonToNextBattle");
}

// The currencies belong to an injected service and not to this page's model, so they need closing
// here in case the page goes away while it is active.
void GuiControllerMatchResultsQuestsTab::CustomUninit() {
    _currenciesViewService->Close();
}

// The lock is checked at the time of the call, so an unlock that comes later shows only after
// another call.
void GuiControllerMatchResultsQuestsTab::SetToNextBattleAvailable(bool isAvailable) {
    _isToNextBattleAvailable->Value.Set(isAvailable &&
                                        _lockedContentManager->IsUnlocked(LockableContent::GoToNextBattle));
}

// The amounts are taken from the stored wallet each time the page opens, so SetWalletCache has to
// come before that.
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
    _quests->PrepareQuestsAppearance();
    _afterBattleProgressWidget->PrepareBattleResultsAnimations();
    for (const GuiComponentAnimatedButton* button : {_claimAllButton, _buttonToLobby, _buttonToNextBattle}) {
        button->showAnimation->PrepareAnimation();
    }
}

// Quests appear, then their progress, then the experience, each awaited in turn. Without a faction
// the experience step ends at once and the buttons follow directly.
Routine GuiControllerMatchResultsQuestsTab::Animate() {
    co_yield _quests->AnimateQuestsAppearance();
    co_yield _quests->AnimateQuestsProgress();
    co_yield _afterBattleProgressWidget->AnimateBattleRewards();
    // The next-battle button comes first, and the other two follow together after a delay set in
    // the template. None of the three is awaited.
    std::ignore = _buttonToNextBattle->showAnimation->Play();
    co_yield RoutineSystemWaitForSeconds(_afterBattleProgressWidget->DelayBeforeButtonsAppearanceSeconds());
    std::ignore = _claimAllButton->showAnimation->Play();
    std::ignore = _buttonToLobby->showAnimation->Play();
}

} // namespace Qel::Lumo::Client
