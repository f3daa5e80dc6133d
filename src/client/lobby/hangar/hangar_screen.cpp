/*
 * Fills the view models behind the hangar's interface: slot titles, faction tabs, the
 * locked-faction pop-up and the battle button. Values come in through setters and end in named
 * model components, while clicks leave as events. For slot titles a resolver turns a slot's state
 * or unlock requirement into a model, and the titles controller that owns the resolver stores the
 * model under the slot's key. CustomInit registers the components and keeps pointers to them, so
 * the setters need it to have run.
 */
#include "client/lobby/hangar/hangar_screen.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/settings/view_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/flow/view_client_squad_service.h"
#include "client/lobby/main/squad_widget.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* TitlePivot = "titlePivot";

// Adding, removing and highlighting all use this one function, so a title is found again under the
// exact string it was stored with.
std::string KeyOf(Model::SlotNumber slot) {
    return slot.ToString();
}

} // namespace

// Keeps references only, so the three services must outlive the resolver.
HangarSlotViewResolver::HangarSlotViewResolver(ILocalizationManager& localization, IMetaCameraManager& cameraManager,
                                               IResourceContextManager& resourceContextManager)
    : _localization(localization), _cameraManager(cameraManager), _resourceContextManager(resourceContextManager) {}

// Loads the icon settings that the price visit reads, so it must run before a price requirement is
// visited.
void HangarSlotViewResolver::Initialize() {
    _currencyIcons = _resourceContextManager.GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath,
                                                                             ResourcesContextsMap::Lobby);
}

// The handle is swapped for an empty one as it is released, so a second call finds nothing to
// release.
void HangarSlotViewResolver::Dispose() {
    if (_currencyIcons) {
        _resourceContextManager.ReleaseAssetHolder(std::exchange(_currencyIcons, {}));
    }
}

// Hands over what the Visit overloads can't take as parameters, since they receive only the
// requirement. Both are kept as raw pointers: slot entity and wallet must stay alive until the
// visit is over, and another slot needs another call before its visit.
void HangarSlotViewResolver::SyncBeforeVisit(MetaViewEntity& metaViewEntity, const Model::LumoWallet& playerWallet) {
    _viewEntity = &metaViewEntity;
    _playerWallet = &playerWallet;
}

// Needs no SyncBeforeVisit, as the entity comes in as an argument and no wallet is involved. The
// model is returned directly and ComponentContainer stays untouched.
SharedModels HangarSlotViewResolver::CreateAvailableSlot(MetaViewEntity& metaViewEntity) {
    SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    CreateViewDescription(GuiMap::Widgets::Hangar::AvailableEmptySlot, *model);
    SetupCommon(metaViewEntity, *model);
    return model;
}

// A visit returns nothing; its result is left in ComponentContainer for the caller to pick up.
void HangarSlotViewResolver::Visit(const Model::AccountLevelRequirement& requirement) {
    ComponentContainer = CreateByTextCondition(_localization.GetTranslate(
        "hangar_gain_account_level_to_unlock_slot_text", MetaViewExtensions::LevelView(requirement)));
}

// Differs from the account level overload in its text key; both end in the same text condition
// view.
void HangarSlotViewResolver::Visit(const Model::FactionLevelRequirement& requirement) {
    ComponentContainer = CreateByTextCondition(_localization.GetTranslate(
        "hangar_gain_faction_level_to_unlock_slot_text", MetaViewExtensions::LevelView(requirement)));
}

// The colour tells whether the wallet can pay: the currency's own colour if it can, NotEnoughColor
// if not. This is worked out once, and nothing here watches the wallet, so a changed balance shows
// only after the title is built again.
void HangarSlotViewResolver::Visit(const Model::PriceRequirement& requirement) {
    const Model::Price& price = requirement.Value;
    const CurrencyIconsSettings& icons = _currencyIcons.Value();
    SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    model->Text("currencyCount", NumbersFormatter::ToStringWithSpaces(price.Amount));
    model->Image("currencyIcon", icons.GetDescription(price.Currency).icon);
    model->Color("color", _playerWallet->CanAfford(price) ? icons.GetColor(price.Currency) : icons.NotEnoughColor);
    CreateViewDescription(GuiMap::Widgets::Hangar::LockWithCurrencyConditionSlot, *model);
    SetupCommon(*_viewEntity, *model);
    ComponentContainer = model;
}

