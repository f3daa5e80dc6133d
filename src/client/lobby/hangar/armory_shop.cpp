/*
 * Connects the shop's view to setters and events: the owner pushes texts, prices and flags in, and
 * clicks, page choices and rotations go out as events. `CustomInit` has to run first, since it
 * fills the pointers that the setters write through. For the pager, `InitItems` builds the pages
 * and `SetItemIndex` then marks one of them, taking the page count from the model. The setters are
 * independent of each other, so showing another item takes several calls.
 */
#include "client/lobby/hangar/armory_shop.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/binding/tabs.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/screens/ability_descriptions_widget.h"

namespace Qel::Lumo::Client {

void GuiControllerArmoryShop::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _characters = &controllers.Registry<GuiControllerHangarCharactersDashboardDescriptionIdentifier>("characters");
    _weapons = &controllers.Registry<GuiControllerHangarWeaponsDashboardBlueprintIdentifier>("weapons");

    // Swipes, keys and buttons end in the same two events, so a listener can't tell them apart.
    // `SetItemIndex` disables only the two buttons and does nothing to the swipe and key clicks.
    Subscriptions().Redispatch(model.Clicked("swipeNext").OnEvent, OnNextClicked);
    Subscriptions().Redispatch(model.Clicked("swipePrevious").OnEvent, OnPreviousClicked);
    Subscriptions().Redispatch(model.Clicked("keyNext").OnEvent, OnNextClicked);
    Subscriptions().Redispatch(model.Clicked("keyPrevious").OnEvent, OnPreviousClicked);
    _nextButton = &controllers.Registry<GuiComponentButton>("nextButton");
    Subscriptions().Redispatch(_nextButton->OnClick, OnNextClicked);
    _previousButton = &controllers.Registry<GuiComponentButton>("previousButton");
    Subscriptions().Redispatch(_previousButton->OnClick, OnPreviousClicked);
    _purchaseButton = &controllers.Registry<GuiComponentButton>("purchaseButton");
    Subscriptions().Redispatch(_purchaseButton->OnClick, OnPurchaseClicked);
    // Raises the same event as `_rentButton`, but `InitRent` doesn't disable this one, so a
    // listener can get a rent click with the limit reached.
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("rentNotAvailableButton").OnClick,
                               OnRentClicked);
    _rentButton = &controllers.Registry<GuiComponentButton>("rentButton");
    Subscriptions().Redispatch(_rentButton->OnClick, OnRentClicked);

    _itemName = &model.Text("itemName");
    _itemClass = &model.Text("itemClass");
    _itemClassIcon = &model.Image("itemClassIcon");
    _itemPrice = &model.Text("itemPrice");
    _priceCurrencyIcon = &model.Image("priceCurrencyIcon");
    _priceCurrencyColor = &model.Color("priceCurrencyColor");
    _isEnoughCurrency = &model.Bool("isEnoughCurrency");
    _notEnoughCurrencyText = &model.Text("notEnoughCurrencyText");
    _isContentLocked = &model.Bool("isContentLocked");
    _contentUnlockInstructions = &model.Text("contentUnlockInstructions");
    _isOwned = &model.Bool("isOwned");
    _ownedCount = &model.Text("ownedCount");
    _buyButtonHighlight = &model.Bool("buyButtonHighlight");
    _renderTexture = &model.Image("renderTexture");
    _isRentAvailable = &model.Bool("isRentAvailable");
    _rentedItemsAmount = &model.Text("rentedItemsAmount");
    _rentLimit = &model.Text("rentLimit");
    _isRentLimitReached = &model.Bool("isRentLimitReached");
    // Starts true, so purchase is the main action until `InitRent` decides.
    _isPrimaryPurchaseButton = &model.Bool("isPrimaryPurchaseButton", true);

    auto& rotation = model.RegistryComponent("modelRotation", std::make_shared<ModelComponentVector2>());
    // The handler refers to the component itself, not to a copy, and so relies on the model
    // keeping it alive as long as the subscription.
    Subscriptions().ListenEvent(rotation.Value, [this, &rotation] {
        OnModelRotated.Dispatch(this, GameEventSimpleArg<Vector2>(rotation.Value.Value()));
    });

    _navigationWidget = &controllers.Registry<GuiControllerHangarNavigationWidget>("navigation");

    // The view model and the tab controller share this one strip, which is how tabs added through
    // the controller reach the view.
    const auto strip = std::make_shared<ComponentModelTabsContainer>();
    model.RegistryComponent("factionTabs", strip);
    _fractionTabs = CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    CreateTabs();
    Subscriptions().ListenEvent(_fractionTabs->OnTabClick, [this](const TabEventArgs& tab) { HandleTabClick(tab); });

    _pager = &model.Container("pager");
    _isCharacter = &model.Bool("isCharacter");
    _detailCharacter = &controllers.RegistryComponent(
        "characterDetailWidget",
        std::make_shared<GuiControllerHangarCharacter<Engine::ItemId>>(Engine::ItemId::ValueOf(0)));
    _detailWeapon = &controllers.Registry<GuiControllerDetailWeaponDescriptionComponent>("detailWeaponDescription");
    _abilitiesDescription = &controllers.Registry<GuiControllerAbilityDescriptionsWidget>("abilitiesDescriptionWidget");
    _hasFactionTabs = &model.Bool("hasFactionTabs");
    _isActive = &model.Bool("isActive");
    _hasOthersDialog = &model.Bool("hasOthersDialog");
    _purchasedAnimation = &model.RichAnimation("purchasedAnimation");
    _itemId = &model.Text("itemId");
}

