/*
 * Shows received rewards or a level-up as a row of cards, then plays them out into the currency
 * balances when the player claims. The caller loads the resources first and then starts a show,
 * whose routine adds cards one at a time and enables the claim button at the end. Claiming starts
 * a second routine that walks the same cards, adding main currencies to a local copy of the
 * wallet, and finally dispatches `OnClaim`. Both routines run on the screen's own aggregator and
 * share the card list, the skip flag and that wallet. The free-standing currency widget is closed
 * meanwhile and reopened afterwards.
 */
#include "client/screens/reward_screen.h"

#include <algorithm>

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/routines/animation_skip.h"
#include "client/core/settings/view_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/screens/currencies.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/ui/rect_transform.h"
#include "shared/foundation/log.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.UI.RewardPopUps.GuiControllerRewardScreen");

namespace Params = ViewDescriptionsConstants::Parameters;

/// Exactly a currency reward of one of the two main currencies.
const Model::RewardThingCurrency* MainCurrencyOf(const Model::RewardThing& thing) {
    // Null when the variant holds another kind of reward, so callers can use the pointer both as
    // the test and as access to the amount.
    const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing);
    return currency && Model::Currencies::IsCurrency(currency->Currency) ? currency : nullptr;
}

// An unbound transform counts as zero wide, so a missing content strip is not wider than the
// viewport and no scrolling follows.
float WidthOf(const ModelComponentRectTransform& transform) {
    const Ref<RectTransform>& rect = transform.Value.Value();
    return rect ? rect->LocalRect().width : 0;
}

} // namespace

std::string RewardThingCountResolver::FormatInt(int value) {
    return NumbersFormatter::ToStringWithSpaces(value);
}

std::string RewardThingCountResolver::GetText(const ILocalizationManager& localization,
                                              const Model::RewardThing* rewardItem) {
    // A null reward gives an empty string rather than an error.
    if (!rewardItem) {
        return {};
    }
    return std::visit(
        [&](const auto& thing) -> std::string {
            using T = std::decay_t<decltype(thing)>;
            // The branch is picked at compile time for each alternative, because `Duration` and
            // `Amount` need exist only on the types named here. A new reward kind with a count
            // needs its own branch, or it falls through to the empty text.
            if constexpr (std::is_same_v<T, Model::FakePremiumRewardThing>) {
                return LocalizationExtensions::GetTimerText(localization, thing.Duration);
            } else if constexpr (std::is_same_v<T, Model::RewardThingCurrency> ||
                                 std::is_same_v<T, Model::RewardThingFactionExp>) {
                return FormatInt(thing.Amount);
            } else {
                return {};
            }
        },
        *rewardItem);
}

// Registers the card's bindings under the ids that `SetupReward` looks up later, so a renamed id
// has to change in both places. The pointers kept here serve the accessors the screen uses to
// animate and scroll the card.
void GuiControllerRewardItem::CustomInit() {
    _rarity =
        Resources().GetAsset<RaritySettings>(RaritySettings::AddressablePath, ResourcesContextsMap::CommonUi).Share();
    for (const char* id : {"name", "amount", "rewardOriginText"}) {
        SubModel().Text(id);
    }
    SubModel().Image("icon");
    // Kept as a pointer because `SetVisible` writes through it; the screen turns it on just before
    // filling the card.
    _isVisible = &SubModel().Bool("isVisible");
    SubModel().Color("iconColor", Color::White);
    SubModel().Color("color", Color::White);
    SubModel().Bool("hasRewardOrigin");
    SubModel().Color("rewardOriginColor", Color::White);
    _transform = &SubModel().Registry<ModelComponentTransform>("transform");
    _showAnimation = &SubModel().RichAnimation("showAnimation");
    _hideAnimation = &SubModel().RichAnimation("hideAnimation");
    _collectAnimation = &SubModel().RichAnimation("collectAnimation");
}

