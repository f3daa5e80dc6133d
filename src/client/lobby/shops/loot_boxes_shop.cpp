/*
 * Drives the loot box shop: the list of boxes, the opening animation, the dialog with the chances
 * and the dialog that chooses an amount. FillLootBoxes rebuilds the cards and remembers each
 * card's animations, and PlayChestAnimations later uses those to hide the cards and move the
 * chest. Clicks leave as events carrying the slot's key or the amount, and the caller answers by
 * filling or updating the screen again. The models named in CustomInit and InitLootBox must exist
 * before other methods use them, because the pointers are not checked.
 */
#include "client/lobby/shops/loot_boxes_shop.h"

#include <cmath>

#include "base/format.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/routines/animation_skip.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_facade.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

template <class T>
const T& LobbyAsset(IResourcesAggregator& resources, const char* path) {
    return resources.GetAsset<T>(path, ResourcesContextsMap::Lobby).Value();
}

// Gives a pointer into the view description, or null when the container has no image of its own;
// callers then show an empty sprite.
const Sprite* ContainerImage(const ProgressionViewDescription& views, const Model::RewardsContainer& container) {
    const auto* image =
        views.TryGetViewDescriptionParamForContainer<ViewImageComponent>("image", &container, nullptr, false);
    return image ? &image->image : nullptr;
}

} // namespace

void GuiControllerTokens::CustomInit() {
    _tokensIcons = &LobbyAsset<TokenIconsSettings>(Resources(), TokenIconsSettings::AddressablePath);
    _tokens = &SubModel().Container("tokens");
}

void GuiControllerTokens::AddToken(const Engine::Currency& currency, int amount) {
    const SharedModels element = ModelComponentDictionaryComponentsContainer::NewItem();
    element->Image("icon", _tokensIcons->TryGet(currency));
    element->Text("amount", std::to_string(amount));
    _tokens->Model.Add(currency.Name(), element);
}

// These ids name the chest animations on a card. InitLootBox registers them and FillLootBoxes
// looks one up, so both must go through this method. A rarity other than Tier2 and Tier3 counts as
// common.
std::string LootBoxRarity::ToAnimationId(Model::Rarity rarity) {
    switch (rarity) {
    case Model::Rarity::Tier2:
        return "chestUncommonAnimation";
    case Model::Rarity::Tier3:
        return "chestRareAnimation";
    default:
        return "chestCommonAnimation";
    }
}

// The name of the clip that the big animated chest prepares, not the id of a model as in
// ToAnimationId.
std::string LootBoxRarity::ToAnimation(Model::Rarity rarity) {
    switch (rarity) {
    case Model::Rarity::Tier2:
        return "uncommon";
    case Model::Rarity::Tier3:
        return "rare";
    default:
        return "common";
    }
}

UISoundEventTypes LootBoxRarity::ToUISoundEvent(Model::Rarity rarity) {
    switch (rarity) {
    case Model::Rarity::Tier2:
        return UISoundEventTypes::OpenChestMedium;
    case Model::Rarity::Tier3:
        return UISoundEventTypes::OpenChestBig;
    default:
        return UISoundEventTypes::OpenChestSmall;
    }
}

void GuiControllerLootBoxesShopScreen::Inject(DiContainer& container) {
    container.Fill(_dateTimeProvider);
    container.Fill(_playerManager);
    container.Fill(_soundService);
    container.Fill(_localization);
}

void GuiControllerLootBoxesShopScreen::CustomInit() {
    _raritySettings = &LobbyAsset<RaritySettings>(Resources(), RaritySettings::AddressablePath);
    _currencySettings = &LobbyAsset<CurrencyIconsSettings>(Resources(), CurrencyIconsSettings::AddressablePath);
    _progressionViewDescription =
        &LobbyAsset<ProgressionViewDescription>(Resources(), ProgressionViewDescription::AddressablePath);

    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("backButton").OnClick, OnBackClick);
    _tokensController = &controllers.Registry<GuiControllerTokens>("tokensWidget");
    _animatedChest = &ViewModel().RichAnimation("animatedChest");
    _animatedChestTransform = &ViewModel().Registry<ModelComponentTransform>("animatedChestTransform");
    _animatedChestActivation = &ViewModel().Bool("animatedChestActivation");
    Subscriptions().ListenEvent(ViewModel().Clicked("skipAnimationButton").OnEvent, [this] { HandleAnimationsSkip(); });
    _hasSkipAnimationButton = &ViewModel().Bool("hasSkipAnimationButton");
    _cardMoveSpeed = &ViewModel().Float("cardMoveSpeed");
    _container = &ViewModel().Container("container");
    _inputBlocker = &ViewModel().Bool("inputBlocker");
    _hasDialogs = &ViewModel().Bool("hasDialogs");
}

