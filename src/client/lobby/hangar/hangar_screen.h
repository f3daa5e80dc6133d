#pragma once

#include "client/gui/binding/tabs.h"
#include "client/lobby/hangar/battle_button_state.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {
class Character;
class LumoWallet;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

class IMetaCameraManager;
class IPlayerManagerHighLevel;
class GuiControllerSquadWidget;
class IPlayerIconProvider;
class IViewClientSquadService;
struct CurrencyIconsSettings;
struct FactionsViewDescription;

/// Builds the title of a locked slot from the requirement that keeps it locked.
class HangarSlotViewResolver {
public:
    HangarSlotViewResolver(ILocalizationManager& localization, IMetaCameraManager& cameraManager,
                           IResourceContextManager& resourceContextManager);

    void Initialize();
    void Dispose();
    void SyncBeforeVisit(MetaViewEntity& metaViewEntity, const Model::LumoWallet& playerWallet);
    SharedModels CreateAvailableSlot(MetaViewEntity& metaViewEntity);
    void Visit(const Model::AccountLevelRequirement& requirement);
    void Visit(const Model::FactionLevelRequirement& requirement);
    void Visit(const Model::PriceRequirement& requirement);
    SharedModels CreateByTextCondition(const std::string& text);
    void CreateViewDescription(const std::string& assetName, ModelsComponentContainer& componentContainer);
    void SetupCommon(MetaViewEntity& metaViewEntity, ModelsComponentContainer& componentContainer);

    /// Of the last visit.
    SharedModels ComponentContainer;

private:
    ILocalizationManager& _localization;
    IMetaCameraManager& _cameraManager;
    IResourceContextManager& _resourceContextManager;
    ResourceRequestHandle<CurrencyIconsSettings> _currencyIcons;
    const Model::LumoWallet* _playerWallet = nullptr;
    MetaViewEntity* _viewEntity = nullptr;
};

/// The titles over the hangar's slots, one a slot, keyed by the slot's index: a robot's name and class, a free slot,
/// or what unlocks the first locked slot.
class GuiControllerHangarSlotsTitles final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    void AddCharacter(const Model::Character& modelCharacter, MetaViewEntity& viewCharacter, bool playerHasRent);
    void AddAvailableSlot(MetaViewEntity& view);
    void AddLockRequirement(const Model::Requirement& requirement, const Model::LumoWallet& playerWallet,
                            MetaViewEntity& slotView);
    void RemoveTitle(Model::SlotNumber slot);
    void RemoveAll();
    void SetHighlightForCharacter(Model::SlotNumber slot, bool isHighlighted);
    void SetHighlightForSlot(Model::SlotNumber slot, bool isHighlighted);

    /// A robot's title was clicked, which picks that robot as a click on the robot does.
    GameEvent<GameEventSimpleArg<Model::SlotNumber>> OnClickCharacter;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void SetHighlight(Model::SlotNumber slot, const char* id, bool isHighlighted);

    ILocalizationManager* _localization = nullptr;
    IMetaCameraManager* _cameraManager = nullptr;
    IResourceContextManager* _resourceContextManager = nullptr;
    std::unique_ptr<HangarSlotViewResolver> _resolver;
};

/// One faction's tab of the hangar: its name, icon and colour, its lock, and the rented items of its drop team.
class GuiControllerFactionTab final : public GuiControllerDefaultTab {
public:
    void SetFaction(Model::Faction faction);
    void SetIsLocked(bool isLocked, Maybe<int> unlockLevel);
    void SetPremiumContentInfo(bool isPremiumInfoAvailable, bool hasPremium, int count);

private:
    void CustomInit() override;
    ModelsComponentContainer& Components() const { return *TabModel()->ComponentContainer; }

    ResourceRequestHandle<FactionsViewDescription> _factions;
};

/// Tells, over the hangar, at which account level the next faction unlocks.
class GuiControllerLockedFactionInfoPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// May be called again while it is open.
    void Init(Model::Faction faction, Maybe<int> unlockLevel);

    GameEvent<> OnCloseClicked;

private:
    void CustomInit() override;

    ModelComponentText* _faction = nullptr;
    ModelComponentText* _unlockLevel = nullptr;
};

/// The hangar over the 3D drop team: faction tabs, slot titles, the battle button and the removal of rented content.
/// It decides nothing; the hangar's state feeds it and answers its events.
class GuiControllerHangarScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void UpdateBattleButtonState(BattleButtonState state);
    void SelectFaction(Model::Faction faction) { InnerSelectFaction(std::string(faction.Name())); }
    void InnerSelectFaction(const std::string& id);
    void HighlightFaction(const Maybe<Model::Faction>& highlightedFaction);
    void UpdatePremiumContentInfo(Model::Faction faction, bool isPremiumInfoAvailable, bool hasPremium,
                                  int premiumContentCount);
    void SetHasRemoveAllRentedContentButton(bool isAvailable) {
        _hasRemoveAllRentedContentButton->Value.Set(isAvailable);
    }
    void SetReadyButtonAttention(bool isEnabled) { _readyButtonAttention->Value.Set(isEnabled); }

    GuiControllerHangarSlotsTitles& SlotsTitlesController() const { return *_slotsTitles; }
    GuiControllerSquadWidget& SquadWidget() const { return *_squadWidget; }
    BattleButtonState CurrentBattleButtonState() const { return _battleButtonState; }
    ModelComponentBool& InputBlocker() const { return *_inputBlocker; }

    GameEvent<GameEventSimpleArg<Model::Faction>> OnChangeFaction;
    GameEvent<> OnRemoveAllRentedContentClicked;
    GameEvent<> OnClickBattle;
    GameEvent<> OnClickScreen;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void HandleReadyButtonClick();
    Routine GoToBattleDelayed();

    IPlayerManagerHighLevel* _playerManager = nullptr;
    IViewClientSquadService* _clientViewSquadService = nullptr;
    IPlayerIconProvider* _iconProvider = nullptr;
    GuiControllerSquadWidget* _squadWidget = nullptr;
    std::shared_ptr<GUIControllerTabsContainer> _fractionTabs;
    GuiControllerHangarSlotsTitles* _slotsTitles = nullptr;
    BattleButtonState _battleButtonState = BattleButtonState::SingleGoToBattle;
    ModelComponentBool* _inputBlocker = nullptr;
    ModelComponentBool* _battleButtonInteractableComponent = nullptr;
    ModelComponentText* _battleButtonTextComponent = nullptr;
    ModelComponentFloat* _goToBattleDelay = nullptr;
    ModelComponentBool* _readyButtonAttention = nullptr;
    ModelComponentBool* _hasRemoveAllRentedContentButton = nullptr;
    RoutineHandle _goToBattleProcess;
};

} // namespace Qel::Lumo::Client