// Fills the bindings from the view description. The `Get` lookups for name and picture return
// references and so have no absent case, while the `TryGet` ones return null when a parameter is
// absent and have a fallback here.
void GuiControllerRewardItem::SetupReward(const Model::RewardsContainer& rewardsContainer,
                                          const Model::RewardThing& rewardThing,
                                          const IProgressionViewDescription& progressionDescription,
                                          bool tryToShowRewardOriginInfo, const std::string& resourceContext) {
    // Stored before the lookups, so that a card whose filling is cut short by an exception still
    // knows its reward when `CollectCurrency` asks for it.
    _rewardThing = rewardThing;
    ModelsComponentContainer& model = SubModel();
    const auto& name = progressionDescription.GetViewDescriptionParam<ViewTextComponent>(
        Params::ParamName, &rewardsContainer, &rewardThing);
    model.Get<ModelComponentText>("name").Text.Set(Localization().GetTranslate(name.text));
    const auto& image = progressionDescription.GetViewDescriptionParam<ViewImageComponent>(
        Params::ParamImage, &rewardsContainer, &rewardThing);
    model.Get<ModelComponentImage>("icon").Img.Set(image.image);
    // A custom count text from the description takes the place of the computed one, for instance
    // where a reward has no plain amount.
    const auto* countKey = progressionDescription.TryGetViewDescriptionParam<ViewTextComponent>(
        Params::ParamCustomCountLocalization, &rewardsContainer, &rewardThing);
    model.Get<ModelComponentText>("amount").Text.Set(
        countKey ? Localization().GetTranslate(countKey->text)
                 : RewardThingCountResolver::GetText(Localization(), &rewardThing));
    const auto* imageColor = progressionDescription.TryGetViewDescriptionParam<ViewColorComponent>(
        Params::ParamImageColor, &rewardsContainer, &rewardThing);
    // One optional parameter drives two colours with different fallbacks. Without it, a faction
    // experience card keeps a white icon tint while `color` takes the faction's colour; with it,
    // both get the same value.
    model.Get<ModelComponentColor>("iconColor").Value.Set(imageColor ? imageColor->color : Color::White);
    model.Get<ModelComponentColor>("color").Value.Set(imageColor ? imageColor->color
                                                                 : GetColor(rewardThing, resourceContext));

    // Null is passed for the thing, so these two lookups concern the container the reward came
    // from and not the reward itself.
    const auto* originName = progressionDescription.TryGetViewDescriptionParamForContainer<ViewTextComponent>(
        Params::ParamName, &rewardsContainer, nullptr, true);
    const auto* originRarity = progressionDescription.TryGetViewDescriptionParamForContainer<ViewRarityComponent>(
        Params::Rarity, &rewardsContainer, nullptr, true);
    // The origin line needs the caller's request, a name and a rarity together. If one is missing
    // the flag goes false and the origin text and colour keep their earlier values.
    const bool hasOrigin = tryToShowRewardOriginInfo && originName && originRarity;
    model.Get<ModelComponentBool>("hasRewardOrigin").Value.Set(hasOrigin);
    if (hasOrigin) {
        model.Get<ModelComponentText>("rewardOriginText").Text.Set(Localization().GetTranslate(originName->text));
        model.Get<ModelComponentColor>("rewardOriginColor").Value.Set(_rarity->GetRarityColor(originRarity->Rarity));
    }
}

// Finds the faction a reward belongs to, either directly from faction experience or through an
// upgrade token, and returns that faction's colour. Rewards tied to no faction are white.
Color GuiControllerRewardItem::GetColor(const Model::RewardThing& thing, const std::string& resourceContext) {
    Maybe<Model::Faction> faction;
    if (const auto* exp = std::get_if<Model::RewardThingFactionExp>(&thing)) {
        faction = exp->Faction;
    } else if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing)) {
        // The result of the token check doubles as the token's data: when it is set, it also tells
        // the faction.
        if (const auto token = Model::UpgradeTokens::IsUpgradeToken(currency->Currency)) {
            faction = token->Faction;
        }
    }
    if (!faction) {
        return Color::White;
    }
    // Loaded on the first reward that has a faction and then kept until `CustomUninit`, so
    // `resourceContext` matters only for that first load.
    if (!_factions) {
        _factions = Resources()
                        .GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath, resourceContext)
                        .Share();
    }
    return _factions->GetColor(*faction);
}