// Reads the entity stored by SyncBeforeVisit, so that call must come first here too.
SharedModels HangarSlotViewResolver::CreateByTextCondition(const std::string& text) {
    SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    model->Text("textCondition", text);
    CreateViewDescription(GuiMap::Widgets::Hangar::LockWithTextConditionSlot, *model);
    SetupCommon(*_viewEntity, *model);
    return model;
}

// The model carries the widget's asset name as a text component beside its data, so titles of
// different looks can share one dictionary.
void HangarSlotViewResolver::CreateViewDescription(const std::string& assetName,
                                                   ModelsComponentContainer& componentContainer) {
    componentContainer.Text("viewDescription", assetName);
}

// Adds what all kinds of title share: the isHighlighted flag, which is later looked up by name,
// and the mover that ties the title to a point of the 3D scene through the camera.
void HangarSlotViewResolver::SetupCommon(MetaViewEntity& metaViewEntity, ModelsComponentContainer& componentContainer) {
    componentContainer.Bool("isHighlighted", false);
    auto& mover = componentContainer.Registry<ModelComponentViewportMover>("viewPortMover");
    mover.camera = _cameraManager.Camera().Camera();
    // An entity without a titlePivot leaves the mover's target unset. With one, the pivot object
    // it names is preferred, and the object carrying the pivot component is used when that
    // reference is empty.
    if (MetaViewPivotContainer* pivot = MetaViewExtensions::TryGetPivot(metaViewEntity, TitlePivot)) {
        mover.Target.Set(pivot->pivot ? pivot->pivot : Ref<SceneObject>(pivot->Object()));
    }
}

void GuiControllerHangarSlotsTitles::Inject(DiContainer& container) {
    container.Fill(_localization, _cameraManager, _resourceContextManager);
}

// The resolver is built here because it takes references to the services, which are null until
// Inject has filled them.
void GuiControllerHangarSlotsTitles::CustomInit() {
    _resolver = std::make_unique<HangarSlotViewResolver>(*_localization, *_cameraManager, *_resourceContextManager);
    _resolver->Initialize();
}

// Dispose must come before the resolver is dropped, as its class has no destructor that releases
// the icon settings. The test lets this run when no resolver was created.
void GuiControllerHangarSlotsTitles::CustomUninit() {
    if (_resolver) {
        _resolver->Dispose();
        _resolver = nullptr;
    }
}

// Builds a robot's title from three sources: the character gives name and level, the asset found
// by its id gives the gameplay type, and that type's description gives colour and icon. The rent
// flags then depend on both the robot and the player.
void GuiControllerHangarSlotsTitles::AddCharacter(const Model::Character& modelCharacter, MetaViewEntity& viewCharacter,
                                                  bool playerHasRent) {
    const std::string id = modelCharacter.Description().Id.Value();
    SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    model->Text("name", LocalizationExtensions::GetCharacterName(*_localization, id));
    model->Text("characterLevel", std::to_string(modelCharacter.Level()));

    // Held just long enough to copy the gameplay type out of it; the handle is given back below,
    // once nothing reads from it.
    const auto viewDescription = _resourceContextManager->GetAsset<SceneObject>(
        ResourcesPathUtils::MakeCharacterViewDescriptionPath(id), ResourcesContextsMap::Lobby);
    const GameplayType gameplayType = viewDescription.Value().Get<ViewCharacterDescription>().GameplayType;
    model->Text("gamePlayType",
                LocalizationExtensions::GetCharacterGamePlayTypeTranslate(*_localization, gameplayType));
    _resolver->CreateViewDescription(GuiMap::Widgets::Hangar::HangarCharacterTitleWidget, *model);

    const GameplayTypeDescription& type =
        Resources()
            .GetAsset<GameplayTypeDescription>(ResourcesPathUtils::MakeGameplayTypePath(gameplayType),
                                               ResourcesContextsMap::Lobby)
            .Value();
    model->Color("color", type.GameplayTypeColor);
    model->Image("classIcon", type.GameplayTypeIcon);
    _resolver->SetupCommon(viewCharacter, *model);
    model->Bool("isSlotHighlighted", false);
    _resourceContextManager->ReleaseAssetHolder(viewDescription);

    // A robot that isn't rented gets neither flag. A rented one gets exactly one of them: with
    // playerHasRent true it is premium and not locked, with playerHasRent false it is locked and
    // not premium.
    const bool rented = Model::RentableItemMixin::IsRented(modelCharacter);
    model->Bool("isPremium", playerHasRent && rented);
    model->Bool("isLocked", rented && !playerHasRent);
    // Captured by value in the click handler, so a click needs nothing from the view entity, which
    // may be gone by then.
    const Model::SlotNumber slot = viewCharacter.Object().Get<SlotContainer>().Slot;
    Subscriptions().ListenEvent(model->Clicked("title").OnEvent, [this, slot] {
        OnClickCharacter.Dispatch(this, GameEventSimpleArg<Model::SlotNumber>(slot));
    });
    // None of the three Add methods looks for an earlier title under the key; clearing the slot
    // first, with RemoveTitle or RemoveAll, is up to the caller.
    Model().Model.Add(KeyOf(slot), model);
}