void GuiControllerArmoryShop::CreateTabs() {
    // Old tabs are removed first so that a repeated call doesn't add a faction twice. With two
    // separate loops, no old faction tab is left when the first new one is added.
    for (const Model::Faction faction : Model::Faction::All) {
        if (_fractionTabs->ExistTab(faction.Name())) {
            _fractionTabs->RemoveTab(faction.Name());
        }
    }
    for (const Model::Faction faction : Model::Faction::All) {
        GuiControllerDefaultTab& tab = _fractionTabs->AddDefaultTab(faction.Name());
        tab.SetName(LocalizationExtensions::GetFactionName(Localization(), faction));
    }
}

void GuiControllerArmoryShop::HandleTabClick(const TabEventArgs& tab) {
    // The tab's id is the faction name it was added under in `CreateTabs`, which is why `ValueOf`
    // can turn it back into a faction. The tab is selected before the event goes out, so listeners
    // run with the new selection in place.
    const std::string id = tab.Model->ID.Value();
    _fractionTabs->SelectTab(id);
    OnChangeFaction.Dispatch(this, GameEventSimpleArg<Model::Faction>(Model::Faction::ValueOf(id)));
}

void GuiControllerArmoryShop::SelectFaction(Model::Faction faction) {
    _fractionTabs->SelectTab(faction.Name());
}

void GuiControllerArmoryShop::HighlightFaction(const Maybe<Model::Faction>& highlightedFaction) {
    // Read once per call, so a later change of the back button's highlight shows on the tabs only
    // after another call. The loop writes to each tab, which puts out the previous highlight; an
    // empty value puts out all of them.
    const bool backHighlighted = _navigationWidget->IsBackButtonHighlighted();
    for (const Model::Faction faction : Model::Faction::All) {
        _fractionTabs->GetTab(faction.Name())
            .SetHighlighted(!backHighlighted && highlightedFaction && *highlightedFaction == faction);
    }
}

void GuiControllerArmoryShop::SelectItem(const std::string& itemId, const std::string& name,
                                         const std::string& className, const Sprite& classIcon) {
    // Price, lock, owned count and rent aren't touched here and keep the previous item's values
    // until their own setters are called.
    _itemId->Text.Set(itemId);
    _itemName->Text.Set(name);
    _itemClass->Text.Set(className);
    _itemClassIcon->Img.Set(classIcon);
}