void GuiControllerRewardScreen::Inject(DiContainer& container) {
    container.Fill(_soundService);
    container.Fill(_currenciesViewService);
    // Optional, so this may stay null; `ShowProcess` checks it before notifying.
    _metaTutorialEvents = container.TryResolve<MetaTutorialEventsAggregator>();
    // The aggregator belongs to this screen alone, which lets a skip finish its routines and
    // `CustomUninit` stop them without touching those of other screens.
    _animations = container.Resolve<IProcessAggregatorsFactory>().Create();
}

void GuiControllerRewardScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _controllers = &CreateDefaultInnerController();
    // The ids registered in this method are the ones later code fetches by string. The texts start
    // out empty here and are filled by `InitLevelUp` and `ShowProcess`.
    for (const char* id : {"rewardId", "level", "newLevel", "levelUpTypeName"}) {
        model.Text(id);
    }
    model.Text("header", Localization().GetTranslate("general_rewards_title"));
    model.Text("rewardOrigin");
    model.Bool("isAccountLevelUp");
    model.Bool("hasRewardsScreenAfterLevelUp");
    _rewardsContainer = &model.Container("rewardsContainer");
    _unlocksContainer = &model.Container("unlocksContainer");
    model.Color("factionColor", Color::White);
    model.Image("factionIcon");
    model.Float("delayBetweenCards");
    _fastScroller = &model.Registry<ModelComponentRichScroll>("fastScroller");
    _smoothScroller = &model.Registry<ModelComponentRichScroll>("smoothScroller");
    model.Float("contentSize");
    _contentTransform = &model.Registry<ModelComponentRectTransform>("contentTransform");
    _viewportTransform = &model.Registry<ModelComponentRectTransform>("viewportTransform");
    model.Bool("hasSkipAnimationButton");
    // One button serves both phases: it cuts the appearance of the cards short, and during closing
    // it leaves the screen. `HandleSkip` tells the two apart.
    Subscriptions().ListenEvent(model.Clicked("skipAnimationButton").OnEvent, [this] { HandleSkip(); });
    _claimButton = &_controllers->Registry<GuiComponentAnimatedButton>("claimButton");
    Subscriptions().ListenEvent(_claimButton->OnClick, [this] { HandleClaim(); });
    model.RichAnimation("showAnimation");
    model.RichAnimation("hideAnimation");
    _currencies =
        CreateInnerController<GuiControllerCurrencies>(model.SubContainer("currencyWidget").ComponentContainer.Value());
    // The screen's own balances count up to what the free-standing widget shows already: that one steps aside, or
    // it would stand beside them with the amounts of after the rewards, or above them on its layer.
    if (_currenciesViewService->IsViewCreated()) {
        // The options are read before the widget is closed, so that `CustomUninit` can reopen it
        // with the same ones.
        _replacedCurrencies = _currenciesViewService->LastShowOptions();
        _currenciesViewService->Close();
    }
}

void GuiControllerRewardScreen::CustomUninit() {
    // The routines are stopped before the widget is put back, so none of them goes on working with
    // the screen's own balances. The skip state is reached through a static class rather than a
    // member, so it is reset here in case the screen closes halfway through a skipped show.
    _closingProcess = nullptr;
    _animations->UnInit();
    AnimationSkipController::Reset();
    // Put back as it was, unless someone opened another meanwhile.
    if (_replacedCurrencies && !_currenciesViewService->IsViewCreated()) {
        _currenciesViewService->Show(*_replacedCurrencies);
    }
    // Cleared so that a later teardown does not reopen the widget from stale options.
    _replacedCurrencies = {};
}