// No click handler is attached, so the title of a free slot doesn't raise OnClickCharacter.
void GuiControllerHangarSlotsTitles::AddAvailableSlot(MetaViewEntity& view) {
    SharedModels model = _resolver->CreateAvailableSlot(view);
    model->Bool("isSlotHighlighted", false);
    Model().Model.Add(KeyOf(view.Object().Get<SlotContainer>().Slot), model);
}

// The order is fixed: hand over slot and wallet, let the requirement's type pick the Visit
// overload, then collect the model the visit left behind.
void GuiControllerHangarSlotsTitles::AddLockRequirement(const Model::Requirement& requirement,
                                                        const Model::LumoWallet& playerWallet,
                                                        MetaViewEntity& slotView) {
    _resolver->SyncBeforeVisit(slotView, playerWallet);
    // Each alternative of Requirement needs a matching Visit overload, or this generic lambda
    // doesn't compile.
    std::visit([this](const auto& entry) { _resolver->Visit(entry); }, requirement);
    // Taken out rather than copied, so the resolver holds no model between calls and one slot's
    // title can't end up under another slot.
    SharedModels model = std::exchange(_resolver->ComponentContainer, nullptr);
    model->Bool("isSlotHighlighted", false);
    Model().Model.Add(KeyOf(slotView.Object().Get<SlotContainer>().Slot), model);
}

// A slot without a title is ignored, so callers needn't check first.
void GuiControllerHangarSlotsTitles::RemoveTitle(Model::SlotNumber slot) {
    if (Model().Model.ContainsKey(KeyOf(slot))) {
        Model().Model.Remove(KeyOf(slot));
    }
}

void GuiControllerHangarSlotsTitles::RemoveAll() {
    Model().Model.Clear();
}

// The id is one of two flags that every title carries: isHighlighted comes from SetupCommon,
// isSlotHighlighted from each Add method. A slot without a title is skipped.
void GuiControllerHangarSlotsTitles::SetHighlight(Model::SlotNumber slot, const char* id, bool isHighlighted) {
    if (Model().Model.ContainsKey(KeyOf(slot))) {
        Model().Model[KeyOf(slot)]->Get<ModelComponentBool>(id).Value.Set(isHighlighted);
    }
}

// Works for free and locked slots as well as robots, since SetupCommon gives all of them this
// flag.
void GuiControllerHangarSlotsTitles::SetHighlightForCharacter(Model::SlotNumber slot, bool isHighlighted) {
    SetHighlight(slot, "isHighlighted", isHighlighted);
}

void GuiControllerHangarSlotsTitles::SetHighlightForSlot(Model::SlotNumber slot, bool isHighlighted) {
    SetHighlight(slot, "isSlotHighlighted", isHighlighted);
}