// The cards' subscriptions are kept apart from the screen's own, so they need their own release.
// Ending the processes stops a chest animation that would still use this screen's models.
void GuiControllerLootBoxesShopScreen::CustomUninit() {
    _cardSubscriptions.Unsubscribe();
    Processes().UnInit();
}

void GuiControllerLootBoxesShopScreen::FillLootBoxes(
    const OrderedMap<std::string, Model::PlayerLootBoxShopSlot>& collection) {
    // Subscriptions and stored animations refer to models inside the old cards, so both go before
    // the container is cleared.
    _cardSubscriptions.Unsubscribe();
    _slotAnimations = {};
    _container->Model.Clear();
    for (const auto& [id, slot] : collection) {
        const SharedModels card = ModelComponentDictionaryComponentsContainer::NewItem();
        InitLootBox(id, *card, slot);
        _container->Model.Add(id, card);
    }
    // A second pass, so that the chest animations are prepared only when all cards are in the
    // container.
    for (const auto& [id, slot] : collection) {
        _container->Model[id]
            ->Get<ModelComponentRichAnimation>(LootBoxRarity::ToAnimationId(slot.Description().Rarity))
            .PrepareAnimation();
    }
}

// Fills one card before it is added to the list. Models such as the timer, price and enough flag
// are created even where they get no value, so each card has the same set.
void GuiControllerLootBoxesShopScreen::InitLootBox(const std::string& key, ModelsComponentContainer& card,
                                                   const Model::PlayerLootBoxShopSlot& slot) {
    const DateTime now = _dateTimeProvider->Now();
    const Model::LootBoxShopSlotDescription& description = slot.Description();
    card.Text("id", key);
    // Only registered here; SetConfirmationDialogState later finds it on each card by the same
    // key.
    card.Bool(ConfirmationDialogVisibleKey);
    const Maybe<Model::DailyLimitState> limit = slot.DailyLimit(now);
    const Model::DailyLimitState state = limit.GetOrElse(Model::DailyLimitState{});
    const bool hasPrice = description.Price.HasValue();
    // A slot without a price is either free or paid for with an ad, depending on whether free
    // openings are left: with 1 left isFree is set, with 0 isFreeAds is. A slot with a price sets
    // isNotFree alone.
    card.Bool("isFree", !hasPrice && state.AvailableFreeCount > 0);
    card.Bool("isFreeAds", !hasPrice && state.AvailableFreeCount < 1);
    card.Bool("isNotFree", hasPrice);
    const int left = state.TotalAvailableCount();
    card.Bool("isShowAvailableCount", left > 0);
    // A slot without a daily limit stays available whatever the count says. With a limit, 3 left
    // shows the count and allows the purchase, while 0 left hides the count and blocks it.
    card.Bool("isAvailable", left > 0 || !limit);
    ModelComponentText& available = card.Text("availableAmount");
    ModelComponentTimer& timer = card.Timer("timer");
    if (limit) {
        available.Text.Set(std::to_string(left));
        // The time until the limit resets, set for any limited slot, also while openings remain.
        timer.Value.Set(state.NextResetAt - now);
    }
    const Sprite* image = ContainerImage(*_progressionViewDescription, description.Reward);
    card.Image("icon", image ? *image : Sprite());
    card.Text("name", LocalizationExtensions::GetLootBoxName(*_localization, key));
    card.Color("color", _raritySettings->GetRarityColor(description.Rarity));
    ModelComponentText& price = card.Text("price");
    ModelComponentImage& currencyIcon = card.Image("currencyIcon");
    ModelComponentBool& enough = card.Bool("isEnoughCurrency");
    if (hasPrice) {
        price.Text.Set(std::to_string(description.Price->Amount));
        currencyIcon.Img.Set(_currencySettings->Get(description.Price->Currency));
        // Worked out against the wallet at this moment, so a changed balance shows only after the
        // cards are filled again.
        enough.Value.Set(_playerManager->Wallet().CanAfford(*description.Price));
    }
    // These pointers point into the card's models and hold only until the next FillLootBoxes
    // clears the container.
    CardAnimations animations{&card.Registry<ModelComponentTransform>("cardTransform"),
                              &card.RichAnimation("selectedHide"), &card.RichAnimation("unselectedHide")};
    _slotAnimations[key] = animations;
    _cardSubscriptions.RedispatchWithArg(card.Clicked("infoButton").OnEvent, OnLootBoxInfoClick, key);
    // The three buttons stand for the three ways to pay but raise one event with the slot's key,
    // so the listener has to tell the way from the slot itself.
    for (const char* button : {"buyButton", "buyButtonFree", "buyButtonAds"}) {
        _cardSubscriptions.RedispatchWithArg(card.Clicked(button).OnEvent, OnBuyLootBoxClick, key);
    }
    // All three are registered though a card prepares just the one of its rarity. A rarity given
    // its own id in ToAnimationId must be added here too.
    for (const Model::Rarity rarity : {Model::Rarity::Tier1, Model::Rarity::Tier2, Model::Rarity::Tier3}) {
        card.RichAnimation(LootBoxRarity::ToAnimationId(rarity));
    }
}