// Call this before `InitRewards` or `InitLevelUp`: the cards dereference the description set here,
// and the remembered context is used to load faction looks.
void GuiControllerRewardScreen::LoadResources(const std::string& resourceContext) {
    _resourceContext = resourceContext;
    SetProgressionDescription(
        Resources()
            .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath, resourceContext)
            .Share());
}

// Replaces the general title set in `CustomInit`. It writes only to the model, so it may be called
// before or after a show is started.
void GuiControllerRewardScreen::SetHeader(const std::string& headerKey) {
    ViewModel().Get<ModelComponentText>("header").Text.Set(Localization().GetTranslate(headerKey));
}

void GuiControllerRewardScreen::SetRewardOriginHeader(const std::string& headerKey) {
    ViewModel().Get<ModelComponentText>("rewardOrigin").Text.Set(Localization().GetTranslate(headerKey));
}

// Passing false for the unlocks flag sends the cards to the rewards container.
void GuiControllerRewardScreen::InitRewards(RewardsCollection rewardsCollection, WalletCache initialWallet) {
    StartShow(std::move(rewardsCollection), std::move(initialWallet), false);
}

// Fills the rank part of the screen and then starts the same show as `InitRewards`. An absent
// faction means an account level-up, which gets a white colour, an empty icon and the account
// rank's name.
void GuiControllerRewardScreen::InitLevelUp(RewardsCollection rewards, Maybe<Model::Faction> faction,
                                            WalletCache initialWallet, int level, bool hasRewardsScreenAfterLevelUp,
                                            bool isUnlocks) {
    ModelsComponentContainer& model = ViewModel();
    // The level counted from 0 equals the old level as shown, so a `level` of 4 is displayed as a
    // step from 4 to 5.
    model.Get<ModelComponentText>("level").Text.Set(ToText(level));
    model.Get<ModelComponentText>("newLevel").Text.Set(ToText(level + 1));
    model.Get<ModelComponentBool>("isAccountLevelUp").Value.Set(!faction);
    const auto factions =
        Resources()
            .GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath, _resourceContext)
            .Share();
    model.Get<ModelComponentColor>("factionColor").Value.Set(faction ? factions->GetColor(*faction) : Color::White);
    model.Get<ModelComponentImage>("factionIcon").Img.Set(faction ? factions->GetHighResIcon(*faction) : Sprite());
    model.Get<ModelComponentText>("levelUpTypeName")
        .Text.Set(faction ? LocalizationExtensions::GetFactionName(Localization(), *faction)
                          : Localization().GetTranslate("progression_account_rank"));
    model.Get<ModelComponentBool>("hasRewardsScreenAfterLevelUp").Value.Set(hasRewardsScreenAfterLevelUp);
    StartShow(std::move(rewards), std::move(initialWallet), isUnlocks);
}

void GuiControllerRewardScreen::StartShow(RewardsCollection rewards, WalletCache initialWallet, bool toUnlocks) {
    // These are the balances as they stood before the rewards; `CollectCurrency` counts them up,
    // so they must be in place before a claim.
    _initialWallet = std::move(initialWallet);
    _skipped = false;
    // The show begins with the next frame; until then the screen stands at the first pose of its fade-in, so that a
    // screen of a chain never flashes up whole over the one that has just faded out.
    ViewModel().Get<ModelComponentRichAnimation>("showAnimation").PrepareAnimation();
    // Registered rather than awaited, so the caller gets control back and can still set the
    // headers.
    _animations->RegisterAnimation(ShowProcess(std::move(rewards), toUnlocks));
}

// Tells whether the cards overflow the viewport and scrolling makes sense. Despite being const it
// forces a layout pass on the content.
bool GuiControllerRewardScreen::StripIsWider() const {
    // Cards just added are laid out at the frame's end; a skipped show adds them all within one.
    if (const Ref<RectTransform>& content = _contentTransform->Value.Value()) {
        content->RebuildLayoutNow();
    }
    // Strictly wider: content of 900 in a viewport of 700 scrolls, while content of exactly 700
    // stays put.
    return WidthOf(*_contentTransform) > WidthOf(*_viewportTransform);
}