// Registers the components that the setters later fetch by name, so a name changed here must
// change there too. The premium lock starts true and the count at "0", which is what
// SetPremiumContentInfo writes for a player without premium and a count of 0.
void GuiControllerFactionTab::CustomInit() {
    GuiControllerDefaultTab::CustomInit();
    _factions = Resources().GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath,
                                                              ResourcesContextsMap::Lobby);
    ModelsComponentContainer& model = Components();
    model.Image("icon");
    model.Bool("hasPremiumContentInfo");
    model.Bool("isPremium");
    model.Bool("hasPremiumLockedContent", true);
    model.Text("premiumContentCount", std::string("0"));
    model.Bool("isLocked");
    model.Text("unlockLevel", std::string());
}

void GuiControllerFactionTab::SetFaction(Model::Faction faction) {
    _factions = Resources().GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath,
                                                              ResourcesContextsMap::Lobby);
    SetName(Localization().GetTranslate(std::string("faction_") + std::string(faction.Name())));
    Components().Get<ModelComponentImage>("icon").Img.Set(_factions.Value().GetIcon(faction));
    SetColor(_factions.Value().GetColor(faction));
}

// An empty unlockLevel clears the text instead of leaving an older number. Flag and level are
// independent: an unlocked tab still receives the level it is given.
void GuiControllerFactionTab::SetIsLocked(bool isLocked, Maybe<int> unlockLevel) {
    Components().Get<ModelComponentBool>("isLocked").Value.Set(isLocked);
    Components()
        .Get<ModelComponentText>("unlockLevel")
        .Text.Set(unlockLevel ? std::to_string(MetaViewExtensions::LevelView(*unlockLevel)) : std::string());
}

// isPremium and hasPremiumLockedContent are written as opposites, both from hasPremium alone. The
// arguments (true, false, 3) turn the info on, set isPremium to false and the premium lock to
// true, and write "3".
void GuiControllerFactionTab::SetPremiumContentInfo(bool isPremiumInfoAvailable, bool hasPremium, int count) {
    Components().Get<ModelComponentBool>("hasPremiumContentInfo").Value.Set(isPremiumInfoAvailable);
    Components().Get<ModelComponentBool>("isPremium").Value.Set(hasPremium);
    Components().Get<ModelComponentBool>("hasPremiumLockedContent").Value.Set(!hasPremium);
    Components().Get<ModelComponentText>("premiumContentCount").Text.Set(std::to_string(count));
}

void GuiControllerLockedFactionInfoPopUp::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _faction = &model.Text("faction");
    _unlockLevel = &model.Text("unlockLevel", std::string());
    Subscriptions().Redispatch(model.Clicked("close").OnEvent, OnCloseClicked);
}

// Overwrites both texts, so nothing of an earlier faction remains; an empty level clears the
// number. The faction's plain name is written, not a translation as on its tab.
void GuiControllerLockedFactionInfoPopUp::Init(Model::Faction faction, Maybe<int> unlockLevel) {
    _faction->Text.Set(std::string(faction.Name()));
    _unlockLevel->Text.Set(unlockLevel ? std::to_string(MetaViewExtensions::LevelView(*unlockLevel)) : std::string());
}

// CustomInit dereferences the player manager and the icon provider untested, so both must be
// filled here. The squad service may stay null and is tested before use.
void GuiControllerHangarScreen::Inject(DiContainer& container) {
    container.Fill(_playerManager, _iconProvider);
    // Bound once the environment's squads have a service; until then the button keeps its solo state.
    _clientViewSquadService = container.TryResolve<IViewClientSquadService>();
}

void GuiControllerHangarScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _slotsTitles = &controllers.Registry<GuiControllerHangarSlotsTitles>("slotsTitlesRoot");

    // Both sides share this strip: the view model exposes it as factionTabs, and the tabs
    // controller fills it through its own model.
    const auto strip = std::make_shared<ComponentModelTabsContainer>();
    model.RegistryComponent("factionTabs", strip);
    _fractionTabs = CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    // The tab's ID is the faction's name, as passed to AddTab below, which is why ValueOf can turn
    // it back into a faction.
    Subscriptions().ListenEvent(_fractionTabs->OnTabClick, [this](const TabEventArgs& tab) {
        OnChangeFaction.Dispatch(this, Model::Faction::ValueOf(tab.Model->ID.Value()));
    });
    // Each tab gets the same unlock level, as the query takes only the player. This class reads
    // the locks once, here, and doesn't refresh them later.
    for (const Model::Faction faction : Model::Faction::All) {
        auto& tab = _fractionTabs->AddTab<GuiControllerFactionTab>(std::string(faction.Name()));
        tab.SetFaction(faction);
        tab.SetIsLocked(PlayerManagerFactionExtensions::IsFactionLocked(*_playerManager, faction),
                        PlayerManagerFactionExtensions::GetNextFactionUnlockLevel(*_playerManager));
    }

    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("removeAllRentedContentButton").OnClick,
                               OnRemoveAllRentedContentClicked);
    _hasRemoveAllRentedContentButton = &model.Bool("hasRemoveAllRentedContentButton");
    _inputBlocker = &model.Bool("inputBlocker");

    Subscriptions().ListenEvent(model.Clicked("buttonReady").OnEvent, [this] { HandleReadyButtonClick(); });
    _battleButtonInteractableComponent = &model.Bool("battleButtonInteractable", true);
    _battleButtonTextComponent = &model.Text("battleButtonText");
    _goToBattleDelay = &model.Float("goToBattleDelay");
    _readyButtonAttention = &model.Bool("readyButtonAttention");

    _squadWidget = &controllers.RegistryComponent(
        "squadWidget", std::make_shared<GuiControllerSquadWidget>(*_iconProvider, Subscriptions()));
    if (_clientViewSquadService != nullptr) {
        Subscriptions().ListenEvent(
            _clientViewSquadService->OnUpdateToBattleButton,
            [this](const GameEventSimpleArg<BattleButtonState>& state) { UpdateBattleButtonState(state.Value); });
    }
    Subscriptions().Redispatch(model.Clicked("screenButton").OnEvent, OnClickScreen);
}

// Without this the stored routine could resume after the teardown and raise OnClickBattle from a
// screen that is closed.
void GuiControllerHangarScreen::CustomUninit() {
    if (_goToBattleProcess) {
        Processes().UnregisterIEnumerateProcessor(std::exchange(_goToBattleProcess, nullptr));
    }
}

// The text key is built from the state's name, so each state needs a translation under
// mainscreen_ready_button_ plus that name. SquadLeaderWaitingOthers is the one state that disables
// the button.
void GuiControllerHangarScreen::UpdateBattleButtonState(BattleButtonState state) {
    _battleButtonState = state;
    _battleButtonTextComponent->Text.Set(
        Localization().GetTranslate(Format("mainscreen_ready_button_{0}", EnumName(state))));
    _battleButtonInteractableComponent->Value.Set(state != BattleButtonState::SquadLeaderWaitingOthers);
}

// The id must be a faction's name, since the tabs are registered under those.
void GuiControllerHangarScreen::InnerSelectFaction(const std::string& id) {
    _fractionTabs->SelectTab(id);
}

// Visits all tabs so that the previous highlight goes out in the same pass; an empty value puts
// out every one.
void GuiControllerHangarScreen::HighlightFaction(const Maybe<Model::Faction>& highlightedFaction) {
    for (const Model::Faction faction : Model::Faction::All) {
        _fractionTabs->GetTab(std::string(faction.Name()))
            .SetHighlighted(highlightedFaction.HasValue() && *highlightedFaction == faction);
    }
}

// The cast holds because CustomInit adds only GuiControllerFactionTab tabs; another type would
// raise std::bad_cast.
void GuiControllerHangarScreen::UpdatePremiumContentInfo(Model::Faction faction, bool isPremiumInfoAvailable,
                                                         bool hasPremium, int premiumContentCount) {
    dynamic_cast<GuiControllerFactionTab&>(_fractionTabs->GetTab(std::string(faction.Name())))
        .SetPremiumContentInfo(isPremiumInfoAvailable, hasPremium, premiumContentCount);
}

void GuiControllerHangarScreen::HandleReadyButtonClick() {
    _goToBattleProcess = Processes().Register(GoToBattleDelayed());
}

// Waits for the seconds held in the goToBattleDelay component, then raises OnClickBattle. The
// delay is read when the routine runs, not when the screen is set up.
Routine GuiControllerHangarScreen::GoToBattleDelayed() {
    co_yield RoutineSystemWaitForSeconds(_goToBattleDelay->Value.Value());
    OnClickBattle.Dispatch(this);
}

} // namespace Qel::Lumo::Client