void GuiControllerLootBoxesShopScreen::SetConfirmationDialogState(bool isVisible) {
    for (const auto& [id, card] : _container->Model) {
        card->Get<ModelComponentBool>(ConfirmationDialogVisibleKey).Value.Set(isVisible);
    }
}

void GuiControllerLootBoxesShopScreen::PlayChestAnimations(const Model::PlayerLootBoxShopSlot& slot,
                                                           Action<> onFinished) {
    Processes().RegisterAnimationProcess(
        PlayChestAnimationProcess(slot.Description().Rarity, slot.Id(), std::move(onFinished)));
}

void GuiControllerLootBoxesShopScreen::HandleAnimationsSkip() {
    // The skip is switched on before the running routines are finished. PlayChestAnimationProcess
    // resets it at its end, so the next opening plays in full.
    AnimationSkipController::SkipAnimations();
    Processes().FinishAnimationRoutinesImmediate();
}

// The id and the callback are taken by value because a coroutine outlives the call that made it,
// and references to the caller's objects could dangle after the first wait.
Routine GuiControllerLootBoxesShopScreen::PlayChestAnimationProcess(Model::Rarity rarity, std::string slotId,
                                                                    Action<> onFinished) {
    _hasSkipAnimationButton->Value.Set(true);
    // The chest stands centred in its parent: it starts over the bought card and glides to the parent's middle.
    SceneObject* chest = _animatedChestTransform->Target.Value().Get();
    // Find gives null for a slot without a card. The chest then starts from where it stands, and
    // every card plays the hide of an unselected one.
    const CardAnimations* bought = _slotAnimations.Find(slotId);
    if (chest && chest->Parent() && bought && bought->transform->Target.Value()) {
        const Vector2 card = RectTransform::Of(*bought->transform->Target.Value()).ScreenRect().Center();
        RectTransform::Of(*chest).SetAnchoredPosition(RectTransform::Of(*chest->Parent()).ScreenToLocal(card));
    }
    _animatedChestActivation->Value.Set(true);
    _animatedChest->PrepareAnimation({LootBoxRarity::ToAnimation(rarity)});

    // The list is a member, so it is also cleared here in case an earlier run ended before its own
    // clearing.
    _playList.clear();
    for (const auto& [id, animations] : _slotAnimations) {
        _playList.push_back(id == slotId ? animations.selectedHide->Play() : animations.unselectedHide->Play());
    }
    // The routines are waited for in turn, so the chest sets off only after the last card's hide
    // has ended.
    for (Routine& hide : _playList) {
        co_yield std::move(hide);
    }
    _playList.clear();

    const float speed = _cardMoveSpeed->Value.Value();
    // The anchored position is the offset from the parent's middle, so the glide is over when it
    // is exactly zero. The speed must be above zero for the loop to end.
    while (chest && LengthSquared(RectTransform::Of(*chest).AnchoredPosition()) > 0) {
        RectTransform& rect = RectTransform::Of(*chest);
        const Vector2 position = rect.AnchoredPosition();
        const float step = speed * AnimationTime::DeltaTime(Processes().DeltaTime());
        const float rest = std::sqrt(LengthSquared(position));
        // Shortens the offset by one step without changing its direction: from (30, 40), which is
        // 50 long, a step of 10 leads to (24, 32), which is 40 long. When the rest fits into one
        // step the position is set to zero, since a full step would pass the middle and the loop
        // would not meet its end condition.
        rect.SetAnchoredPosition(rest <= step ? Vector2{} : position - position * (step / rest));
        co_yield NextFrame;
    }
    // The sound waits for the glide to end, so that it goes with the opening.
    _soundService->SendUISoundEvent(LootBoxRarity::ToUISoundEvent(rarity));
    co_yield _animatedChest->Play();

    _hasSkipAnimationButton->Value.Set(false);
    AnimationSkipController::Reset();
    // The callback comes last, when the skip button is hidden and the skip is reset, so it may
    // start another opening.
    if (onFinished) {
        onFinished();
    }
}