// The delay is read from the model on each call. The same pause separates cards when they appear
// and when they are collected.
Routine GuiControllerRewardScreen::Wait() const {
    co_yield RoutineSystemWaitForSeconds(ViewModel().Get<ModelComponentFloat>("delayBetweenCards").Value.Value());
}

// Scrolls the strip until the given card is the last one in view. With a null card, or a strip
// that fits, it ends at once without yielding.
Routine GuiControllerRewardScreen::MoveToEnd(Ref<SceneObject> card) {
    if (card && StripIsWider()) {
        co_yield _fastScroller->MakeLast(Ref<RectTransform>(&RectTransform::Of(*card)));
    }
}

// The rewards are taken by value so that the coroutine frame owns them; the loops below hold
// references into them across frames.
Routine GuiControllerRewardScreen::ShowProcess(RewardsCollection rewards, bool toUnlocks) {
    ModelsComponentContainer& model = ViewModel();
    // Puts the button at the first pose of its entrance, which is played only after the last card,
    // so that it does not stand there in full beforehand.
    _claimButton->showAnimation->PrepareAnimation();
    model.Get<ModelComponentFloat>("contentSize").Value.Set(WidthOf(*_viewportTransform));
    // While the cards come in, skipping is possible and claiming is not; the two swap over once
    // they are all in.
    model.Get<ModelComponentBool>("hasSkipAnimationButton").Value.Set(true);
    _claimButton->SetDisable(true);
    _soundService->SendUISoundEvent(UISoundEventTypes::RewardPopUp);
    co_yield model.Get<ModelComponentRichAnimation>("showAnimation").Play();

    // The index runs on across the containers, so two containers with 2 and 3 things give the card
    // ids 0 to 4 without a repeat.
    _rewardIndex = 0;
    Ref<SceneObject> lastCard;
    ModelComponentDictionaryComponentsContainer& viewContainer = toUnlocks ? *_unlocksContainer : *_rewardsContainer;
    // With a single container the origin would be the same on each card, so the cards name it only
    // when there are several.
    const bool hasMoreThanOneContainer = rewards.Length() > 1;
    for (const RewardsCollection::UnpackedRewardsContainer& entry : rewards) {
        // A copy, since the entry is const and the partition reorders the things.
        Model::RewardThings things = entry.Things;
        // Moves the main currencies to the front of their container and keeps the order within
        // both groups: item, currency A, token, currency B becomes currency A, currency B, item,
        // token. Currencies of a second container still follow all things of the first.
        std::ranges::stable_partition(things,
                                      [](const Model::RewardThing& thing) { return MainCurrencyOf(thing) != nullptr; });
        for (const Model::RewardThing& thing : things) {
            lastCard = ShowOneThing(viewContainer, thing, entry.Container, hasMoreThanOneContainer);
            co_yield Wait();
            co_yield MoveToEnd(lastCard);
        }
        model.Get<ModelComponentText>("rewardId").Text.Set(entry.Container.Id);
    }
    // `ShowOneThing` starts these animations without waiting for them. Here the routine yields on
    // each card in turn, so claiming opens up only after that.
    for (GuiControllerRewardItem* card : _cards) {
        co_yield card->ShowAnimation().Play();
    }
    co_yield MoveToEnd(lastCard);

    model.Get<ModelComponentBool>("hasSkipAnimationButton").Value.Set(false);
    // Enabled before the tutorial is notified, so that whatever reacts to the event finds a button
    // that can be pressed.
    _claimButton->SetDisable(false);
    if (_metaTutorialEvents) {
        _metaTutorialEvents->NotifyGeneralEvent(MetaTutorialEventsKeys::RewardsScreenAnimationFinished);
    }
    co_yield _claimButton->showAnimation->Play();
    // Reset last, so that a skip also covers the entrance of the claim button and does not carry
    // over into later animations.
    AnimationSkipController::Reset();
}