void GuiControllerArmoryShop::SetPrice(int price, const CurrencyIconsSettings::CurrencyDescription& description) {
    _itemPrice->Text.Set(NumbersFormatter::ToStringWithSpaces(price));
    _priceCurrencyIcon->Img.Set(description.icon);
    _priceCurrencyColor->Value.Set(description.color);
}

void GuiControllerArmoryShop::SetIsEnoughCurrency(bool isEnough, const std::string& notEnoughCurrencyText) {
    _isEnoughCurrency->Value.Set(isEnough);
    _notEnoughCurrencyText->Text.Set(notEnoughCurrencyText);
}

void GuiControllerArmoryShop::SetIsLocked(bool isLocked, const std::string& unlockInstruction) {
    _isContentLocked->Value.Set(isLocked);
    _contentUnlockInstructions->Text.Set(unlockInstruction);
}

void GuiControllerArmoryShop::SetOwnedCount(int owned) {
    _isOwned->Value.Set(owned > 0);
    // The text is set for zero as well; `isOwned` is what tells the view that there is nothing to
    // show.
    _ownedCount->Text.Set(Localization().GetTranslate("armory_shop_owned", owned));
}

void GuiControllerArmoryShop::InitRent(bool isRentAvailable, int rentedItems, int rentLimit) {
    _isRentAvailable->Value.Set(isRentAvailable);
    _rentedItemsAmount->Text.Set(std::to_string(rentedItems));
    _rentLimit->Text.Set(std::to_string(rentLimit));
    // With a limit of 3, the third rented item disables the rent button and makes purchase
    // primary; at 2 of 3, with rent available, rent stays enabled and purchase isn't primary. A
    // limit of 0 counts as reached with nothing rented.
    const bool reached = rentedItems >= rentLimit;
    _isRentLimitReached->Value.Set(reached);
    _rentButton->SetDisable(reached);
    _isPrimaryPurchaseButton->Value.Set(!isRentAvailable || reached);
}

void GuiControllerArmoryShop::InitItems(int total) {
    // Drops the handlers of the old pages before the pages themselves, so that repeated calls
    // don't pile up subscriptions.
    _pagerSubscribeAggregator.Unsubscribe();
    _pager->Model.Clear();
    for (int i = 0; i < total; ++i) {
        const auto page = std::make_shared<ModelsComponentContainer>();
        page->Bool("isOn", i == 0);
        // `i` is copied, so each page reports its own zero-based index, the same numbering that
        // `SetItemIndex` takes.
        _pagerSubscribeAggregator.ListenEvent(page->Clicked("button").OnEvent,
                                              [this, i] { OnPageSelected.Dispatch(this, GameEventSimpleArg<int>(i)); });
        _pager->Model.Add(std::to_string(i), page);
    }
}

void GuiControllerArmoryShop::SetItemIndex(int itemIndex) {
    // Call `InitItems` first, as the count comes from its pages. With 3 pages, index 0 disables
    // previous and index 2 disables next; a single page disables both. With no pages, `pages - 1`
    // is -1 in signed arithmetic, so next is disabled at index 0 too.
    const int pages = static_cast<int>(_pager->Model.Count());
    _previousButton->SetDisable(itemIndex == 0);
    _nextButton->SetDisable(itemIndex >= pages - 1);
    // Pages are matched by their place, not by key, which relies on the container being walked in
    // the order `InitItems` added them. Sorted as strings, "10" would come before "2" and the
    // wrong page would light up.
    int position = 0;
    for (const auto& [key, page] : _pager->Model) {
        page->Get<ModelComponentBool>("isOn").Value.Set(position == itemIndex);
        ++position;
    }
}

void GuiControllerArmoryShop::SetRenderTexture(const std::string& texture) {
    // Pass the bare name, as the prefix is added here: "shop" becomes "texture:shop".
    _renderTexture->Img.Set(Sprite{"texture:" + texture});
}

} // namespace Qel::Lumo::Client