// Turns a share from 0 to 1 into a percentage with three decimals, without a percent sign. It cuts
// instead of rounding, so a chance just below certain never reads as 100: 0.999999 gives 99999.9,
// is cut to 99999 and becomes "99.999", or "99,999" where the mark is a comma.
std::string LootBoxChances::FormatChance(float chance, std::string_view decimalMark) {
    const float scaled = chance * 100.0F * 1000.0F;
    std::string text = Format("{0:F3}", std::trunc(scaled) / 1000.0);
    const std::size_t point = text.find('.');
    return point == std::string::npos ? text : text.replace(point, 1, decimalMark);
}

void GuiControllerLootBoxInfoDialog::Inject(DiContainer& container) {
    container.Fill(_localization);
}

void GuiControllerLootBoxInfoDialog::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("closeButton").OnClick, CloseClick);
    _title = &ViewModel().Text("title");
    _titleColor = &ViewModel().Color("titleColor");
    _titlesContainer = &ViewModel().Container("titlesContainer");
    _container = &ViewModel().Container("container");
    _raritySettings = &LobbyAsset<RaritySettings>(Resources(), RaritySettings::AddressablePath);
    _progressionViewDescription =
        &LobbyAsset<ProgressionViewDescription>(Resources(), ProgressionViewDescription::AddressablePath);
}

void GuiControllerLootBoxInfoDialog::SetTitle(const std::string& title, Color color) {
    _title->Text.Set(title);
    _titleColor->Value.Set(color);
}

// Fills two lists: one title for each draw, and one flat list with the prizes of all draws,
// currencies before tokens within a draw. Both are cleared first, so a second call replaces the
// old content.
void GuiControllerLootBoxInfoDialog::FillInfoEntries(const std::vector<Model::RewardsContainer::Chances>& chances) {
    _titlesContainer->Model.Clear();
    _container->Model.Clear();
    const auto& factions = LobbyAsset<FactionsViewDescription>(Resources(), FactionsViewDescription::AddressablePath);
    const auto entryName = [this](const std::string& name, int amount) {
        return Format("{0} - {1} {2}", name, amount, _localization->GetTranslate("unit_of_measurement_pieces"));
    };
    const std::string decimalMark = _localization->GetTranslate("general_decimal_mark");
    const auto addLine = [this, &decimalMark](const std::string& name, float chance, Color color) {
        const SharedModels line = ModelComponentDictionaryComponentsContainer::NewItem();
        line->Text("name", name);
        line->Text("chance", LootBoxChances::FormatChance(chance, decimalMark));
        line->Color("color", color);
        // The key is the number of lines already there, so it runs on across draws: if the first
        // draw fills "0" to "2", the second starts at "3".
        _container->Model.Add(std::to_string(_container->Model.Count()), line);
    };
    for (std::size_t draw = 0; draw < chances.size(); ++draw) {
        const Model::RewardsContainer::Chances& chance = chances[draw];
        const SharedModels title = ModelComponentDictionaryComponentsContainer::NewItem();
        // Players read draws counted from 1, while the keys count from 0.
        title->Text("name", Format("{0} {1}", _localization->GetTranslate("general_reward_title"), draw + 1));
        title->Text("chance", LootBoxChances::FormatChance(chance.Chance, decimalMark));
        _titlesContainer->Model.Add(std::to_string(draw), title);
        for (const auto& [prize, share] : chance.Currencies) {
            addLine(entryName(LocalizationExtensions::GetCurrencyName(*_localization, prize.first), prize.second),
                    share, GetCurrencyColor(prize.first));
        }
        for (const auto& [prize, share] : chance.Tokens) {
            const auto& [faction, type, amount] = prize;
            const auto token = std::ranges::find_if(Model::UpgradeTokens::All(), [&](const auto& description) {
                return description.Faction == faction && description.Type == type;
            });
            addLine(entryName(LocalizationExtensions::GetTokenName(*_localization, token->Currency), amount), share,
                    factions.GetColor(faction));
        }
    }
}