// A card that cannot be filled is logged and left as far as it got, so that the show still ends with the claim
// button enabled.
Ref<SceneObject> GuiControllerRewardScreen::ShowOneThing(ModelComponentDictionaryComponentsContainer& viewContainer,
                                                         const Model::RewardThing& thing,
                                                         const Model::RewardsContainer& container,
                                                         bool hasMoreThanOneContainer) {
    // The id is both the controller's registration key and the key in the view container, and
    // `HideAndDestroy` later removes the card by it.
    const std::string id = ToText(_rewardIndex);
    auto& card = _controllers->Registry<GuiControllerRewardItem>(id);
    // The two lists run in parallel: `ClosingProcess` takes a card and its id by the same index,
    // so they must grow together.
    _cards.push_back(&card);
    _cardIds.push_back(id);
    viewContainer.Model.Add(id, card.Model().ComponentContainer.Value());
    _soundService->SendUISoundEvent(UISoundEventTypes::RewardIndividual);
    card.SetVisible(true);
    try {
        card.SetupReward(container, thing, *_progressionDescription, hasMoreThanOneContainer, _resourceContext);
    } catch (...) {
        Log.Error(std::current_exception(), "Reward isn't supported yet");
    }
    // Left to run on its own, so that the next card can start after the fixed delay even if this
    // one is still moving.
    _animations->RegisterAnimation(card.ShowAnimation().Play());
    // Also reached when filling failed, which keeps the next id distinct.
    ++_rewardIndex;
    return card.Transform().Target.Value();
}

// After a skipped show the claim leaves at once without the collecting sequence. Otherwise it
// starts that sequence, and the handle check keeps a second press from starting another.
void GuiControllerRewardScreen::HandleClaim() {
    if (_skipped) {
        Exit();
        return;
    }
    if (!_closingProcess) {
        _closingProcess = _animations->RegisterAnimation(ClosingProcess());
    }
}

// During closing, a press dispatches the claim right away instead of waiting for the remaining
// cards. During the show, it rushes the routines to their end and leaves the screen open with the
// claim button ready.
void GuiControllerRewardScreen::HandleSkip() {
    if (_closingProcess) {
        Exit();
        return;
    }
    ViewModel().Get<ModelComponentBool>("hasSkipAnimationButton").Value.Set(false);
    // Skipping is switched on before the routines are finished, because `ShowProcess` switches it
    // off again when it reaches its end.
    AnimationSkipController::SkipAnimations();
    _animations->FinishAnimationRoutinesImmediate();
    _skipped = true;
}

// Collects the cards from first to last, fades the screen out and then reports the claim. The
// claim button is disabled throughout, and the skip button returns as the quick way out.
Routine GuiControllerRewardScreen::ClosingProcess() {
    ModelsComponentContainer& model = ViewModel();
    model.Get<ModelComponentBool>("hasSkipAnimationButton").Value.Set(true);
    _claimButton->SetDisable(true);
    _animations->RegisterAnimation(_claimButton->clickAnimation->Play());
    // Appearing cards left the strip scrolled to its end, while collecting begins with the first,
    // so an overflowing strip is scrolled back.
    if (!_cards.empty() && StripIsWider()) {
        if (const Ref<SceneObject> first = _cards.front()->Transform().Target.Value()) {
            co_yield _smoothScroller->MakeFirst(Ref<RectTransform>(&RectTransform::Of(*first)));
        }
    }
    for (std::size_t index = 0; index < _cards.size(); ++index) {
        // Collecting is awaited, so balances count up one card at a time, whereas the hiding that
        // follows is only registered and may overlap with the next card.
        co_yield CollectCurrency(*_cards[index]);
        _soundService->SendUISoundEvent(UISoundEventTypes::IndividualRewardEnd);
        _animations->RegisterAnimation(HideAndDestroy(*_cards[index], _cardIds[index]));
        co_yield Wait();
    }
    for (GuiControllerRewardItem* card : _cards) {
        co_yield card->HideAnimation().Play();
        co_yield card->CollectAnimation().Play();
    }
    _animations->RegisterAnimation(_currencies->AnimateHide());
    _animations->RegisterAnimation(_claimButton->hideAnimation->Play());
    _soundService->SendUISoundEvent(UISoundEventTypes::RewardEnd);
    co_yield model.Get<ModelComponentRichAnimation>("hideAnimation").Play();
    AnimationSkipController::Reset();
    model.Get<ModelComponentBool>("hasSkipAnimationButton").Value.Set(false);
    // Cleared before the dispatch, so that the screen no longer counts as closing when the
    // listeners of `OnClaim` run.
    _closingProcess = nullptr;
    Exit();
}

