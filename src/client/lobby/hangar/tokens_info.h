#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "meta_engine/model/keys.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class IPlayerManagerHighLevel;
class LootBoxesShopViewService;
struct TokenIconsSettings;

/// Every upgrade token with the player's balance, and the way to the loot-box shop where tokens are won.
class GuiControllerTokensInfoPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void AddToken(const Engine::Currency& currency, int amount);

    GameEvent<> OnCloseClicked;
    GameEvent<> OnGoToLootBoxesClicked;

private:
    void CustomInit() override;

    ModelComponentDictionaryComponentsContainer* _messages = nullptr;
    const TokenIconsSettings* _tokensIcons = nullptr;
};

/// Opens and closes the tokens pop-up, one at a time for the lobby. The balances are those of its opening.
class TokensInfoViewService final : public IDisposable {
public:
    TokensInfoViewService(IPlayerManagerHighLevel& playerManager, IGuiManager& guiManager,
                          LootBoxesShopViewService& lootBoxesShopViewService)
        : _playerManager(playerManager), _guiManager(guiManager), _lootBoxesShopViewService(lootBoxesShopViewService) {}

    void ShowInfoPopUp();
    void ClosePopUp();
    void GoToLootBoxes();
    void Dispose() override { ClosePopUp(); }

    bool IsOpen() const { return _popUp != nullptr; }

private:
    IPlayerManagerHighLevel& _playerManager;
    IGuiManager& _guiManager;
    LootBoxesShopViewService& _lootBoxesShopViewService;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerTokensInfoPopUp> _popUp;
};

} // namespace Qel::Lumo::Client