Color GuiControllerLootBoxInfoDialog::GetCurrencyColor(const Engine::Currency& currency) const {
    // The view descriptions are looked up by container and thing, so a container with this one
    // currency is built for the question. It is local, and the pointers into it serve only this
    // lookup.
    Model::RewardsContainer one;
    one.Groups.push_back({.Volume = 1, .Entries = {{.Thing = Model::RewardThingCurrency{currency, 0}}}});
    const auto* rarity = _progressionViewDescription->TryGetViewDescriptionParam<ViewRarityComponent>(
        "rarity", &one, &one.Groups.front().Entries.front().Thing);
    // A currency without a rarity in the descriptions takes the colour of Tier1.
    return _raritySettings->GetRarityColor(rarity ? rarity->Rarity : Model::Rarity::Tier1);
}

void GuiControllerLootBoxPurchaseConfirmationDialog::Inject(DiContainer& container) {
    container.Fill(_localization);
}

void GuiControllerLootBoxPurchaseConfirmationDialog::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _tokensController = &controllers.Registry<GuiControllerTokens>("tokensWidget");
    Subscriptions().Redispatch(ViewModel().Clicked("closeButton").OnEvent, OnCancelClicked);
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("cancelButton").OnClick, OnCancelClicked);
    // Sends the amount last set by UpdateCount, which is the one on display.
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("acceptButton").OnClick,
                                [this] { OnAcceptClicked.Dispatch(this, _currentAmount); });
    // The plus, minus and slider handlers only propose an amount through the event; nothing here
    // changes until the listener calls UpdateCount. At the ends of the range the buttons propose
    // the same amount again.
    Subscriptions().ListenEvent(ViewModel().Clicked("plusButton").OnEvent,
                                [this] { OnAmountChanged.Dispatch(this, ClampAmount(_currentAmount + 1)); });
    Subscriptions().ListenEvent(ViewModel().Clicked("minusButton").OnEvent,
                                [this] { OnAmountChanged.Dispatch(this, ClampAmount(_currentAmount - 1)); });
    _inputSlider = &ViewModel().Registry<ModelComponentInputSlider>("slider");
    Subscriptions().ListenEvent(_inputSlider->OnChangeValue, [this](const GameEventSimpleArg<float>& value) {
        // A slider position between two amounts counts as the lower one: 3.7 gives 3. The range is
        // enforced later, in UpdateCount.
        OnAmountChanged.Dispatch(this, static_cast<int>(std::trunc(value.Value)));
    });
    _icon = &ViewModel().Image("lootBoxIcon");
    _name = &ViewModel().Text("lootBoxName");
    _lootBoxId = &ViewModel().Text("lootBoxId");
    _rarity = &ViewModel().Color("rarity");
    _priceIcon = &ViewModel().Image("priceIcon");
    _currentAmountText = &ViewModel().Text("currentAmount");
    _currentPrice = &ViewModel().Text("currentPrice");
    _hasEnoughCurrency = &ViewModel().Bool("hasEnoughCurrency");
    _isMinAmount = &ViewModel().Bool("isMinAmount");
    _isMaxAmount = &ViewModel().Bool("isMaxAmount");
    _hasFreeBox = &ViewModel().Bool("hasFreeBox");
    _freeBoxesAmount = &ViewModel().Text("freeBoxesAmount");
    _freeBoxesContainer = &ViewModel().Container("freeBoxesContainer");
    _progressionViewDescription =
        &LobbyAsset<ProgressionViewDescription>(Resources(), ProgressionViewDescription::AddressablePath);
    _currencySettings = &LobbyAsset<CurrencyIconsSettings>(Resources(), CurrencyIconsSettings::AddressablePath);
    _raritySettings = &LobbyAsset<RaritySettings>(Resources(), RaritySettings::AddressablePath);
}