// Moves one card's amount into the balances shown; a card that is not a main currency ends here at
// once. With a balance of 100 and cards of 50 and 30, the widget shows 100, then 150, then 180,
// because `_initialWallet` keeps the running total.
Routine GuiControllerRewardScreen::CollectCurrency(GuiControllerRewardItem& card) {
    const Model::RewardThingCurrency* currency = MainCurrencyOf(card.RewardThing());
    if (!currency) {
        co_return;
    }
    CurrencyWidgetShowOptions options;
    _currenciesViewService->UpdateWidget(*_currencies, options);
    _currenciesViewService->UpdateCurrenciesFromWalletCache(*_currencies, options.Currencies, _initialWallet);
    // The balances slide in with the first currency card and stay for the following ones.
    if (!_currencies->IsShowed()) {
        co_yield _currencies->AnimateShow();
    }
    co_yield card.CollectAnimation().Play();
    // Added only after the card's collect animation, so that the number changes when the card has
    // finished its move. This touches the local wallet copy, not the player.
    _initialWallet->Add(currency->Currency, currency->Amount);
    _currenciesViewService->UpdateCurrenciesFromWalletCache(*_currencies, options.Currencies, _initialWallet);
    co_yield _currencies->AnimateGetCurrency(currency->Currency);
}

// The id is taken by value so that the coroutine has its own copy while the animation runs.
Routine GuiControllerRewardScreen::HideAndDestroy(GuiControllerRewardItem& card, std::string id) {
    co_yield card.HideAnimation().Play();
    // The routine is not told which container holds the card, so the id is removed from both.
    _rewardsContainer->Model.Remove(id);
    _unlocksContainer->Model.Remove(id);
}

// Opens the plain reward dialog and starts its show. An absent context falls back to the common
// one, and the same context serves for creating the dialog and for loading its looks.
std::shared_ptr<GuiControllerRewardScreen> RewardsPopup::ShowRewardsPopup(IGuiManager& guiManager,
                                                                          const RewardsCollection& rewardsCollection,
                                                                          const RewardScreenViewOptions& viewOptions,
                                                                          WalletCache initialWallet) {
    const std::string context = viewOptions.resourceContext.GetOrElse(ResourcesContextsMap::CommonUi);
    const auto dialog = guiManager.CreateDialog<GuiControllerRewardScreen>(
        GuiMap::RewardsScreens::Rewards, ShowDialogOptions::DefaultDialogOption, context);
    // Has to come before `InitRewards`, whose cards need the description loaded here.
    dialog->LoadResources(context);
    dialog->InitRewards(rewardsCollection, std::move(initialWallet));
    SetUpDialogWithOptions(*dialog, viewOptions);
    return dialog;
}

// Keys that are absent leave the dialog's current texts alone, so the default title survives empty
// options.
void RewardsPopup::SetUpDialogWithOptions(GuiControllerRewardScreen& dialog,
                                          const RewardScreenViewOptions& viewOptions) {
    if (viewOptions.headerLocalizationKey) {
        dialog.SetHeader(*viewOptions.headerLocalizationKey);
    }
    if (viewOptions.rewardOriginHeaderLocalizationKey) {
        dialog.SetRewardOriginHeader(*viewOptions.rewardOriginHeaderLocalizationKey);
    }
}

} // namespace Qel::Lumo::Client
