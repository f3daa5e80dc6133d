/*
 * Shows the player's upgrade-token balances in a pop-up and leads from there to the loot-box shop.
 * The service creates the dialog, adds a row for each token currency from the wallet and listens
 * to the dialog's two events. The dialog only forwards its button clicks as those events and never
 * closes itself from here; closing and moving on are left to the service.
 */
#include "client/lobby/hangar/tokens_info.h"

#include "client/core/settings/view_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/lobby/shops/loot_boxes_shop_view_service.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/wallet.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Client {

void GuiControllerTokensInfoPopUp::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _messages = &model.Container("tokensContainer");
    Subscriptions().Redispatch(model.Clicked("closeButton").OnEvent, OnCloseClicked);
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("goToLootBoxesButton").OnClick,
                               OnGoToLootBoxesClicked);
    _tokensIcons = &Resources()
                        .GetAsset<TokenIconsSettings>(TokenIconsSettings::AddressablePath, ResourcesContextsMap::Lobby)
                        .Value();
}

// Needs CustomInit to have run, since that sets both the row container and the icon table. Rows
// are keyed by the currency's name.
void GuiControllerTokensInfoPopUp::AddToken(const Engine::Currency& currency, int amount) {
    const SharedModels row = ModelComponentDictionaryComponentsContainer::NewItem();
    row->Image("icon", _tokensIcons->TryGet(currency));
    row->Text("amount", std::to_string(amount));
    _messages->Model.Add(currency.Name(), row);
}

void TokensInfoViewService::ShowInfoPopUp() {
    // A second call while the pop-up is open changes nothing: no second dialog, no new rows, no
    // refreshed amounts.
    if (_popUp) {
        return;
    }
    _popUp = GuiManagerCompanion::CreateDialog<GuiControllerTokensInfoPopUp>(_guiManager, GuiMap::TokensInfoPopUp);
    const Model::LumoWallet& wallet = _playerManager.Wallet();
    for (const Engine::Currency& currency : Model::UpgradeTokens::AllCurrencies()) {
        _popUp->AddToken(currency, wallet.Get(currency));
    }
    _subscribeAggregator.ListenEvent(_popUp->OnCloseClicked, [this] { ClosePopUp(); });
    _subscribeAggregator.ListenEvent(_popUp->OnGoToLootBoxesClicked, [this] { GoToLootBoxes(); });
}

void TokensInfoViewService::ClosePopUp() {
    if (_popUp) {
        // The member is emptied before Close runs, so a nested call finds nothing left to close,
        // while the exchanged pointer keeps the dialog alive until Close returns.
        std::exchange(_popUp, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
}

void TokensInfoViewService::GoToLootBoxes() {
    // Closes first, so the pop-up and its subscriptions are gone before the shop opens.
    ClosePopUp();
    _lootBoxesShopViewService.Show();
}

} // namespace Qel::Lumo::Client
