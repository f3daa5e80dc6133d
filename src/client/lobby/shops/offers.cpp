/*
 * Fills the offers pop-up: a heading for a live event, and one card for each product with its
 * countdown, benefit and summed rewards. The dialog builds a card over a fresh model, fills it,
 * and puts that model into its container. A click on a card's button travels up as an event
 * carrying the product id, from the card to the dialog and from there to whoever listens.
 * AddOffers may be called again on an open dialog, since it first takes down the cards of the
 * previous fill.
 */
#include "client/lobby/shops/offers.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Client {

// Binds the card to the named entries of its view model. Init writes through these pointers, so it
// may run only after this.
void GuiControllerOfferCard::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _id = &model.Text("id");
    _remainingTime = &model.Timer("remainingTime");
    _price = &model.Text("price");
    _hasOldPrice = &model.Bool("hasOldPrice");
    _oldPrice = &model.Text("oldPrice");
    _hasBenefit = &model.Bool("hasBenefit");
    _benefit = &model.Text("benefit");
    _softAmount = &model.Text("softAmount");
    _hardAmount = &model.Text("hardAmount");
    _weaponTokensAmount = &model.Text("weaponTokensAmount");
    _characterTokensAmount = &model.Text("characterTokensAmount");
    auto& buy = CreateDefaultInnerController().Registry<GuiComponentButton>("buyButton");
    // The lambda reads the product id at the moment of the click. The button can therefore be
    // wired here, before Init has stored an id.
    Subscriptions().ListenEvent(buy.OnClick, [this] { OnBuyClick.Dispatch(this, _productId); });
}

// The products are sold by the platform's store, which this game does not reach: the card says so in place of a
// price, and has no former price to strike out.
void GuiControllerOfferCard::Init(const Model::OfferProductDescription& product, TimeSpan remainingTime) {
    _productId = product.Id;
    _id->Text.Set(product.Id);
    _remainingTime->Value.Set(remainingTime);
    _price->Text.Set(Localization().GetTranslate("offers_store_price"));
    _hasOldPrice->Value.Set(false);
    _oldPrice->Text.Set(std::string());
    // A product without a benefit hides the badge and leaves an empty text behind it.
    _hasBenefit->Value.Set(product.Benefit.HasValue());
    _benefit->Text.Set(product.Benefit.GetOrElse(""));
    InitRewards(product.Reward);
}

// Adds up the rewards by kind, then writes the four sums once at the end. Two soft rewards of 100
// and 50 with 20 weapon tokens show as soft 150, hard 0, weapon tokens 20 and character tokens 0.
void GuiControllerOfferCard::InitRewards(const Model::RewardsContainer& rewards) {
    int soft = 0;
    int hard = 0;
    int weaponTokens = 0;
    int characterTokens = 0;
    for (const Model::RewardThing& thing : rewards.GetAllThings()) {
        const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing);
        // Rewards that are not currencies add to none of the sums.
        if (!currency) {
            continue;
        }
        if (currency->Currency == Model::Currencies::Soft) {
            soft += currency->Amount;
        } else if (currency->Currency == Model::Currencies::Hard) {
            // A currency that is neither soft, hard nor an upgrade token falls through all the
            // branches and is left out without an error.
            hard += currency->Amount;
        } else if (const auto token = Model::UpgradeTokens::IsUpgradeToken(currency->Currency)) {
            switch (token->Type) {
            case Model::ProgressionType::Character:
                characterTokens += currency->Amount;
                break;
            case Model::ProgressionType::Weapon:
                weaponTokens += currency->Amount;
                break;
            default:
                // A progression type without a sum of its own stops the fill here, so its tokens
                // cannot go missing from the card unnoticed.
                throw ArgumentOutOfRangeException(Format("Unknown token type {0}", token->Type));
            }
        }
    }
    _softAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(soft));
    _hardAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(hard));
    _weaponTokensAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(weaponTokens));
    _characterTokensAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(characterTokens));
}

void GuiControllerOffersDialog::CustomInit() {
    // The override replaces the base class's setup, so that setup has to be called explicitly.
    GuiControllerWithAnalytics::CustomInit();
    Subscriptions().Redispatch(Button(CreateDefaultInnerController(), "backButton").OnClick, OnBackClick);
    _activeEvent = &ViewModel().Text("activeEvent");
    _eventPeriod = &ViewModel().Text("eventPeriod");
    _container = &ViewModel().Container("container");
    SetWindowName("offers_dialog");
}

// Without an event both texts are emptied. The same dialog is reused from group to group, and the
// heading of the previous group would otherwise stay.
void GuiControllerOffersDialog::SetEvent(const Maybe<Model::EventDescription>& mayBeEvent) {
    _activeEvent->Text.Set(mayBeEvent ? mayBeEvent->Id : std::string());
    _eventPeriod->Text.Set(mayBeEvent ? LocalizationExtensions::GetEventPeriod(Localization(), *mayBeEvent)
                                      : std::string());
}

void GuiControllerOffersDialog::AddOffers(const std::vector<Model::ActiveOffer>& entries, DateTime now) {
    // The old cards are cut off from OnBuyClick before they are removed, and the list is emptied
    // by the exchange, so AddProduct starts from nothing.
    _cardSubscriptions.Unsubscribe();
    _container->Model.Clear();
    for (const std::shared_ptr<GuiControllerOfferCard>& card : std::exchange(_cards, {})) {
        RemoveInnerController(card);
    }
    for (const Model::ActiveOffer& offer : entries) {
        for (const Model::OfferProductDescription& product : offer.Products) {
            // All products of an offer share its remaining time, measured from the one moment
            // passed in.
            AddProduct(product, offer.ExpiresAt - now);
        }
    }
}

// The card is filled before its model enters the container, so its values are in place by then.
// The product id serves as the container's key and as the ending of the tracked button name.
void GuiControllerOffersDialog::AddProduct(const Model::OfferProductDescription& product, TimeSpan remainingTime) {
    const SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    const auto card = CreateInnerController<GuiControllerOfferCard>(model);
    card->Init(product, remainingTime);
    TrackClick(card->OnBuyClick, "buy_" + product.Id);
    _cardSubscriptions.Redispatch(card->OnBuyClick, OnBuyClick);
    _cards.push_back(card);
    _container->Model.Add(product.Id, model);
}

} // namespace Qel::Lumo::Client