// Must come before UpdateCount, which takes the purchase limit and the free box offer from the
// copy stored here. The amount and the price on display are left to UpdateCount.
void GuiControllerLootBoxPurchaseConfirmationDialog::Sync(const Model::LootBoxShopSlotDescription& description) {
    _description = description;
    _lootBoxId->Text.Set(description.Id);
    _name->Text.Set(LocalizationExtensions::GetLootBoxName(*_localization, description.Id));
    _rarity->Value.Set(_raritySettings->GetRarityColor(description.Rarity));
    const Sprite* image = ContainerImage(*_progressionViewDescription, description.Reward);
    _icon->Img.Set(image ? *image : Sprite());
    if (description.Price) {
        _priceIcon->Img.Set(_currencySettings->Get(description.Price->Currency));
    }
    _inputSlider->MaxValue.Set(static_cast<float>(description.MaxAmountPerOnePurchase));
    FillFreeLootBoxesContainer(description);
}

int GuiControllerLootBoxPurchaseConfirmationDialog::ClampAmount(int amount) const {
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined for
    // a crossed range. With a maximum of 10, 0 becomes 1 and 11 becomes 10; with a maximum of 0
    // the result is 1.
    return std::clamp(amount, 1, std::max(1, _description.MaxAmountPerOnePurchase));
}

// The price and the enough flag are shown as passed, even where the amount is clamped, so the
// caller has to work them out for an amount within the range.
void GuiControllerLootBoxPurchaseConfirmationDialog::UpdateCount(int currentAmount, int currentPrice,
                                                                 bool hasEnoughCurrency) {
    const int amount = ClampAmount(currentAmount);
    _currentAmount = amount;
    _currentAmountText->Text.Set(std::to_string(amount));
    _inputSlider->Value.Set(static_cast<float>(amount));
    _isMinAmount->Value.Set(amount == 1);
    _isMaxAmount->Value.Set(amount == _description.MaxAmountPerOnePurchase);
    _currentPrice->Text.Set(std::to_string(currentPrice));
    _hasEnoughCurrency->Value.Set(hasEnoughCurrency);
    const Maybe<int>& every = _description.BuyXGetOneFree;
    _hasFreeBox->Value.Set(every && amount >= *every);
    // Whole division counts the full sets: with one free box for every 5, an amount of 4 gives 0
    // and 12 gives 2. The test for a positive number prevents a division by zero.
    _freeBoxesAmount->Text.Set(std::to_string(every && *every > 0 ? amount / *every : 0));
}

void GuiControllerLootBoxPurchaseConfirmationDialog::FillFreeLootBoxesContainer(
    const Model::LootBoxShopSlotDescription& description) {
    _freeBoxesContainer->Model.Clear();
    // Without an offer the divisor is so large that the box numbers below fall short of it, and no
    // mark lights up.
    const int every = description.BuyXGetOneFree.GetOrElse(2147483647);
    for (int i = 0; i < description.MaxAmountPerOnePurchase; ++i) {
        const SharedModels mark = ModelComponentDictionaryComponentsContainer::NewItem();
        // Box numbers count from 1 and keys from 0: with an offer for every 5 and a maximum of 12,
        // the marks "4" and "9" are active. The first test keeps the remainder from dividing by
        // zero.
        mark->Bool("isActive", every > 0 && (i + 1) % every == 0);
        _freeBoxesContainer->Model.Add(std::to_string(i), mark);
    }
}

} // namespace Qel::Lumo::Client
