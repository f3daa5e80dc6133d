/*
 * Drives the hangar's upgrade screen: it writes an item's levels, prices and branch texts into
 * named view-model entries, and turns clicks in the view into events. Controllers bind those
 * entries in CustomInit and write through the kept pointers afterwards, so nothing can be synced
 * earlier. Fill the ribbon before syncing the screen, because its selected cell decides which
 * level the branch panels and their price blocks show. Clicks travel the other way, from price
 * block to branch panel to widget, where an upgrade click gains its branch number. The
 * confirmation dialog stands apart, built by its own static method and answering through a
 * callback. The item is only read here; carrying out an upgrade is left to the listeners.
 */
#include "client/lobby/hangar/upgrade_screen.h"

#include "base/text.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/settings/view_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_facade.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/item_view_descriptions.h"
#include "client/screens/lobby_menu_tab.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/items/character.h"
#include "meta_model/items/upgrades.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

// Only FillKeyed logs through this, and only the branch panel calls FillKeyed, hence the panel's
// name on the logger.
const Logger Log("GuiControllerUpgradeInfoBranch");

using Model::UpgradeKind;

// Returns a reference, not a copy. The button block keeps its address in a member, so the asset
// has to stay loaded for as long as that block is in use.
template <class T>
const T& LobbyAsset(IResourcesAggregator& resources, const char* path) {
    return resources.GetAsset<T>(path, ResourcesContextsMap::Lobby).Value();
}

const Model::UpgradableItemDescription& LevelsOf(const Model::UpgradableItem& item) {
    return item.UpgradableTrait().Description();
}

/// An absent key reads as no text, not as a missing translation.
std::string Translate(const ILocalizationManager& texts, const std::string& key) {
    return key.empty() ? std::string() : texts.GetTranslate(key);
}

// Null descriptions and an unknown branch both give an empty sprite, so callers can ask for
// branches 1 and 2 without checking first.
Sprite SpecializationIcon(const ISpecializationDescriptions* descriptions, int branch) {
    if (descriptions == nullptr) {
        return {};
    }
    return descriptions->TryGetBranch(branch).Map(&SpecializationDescription::Icon).GetOrElse({});
}

/// Each entry once, under its key; a second entry of a key is left out, since the list is keyed.
/// `missing` is the log line of a missing entry, with its index and the list's length.
template <class TEntry, class TFill>
void FillKeyed(ModelComponentDictionaryComponentsContainer& list, const std::vector<Maybe<TEntry>>& entries,
               std::string_view missing, const std::function<std::string(const TEntry&)>& keyOf, TFill fill) {
    // Emptied first, so the duplicate check below compares only entries of this call and a refill
    // with the same keys is not rejected.
    list.Model.Clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A missing entry costs only its own row. The index logged is the position in the source
        // list, which can differ from the row number shown once something has been skipped.
        if (!entries[i]) {
            Log.Error(missing, i, entries.size());
            continue;
        }
        const std::string key = keyOf(*entries[i]);
        // The first entry of a key wins: keys a, b, a produce rows a and b, and the third entry is
        // only logged.
        if (list.Model.ContainsKey(key)) {
            Log.Warn("{0} is listed twice; the second is not shown", key);
            continue;
        }
        // The element is filled before it is added, so the list never holds a half-written row.
        const SharedModels element = ModelComponentDictionaryComponentsContainer::NewItem();
        fill(*element, *entries[i]);
        list.Model.Add(key, element);
    }
}

} // namespace

// The upgrade button block

void GuiControllerUpgradeButton::Inject(DiContainer& container) {
    // Has to run before CustomInit, which subscribes through _contentHighlight, and before
    // SyncItem, which reads the wallet through _playerManager.
    container.Fill(_playerManager, _contentHighlight);
}

void GuiControllerUpgradeButton::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _upgradeButton = &AddSubController<GuiComponentButton>("upgradeButton");
    // The three clicks are passed on unchanged, without item or level. A listener has to know from
    // elsewhere what is being upgraded.
    Subscriptions().Redispatch(_upgradeButton->OnClick, OnUpgradeClicked);
    Subscriptions().Redispatch(model.Clicked("infoClicked").OnEvent, OnInfoClicked);
    Subscriptions().Redispatch(model.Clicked("addTokensButton").OnEvent, OnAddTokensClicked);
    _hasUpgradeButton = &model.Bool("hasUpgradeButton");
    _upgradeButtonHighlight = &model.Bool("upgradeButtonHighlight");
    _tokenIcon = &model.Image("tokenIcon");
    _currentTokens = &model.Text("currentTokens");
    _requiredTokens = &model.Text("requiredTokens");
    _hasEnoughTokens = &model.Bool("hasEnoughTokens");
    _currencyIcon = &model.Image("currencyIcon");
    _currencyAmount = &model.Text("currencyAmount");
    _hasEnoughCurrency = &model.Bool("hasEnoughCurrency");
    _isAlreadyUpgradedState = &model.Bool("isAlreadyUpgradedState");
    _upgradeWasSkippedState = &model.Bool("upgradeWasSkippedState");
    _isLevelPreviewState = &model.Bool("isLevelPreviewState");
    _requiredLevel = &model.Text("requiredLevel");
    _tokenIcons = &LobbyAsset<TokenIconsSettings>(Resources(), TokenIconsSettings::AddressablePath);
    _currencySettings = &LobbyAsset<CurrencyIconsSettings>(Resources(), CurrencyIconsSettings::AddressablePath);
    // The guidance can move to another item while this one stays on show, so the highlight is
    // refreshed here as well as at the end of SyncItem.
    Subscriptions().ListenEvent(_contentHighlight->UpgradeButtonForItem(), [this] { UpdateButtonHighlight(); });
}

// Shows the price of one level and then picks one of three states from how that level compares
// with the item's own. The level needs an entry in the item's description, since its price list is
// read from there.
void GuiControllerUpgradeButton::SyncItem(const Model::UpgradableItem& item, int level) {
    _item = item.Description().Id.Value();
    const Model::LumoWallet& wallet = _playerManager->PlayerState().Wallet;
    // Starts true and is changed only by a token price, so a level that costs no tokens leaves the
    // button enabled.
    bool affordable = true;
    for (const Model::Price& price : LevelsOf(item).GetLevelEntry(level).Price) {
        const bool covered = wallet.CanAfford(price);
        // There is one set of fields for tokens and one for the other currency, so a level is
        // expected to have at most one price of each sort; a later one would overwrite the
        // earlier.
        if (Model::UpgradeTokens::IsUpgradeToken(price.Currency)) {
            _currentTokens->Text.Set(std::to_string(wallet.Get(price.Currency)));
            _requiredTokens->Text.Set(std::to_string(price.Amount));
            _hasEnoughTokens->Value.Set(covered);
            _tokenIcon->Img.Set(_tokenIcons->TryGet(price.Currency));
            // With 40 of 50 tokens the button is disabled. With enough tokens but too little
            // currency only hasEnoughCurrency turns false, and the click still goes through to the
            // listeners.
            affordable = covered;
        } else {
            _currencyAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(price.Amount));
            _hasEnoughCurrency->Value.Set(covered);
            _currencyIcon->Img.Set(_currencySettings->Get(price.Currency));
        }
    }
    // These four lines set the state of the next level; the two checks below override it. They
    // must stay in front, or they would undo the overrides.
    _upgradeButton->SetDisable(!affordable);
    _hasUpgradeButton->Value.Set(true);
    _isAlreadyUpgradedState->Value.Set(false);
    _isLevelPreviewState->Value.Set(false);
    // For an item at level 4, levels up to 4 count as already upgraded, level 5 passes both checks
    // and keeps its button, and level 6 onwards is a preview. The two checks can't both hold.
    if (level <= item.Level()) {
        _isAlreadyUpgradedState->Value.Set(true);
        _upgradeButton->SetDisable(true);
        _hasUpgradeButton->Value.Set(false);
    }
    if (level > item.Level() + 1) {
        _isLevelPreviewState->Value.Set(true);
        _hasUpgradeButton->Value.Set(false);
        _upgradeButton->SetDisable(true);
        // The level just below has to be reached first: a preview of level 7 shows 6.
        _requiredLevel->Text.Set(std::to_string(level - 1));
    }
    UpdateButtonHighlight();
}

void GuiControllerUpgradeButton::UpdateButtonHighlight() {
    const Maybe<std::string>& wanted = _contentHighlight->UpgradeButtonForItem().Value();
    // Both values are checked before they are compared. Until the first SyncItem there is no item
    // id, so a guidance change arriving that early leaves the highlight off.
    _upgradeButtonHighlight->Value.Set(_item && wanted && *wanted == *_item);
}

// The ribbon

void GuiControllerItemRibbonLevel::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    // The results are dropped on purpose of order: these calls register the entries, and Init
    // later looks them up by name and type. A name changed here has to be changed in Init too.
    model.Text("itemIdWithLevel");
    model.Text("level");
    model.Bool("isFirst");
    model.Bool("isLast");
    model.Bool("isBranch");
    model.Bool("hasChoice");
    model.Bool("isFirstBranchTaken");
    model.Bool("isSecondBranchTaken");
    model.Image("firstPerkIcon");
    model.Image("secondPerkIcon");
    // SetState walks this map, so a state left out of it would have no flag to light. IsSelected
    // also relies on the Current entry being present.
    _states[State::Completed] = &model.Bool("isCompletedState");
    _states[State::Current] = &model.Bool("isCurrentState");
    _states[State::Future] = &model.Bool("isFutureState");
    // The click carries the cell's level, which the ribbon forwards as it is. The cell does not
    // select itself; that takes a call to SelectLevel.
    Subscriptions().ListenEvent(model.Clicked("clicked").OnEvent,
                                [this] { OnClickEvent.Dispatch(this, GameEventSimpleArg<int>(_level)); });
}

void GuiControllerItemRibbonLevel::Init(const Model::UpgradableItem& item,
                                        const ISpecializationDescriptions* specializationDescriptions) {
    ModelsComponentContainer& model = SubModel();
    model.Get<ModelComponentText>("itemIdWithLevel").Text.Set(Format("{0}_{1}", item.Description().Id, _level));
    model.Get<ModelComponentText>("level").Text.Set(std::to_string(_level));
    // For an item at level 4, cells up to 4 are Completed and cells from 5 on are Future. Current
    // is never a base state, so deselecting a cell always returns it to one of these two.
    _baseState = item.Level() < _level ? State::Future : State::Completed;
    const Model::UpgradableItemDescription& levels = LevelsOf(item);
    model.Get<ModelComponentBool>("isFirst").Value.Set(_level ==
                                                       Model::UpgradableItemDefinitions::ProgressionStartLevel);
    model.Get<ModelComponentBool>("isLast").Value.Set(_level >= levels.MaxLevel);
    model.Get<ModelComponentBool>("isBranch").Value.Set(levels.GetLevelEntry(_level).Kind == UpgradeKind::Perk);
    model.Get<ModelComponentBool>("hasChoice").Value.Set(UpgradableItemExtensions::HasBranchSelection(item, _level));
    // The branch is looked up only for completed levels. For a future cell the value stays absent,
    // which equals neither 1 nor 2, so both flags below are false.
    const Maybe<int> taken = _baseState == State::Completed
                                 ? UpgradableItemExtensions::GetSelectedBranchAtLevel(item, _level)
                                 : Maybe<int>();
    model.Get<ModelComponentBool>("isFirstBranchTaken").Value.Set(taken == Maybe<int>(1));
    model.Get<ModelComponentBool>("isSecondBranchTaken").Value.Set(taken == Maybe<int>(2));
    model.Get<ModelComponentImage>("firstPerkIcon").Img.Set(SpecializationIcon(specializationDescriptions, 1));
    model.Get<ModelComponentImage>("secondPerkIcon").Img.Set(SpecializationIcon(specializationDescriptions, 2));
    // Puts the cell in its base state, which also drops an earlier selection. The ribbon selects a
    // cell only after this has run for them all.
    SetState(_baseState);
}

// Lights the flag of the given state and puts out the others. The flags are the only record of the
// selection, since IsSelected reads the Current flag back.
void GuiControllerItemRibbonLevel::SetState(State state) {
    for (const auto& [each, flag] : _states) {
        flag->Value.Set(each == state);
    }
}

// Cell events are cut off first, then the views leave the model, then the controllers are removed.
// _levels goes last, because it holds the shared pointers that the removal loop still needs.
void GuiControllerItemUpgradeRibbon::Clear() {
    _cellSubscriptions.Unsubscribe();
    Model().Model.Clear();
    for (const std::shared_ptr<GuiControllerItemRibbonLevel>& cell : _levels) {
        RemoveInnerController(*cell);
    }
    _levels.clear();
}

void GuiControllerItemUpgradeRibbon::Init(const Model::UpgradableItem& item,
                                          const ISpecializationDescriptions* specializationDescriptions) {
    Clear();
    const auto& entries = LevelsOf(item).Entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries are taken to be in level order without gaps, because the level comes from the
        // position: with a start level of 2, entry 0 is level 2 and entry 3 is level 5.
        const auto cell = std::make_shared<GuiControllerItemRibbonLevel>(
            static_cast<int>(i) + Model::UpgradableItemDefinitions::ProgressionStartLevel);
        // Registration comes before Init, because Init reads entries that exist only once the
        // cell's CustomInit has run.
        RegistryInnerController(cell);
        // The key is the position, not the level, so the first cell is "0" whatever level it
        // stands for.
        Model().Model.Add(std::to_string(i), cell->Model().ComponentContainer.Value());
        cell->Init(item, specializationDescriptions);
        _cellSubscriptions.Redispatch(cell->OnClickEvent, OnLevelSelected);
        _levels.push_back(cell);
    }
    // An item at level 4 that can still grow gets cell 5 selected; one that has reached its last
    // level gets the cell of that level.
    SelectLevel(item.UpgradableTrait().IsMaxLevelReached() ? item.Level() : item.Level() + 1);
}

// One pass selects the match and returns the others to their base state, so two cells can't stay
// selected. It raises no event: the caller has to sync the screen to show the new level.
void GuiControllerItemUpgradeRibbon::SelectLevel(int level) {
    for (const std::shared_ptr<GuiControllerItemRibbonLevel>& cell : _levels) {
        cell->SetIsSelected(cell->Level() == level);
    }
}

// Empty before Init has filled the ribbon, and after a SelectLevel that matched no cell. The
// screen then falls back to the item's own level.
Maybe<int> GuiControllerItemUpgradeRibbon::SelectedLevel() const {
    for (const std::shared_ptr<GuiControllerItemRibbonLevel>& cell : _levels) {
        if (cell->IsSelected()) {
            return cell->Level();
        }
    }
    return {};
}

// The item's information

void GuiControllerItemInfoWidget::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _name = &model.Text("name");
    _className = &model.Text("className");
    _classIcon = &model.Image("classIcon");
    _level = &model.Text("level");
    _perks = &model.Container("perksContainer");
    _isPremium = &model.Bool("isPremium");
    _hasPerks = &model.Bool("hasPerks");
    LobbyAsset<WeaponClassIconSettings>(Resources(), WeaponClassIconSettings::AddressablePath);
}

// Both kinds of item go through here and all six fields are written, so nothing is left over from
// the item shown before.
void GuiControllerItemInfoWidget::SetCommon(const std::string& name, const std::string& className,
                                            const Sprite& classIcon, int level, bool isPremium, bool hasPerks) {
    _name->Text.Set(name);
    _className->Text.Set(className);
    _classIcon->Img.Set(classIcon);
    _level->Text.Set(std::to_string(level));
    _isPremium->Value.Set(isPremium);
    _hasPerks->Value.Set(hasPerks);
}

// Without a view description the class name, class icon and badge images stay empty, while the
// name, the level and the badges themselves are still shown.
void GuiControllerItemInfoWidget::InitCharacter(const Model::Character& character) {
    const std::string id = character.Description().Id.Value();
    auto* view = Resources().GetCharacterViewDescription<ViewCharacterDescription>(id, ResourcesContextsMap::Lobby);
    const ILocalizationManager& texts = Localization();
    Sprite classIcon;
    std::string className;
    if (view != nullptr) {
        classIcon =
            Resources()
                .GetGameplayTypeDescription<GameplayTypeDescription>(view->GameplayType, ResourcesContextsMap::Lobby)
                .GameplayTypeIcon;
        // The translation key is built from the enum's name, so renaming an enum value also
        // changes the key that is looked up.
        className = texts.GetTranslate("gameplay_type_" + EnumName(view->GameplayType));
    }
    SetCommon(LocalizationExtensions::GetCharacterName(texts, id), className, classIcon, character.Level(),
              Model::RentableItemMixin::IsRented(character), true);

    // Badges are keyed by level, so those of the previous character have to go before the same
    // levels are added again.
    _perks->Model.Clear();
    const std::vector<SpecializationDescription> specializations =
        view ? view->SpecializationDescriptions() : std::vector<SpecializationDescription>();
    for (const Model::UpgradableItemDescription::Entry& entry : LevelsOf(character).Entries) {
        if (entry.Kind != UpgradeKind::Perk) {
            continue;
        }
        // Absent while no branch has been chosen at this perk level; the badge is then shown
        // locked and without an image.
        const Maybe<int> branch = UpgradableItemExtensions::GetSelectedBranchAtLevel(character, entry.Level);
        const SharedModels badge = ModelComponentDictionaryComponentsContainer::NewItem();
        badge->Bool("isUnlocked", branch.HasValue());
        auto& image = badge->Image("image");
        // Branches count from 1 and the vector from 0, so branch 2 reads index 1. A branch beyond
        // the known specializations leaves the image empty instead of reading past the end.
        if (branch && *branch >= 1 && *branch <= std::ssize(specializations)) {
            image.Img.Set(specializations[static_cast<std::size_t>(*branch - 1)].Icon);
        }
        badge->Text("level", std::to_string(entry.Level));
        _perks->Model.Add(std::to_string(entry.Level), badge);
    }
}

void GuiControllerItemInfoWidget::InitWeapon(const Model::Weapon& weapon) {
    const std::string id = weapon.Description().Id.Value();
    auto* view = Resources().GetWeaponViewDescription<WeaponViewDescription>(id, ResourcesContextsMap::Lobby);
    const ILocalizationManager& texts = Localization();
    Sprite classIcon;
    std::string className;
    // A weapon of class None is treated like one without a view: no class key is translated, and
    // name and icon stay empty.
    if (view != nullptr && view->Class != WeaponClass::None) {
        className = texts.GetTranslate("weapon_class_" + EnumName(view->Class));
        const auto& icons = LobbyAsset<WeaponClassIconSettings>(Resources(), WeaponClassIconSettings::AddressablePath);
        if (const Sprite* icon = icons.icons.Find(view->Class)) {
            classIcon = *icon;
        }
    }
    // The last argument reports that there are no perks. The badge list is not cleared here, so it
    // may still hold a character's badges while hasPerks is false.
    SetCommon(LocalizationExtensions::GetWeaponName(texts, id), className, classIcon, weapon.Level(),
              Model::RentableItemMixin::IsRented(weapon), false);
}

// A branch panel

void GuiControllerUpgradeInfoBranch::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _upgradeButtonBlock = &AddSubController<GuiControllerUpgradeButton>("upgradeButtonBlock");
    _title = &model.Text("title");
    _description = &model.Text("description");
    _isPerk = &model.Bool("isPerk");
    _perkLevel = &model.Int("perkLevel");
    _perkLevelText = &model.Text("perkLevelText");
    _perkIcon = &model.Image("perkIcon");
    _params = &model.Container("paramsContainer");
    _buffs = &model.Container("buffsContainer");
    _debuffs = &model.Container("debuffsContainer");
    _highlightAnimation = &model.Registry<ModelComponentEvent<>>("highlightAnimation");
}

void GuiControllerUpgradeInfoBranch::SyncItem(const Model::UpgradableItem& item,
                                              const ISpecializationDescriptions* specializationDescriptions,
                                              const Maybe<UpgradeBranchesDescription::Branch>& mayBeBranchDescription,
                                              int level, int branch) {
    // Leaves before anything is written, so the price block below keeps its earlier state along
    // with the texts.
    if (!mayBeBranchDescription) {
        return;
    }
    const Maybe<int> chosen = UpgradableItemExtensions::GetSelectedBranchAtLevel(item, level);
    // Skipped means that the other branch was taken at this level: if 1 was chosen, panel 2 is
    // marked and panel 1 is not. While nothing is chosen, neither is.
    _upgradeButtonBlock->SetUpgradeWasSkippedState(chosen && *chosen != branch);
    _upgradeButtonBlock->SyncItem(item, level);
    ShowDescription(mayBeBranchDescription->Description);
    _isPerk->Value.Set(LevelsOf(item).GetLevelEntry(level).Kind == UpgradeKind::Perk);
    // An item without perk branches, such as a weapon, has no perk level to show.
    const bool hasBranch = branch <= std::ssize(LevelsOf(item).PerksProgressions);
    // Branches count from 1, so two progressions admit branches 1 and 2. With none, both panels
    // show 0 and the perk level is never asked for.
    const int perkLevel = hasBranch ? UpgradableItemExtensions::GetPerkLevelAtMoment(item, level, branch) : 0;
    _perkLevel->Value.Set(perkLevel);
    _perkLevelText->Text.Set(std::to_string(perkLevel));
    _perkIcon->Img.Set(SpecializationIcon(specializationDescriptions, branch));
}

void GuiControllerUpgradeInfoBranch::SyncUltimate(const Model::UpgradableItem& item, int level) {
    // The first panel is reused from level to level, so a skipped mark from a branch level shown
    // earlier has to be taken back.
    _upgradeButtonBlock->SetUpgradeWasSkippedState(false);
    _upgradeButtonBlock->SyncItem(item, level);
    // The entry's modifications must parse, because the result is used directly. The fallback
    // below covers only a description that parsed but has no title.
    UpgradeBranchDescription description =
        *UpgradeBranchDescription::Parse(LevelsOf(item).GetLevelEntry(level).Modifications);
    // Title and description are replaced together, so a description without a title of its own is
    // not used either.
    if (description.TitleLocKey.empty()) {
        description.TitleLocKey = "upgrade_ultimate_title";
        description.DescriptionLocKey = "upgrade_ultimate_description";
    }
    ShowDescription(description);
    // Clears what a perk level may have left in this panel, as SyncItem is not called for an
    // ultimate level.
    _isPerk->Value.Set(false);
    _perkLevel->Value.Set(0);
    _perkLevelText->Text.Set("");
    _perkIcon->Img.Set({});
}

void GuiControllerUpgradeInfoBranch::ShowDescription(const UpgradeBranchDescription& description) {
    const ILocalizationManager& texts = Localization();
    _title->Text.Set(Translate(texts, description.TitleLocKey));
    // Parameters are passed only when there is both a key and something to fill in. The other
    // cases go through Translate, which turns an absent key into empty text.
    _description->Text.Set(description.DescriptionParams.empty() || description.DescriptionLocKey.empty()
                               ? Translate(texts, description.DescriptionLocKey)
                               : texts.GetTranslate(description.DescriptionLocKey, description.DescriptionParams));

    using Param = UpgradeBranchDescription::ParamDescription;
    // Rows are keyed by header, so two parameters under the same header show only the first.
    FillKeyed<Param>(
        *_params, description.Params, "Param description with index {0} wasn't parsed. Total params count {1}",
        [](const Param& param) { return param.HeaderLocKey; },
        [&texts](ModelsComponentContainer& row, const Param& param) {
            row.Text("header", Translate(texts, param.HeaderLocKey));
            row.Bool("hasMin", param.MinValue.HasValue());
            row.Text("min", param.MinValue.GetOrElse(""));
            row.Bool("hasMax", param.MaxValue.HasValue());
            row.Text("max", param.MaxValue.GetOrElse(""));
            // Set only when both ends are present; a parameter with just a minimum has hasMin
            // true, and hasMax and hasBoth false.
            row.Bool("hasBoth", param.MinValue.HasValue() && param.MaxValue.HasValue());
        });
    const auto fillText = [&texts](ModelsComponentContainer& entry, const Model::LocalizableText& text) {
        entry.Text("text", LocalizationExtensions::GetLocalizableText(texts, text));
    };
    // Buffs and debuffs fill separate lists, so the same text key may appear once in each.
    const auto keyOf = [](const Model::LocalizableText& text) { return text.LocKey; };
    FillKeyed<Model::LocalizableText>(*_buffs, description.BuffsLocKeys,
                                      "Buff with index {0} wasn't parsed. Total buffs count {1}", keyOf, fillText);
    FillKeyed<Model::LocalizableText>(*_debuffs, description.DeBuffsLocKeys,
                                      "Debuff with index {0} wasn't parsed. Total debuffs count {1}", keyOf, fillText);
}

// The branches of the selected level

void GuiControllerUpgradeItemWidget::CustomInit() {
    _hasSecondBranch = &SubModel().Bool("hasSecondBranch");
    _firstBranch = &AddSubController<GuiControllerUpgradeInfoBranch>("firstBranch");
    _secondBranch = &AddSubController<GuiControllerUpgradeInfoBranch>("secondBranch");
    // The panels' own click events don't say which panel they come from, so the number is attached
    // here. It is copied into the handler, because the pair in this loop is gone by the time of a
    // click.
    for (const auto& [panel, branch] : {std::pair{_firstBranch, 1}, std::pair{_secondBranch, 2}}) {
        Subscriptions().ListenEvent(panel->OnUpgradeClicked(), [this, branch = branch] {
            OnUpgradeClicked.Dispatch(this, GameEventSimpleArg<int>(branch));
        });
        // Info and add-tokens clicks from both panels merge into one event each, without a branch
        // number.
        Subscriptions().Redispatch(panel->OnInfoClicked(), OnTokensInfoClicked);
        Subscriptions().Redispatch(panel->OnAddTokensClicked(), OnAddTokensClicked);
    }
}

void GuiControllerUpgradeItemWidget::SyncItem(const Model::UpgradableItem& item,
                                              const ISpecializationDescriptions* specializationDescriptions,
                                              int level) {
    const UpgradeBranchesDescription descriptions =
        GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(item, level);
    // An ultimate level fills only the first panel. The second keeps its old content, and
    // hasSecondBranch below tells the view whether to show it.
    if (LevelsOf(item).GetLevelEntry(level).Kind == UpgradeKind::Ultimate) {
        _firstBranch->SyncUltimate(item, level);
    } else {
        _firstBranch->SyncItem(item, specializationDescriptions, descriptions.First, level, 1);
        _secondBranch->SyncItem(item, specializationDescriptions, descriptions.Second, level, 2);
    }
    const bool hasChoice = UpgradableItemExtensions::HasBranchSelection(item, level);
    _hasSecondBranch->Value.Set(hasChoice);
    // Played only where the choice can be made now: an item at level 4 with two branches at level
    // 5 animates level 5, not a later level with a choice. Each further sync of that level plays
    // it again.
    if (hasChoice && UpgradableItemExtensions::IsNextLevel(item, level)) {
        _firstBranch->PlayHighlightAnimation();
        _secondBranch->PlayHighlightAnimation();
    }
}

// The screen

void GuiControllerUpgradeItemScreen::Inject(DiContainer& container) {
    container.Fill(_contentHighlight);
}

void GuiControllerUpgradeItemScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _isCharacterUpgrade = &model.Bool("isCharacterUpgrade");
    _backButtonHighlight = &model.Bool("backButtonHighlight");
    _inputBlocker = &model.Bool("inputBlocker");
    _renderTexture = &model.Image("renderTexture");
    _ribbon = &controllers.Registry<GuiControllerItemUpgradeRibbon>("levels");
    _upgradeItemWidget = &controllers.Registry<GuiControllerUpgradeItemWidget>("upgradeItemWidget");
    _itemInfoWidget = &controllers.Registry<GuiControllerItemInfoWidget>("itemInfoWidget");
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("backButton").OnClick, OnBackClicked);
    _upgradeAnimation = &model.RichAnimation("upgradeAnimation");
    // The back highlight depends on both the wanted tab and the wanted item, so a change of either
    // recomputes it.
    Subscriptions().ListenEvent(_contentHighlight->MenuTab(), [this] { UpdateBackButtonHighlight(); });
    Subscriptions().ListenEvent(_contentHighlight->UpgradeButtonForItem(), [this] { UpdateBackButtonHighlight(); });
}

void GuiControllerUpgradeItemScreen::SetRenderTexture(const std::string& texture) {
    // The image is referred to by name with a prefix: a texture called "showcase" becomes
    // "texture:showcase".
    _renderTexture->Img.Set(Sprite{"texture:" + texture});
}

void GuiControllerUpgradeItemScreen::SyncItem(const Model::UpgradableItem& item,
                                              const ISpecializationDescriptions* specializationDescriptions) {
    // Stored before the highlight is updated at the end, because that compares this id with the
    // wanted one.
    _item = item.Description().Id.Value();
    // The level comes from the ribbon, so the ribbon has to be set up for the same item first. The
    // information widget is not touched here and is filled by its own Init methods.
    const int level = _ribbon->SelectedLevel().GetOrElse(item.Level());
    _upgradeItemWidget->SyncItem(item, specializationDescriptions, level);
    UpdateBackButtonHighlight();
}

// Back is lit while the guidance wants the player elsewhere: on another tab, or at another item's upgrade.
void GuiControllerUpgradeItemScreen::UpdateBackButtonHighlight() {
    _backButtonHighlight->Value.Set(false);
    const Maybe<LobbyMenuTab>& tab = _contentHighlight->MenuTab().Value();
    if (!tab) {
        return;
    }
    const Maybe<std::string>& wanted = _contentHighlight->UpgradeButtonForItem().Value();
    // With the hangar tab and an item wanted, Back is lit only if that item is not the one shown.
    // Any other wanted tab, or the hangar with no particular item, falls through and lights it.
    if (*tab == LobbyMenuTab::Hangar && wanted) {
        _backButtonHighlight->Value.Set(_item && !Text::EqualsIgnoreCase(*_item, *wanted));
        return;
    }
    _backButtonHighlight->Value.Set(true);
}

// The confirmation

std::shared_ptr<GuiControllerUpgradeConfirmationDialog>
GuiControllerUpgradeConfirmationDialog::Show(IGuiManager& gui, const UpgradeBranchesDescriptionWithIcons& branches,
                                             int selectedBranch, Action<> onConfirm) {
    // The dialog has to come back already initialised, since the setters below write through
    // pointers that CustomInit fills in.
    auto dialog = GuiManagerCompanion::CreateDialog<GuiControllerUpgradeConfirmationDialog>(
        gui, GuiMap::Upgrades::UpgradeConfirmationDialog);
    // Picks which side is which for both icons and texts: 1 makes the first branch the chosen one,
    // and 2 swaps the two.
    const bool first = selectedBranch == 1;
    dialog->SetImages(first ? branches.FirstIcon : branches.SecondIcon,
                      first ? branches.SecondIcon : branches.FirstIcon);
    const Maybe<UpgradeBranchesDescription::Branch>& chosen = first ? branches.First : branches.Second;
    const Maybe<UpgradeBranchesDescription::Branch>& declined = first ? branches.Second : branches.First;
    dialog->SetMessagePlaceholders(chosen.Value(), declined.Value());
    // The handlers live in the dialog's own subscriptions, so capturing the shared pointer would
    // make the dialog keep itself alive.
    GuiControllerUpgradeConfirmationDialog* raw = dialog.get();
    dialog->Subscriptions().ListenEvent(dialog->OnCancel, [raw] { raw->Close(); });
    // The callback is moved into the handler and may be empty, in which case confirming just
    // closes. It runs before Close, while the dialog is still open.
    dialog->Subscriptions().ListenEvent(dialog->OnConfirm, [raw, onConfirm = std::move(onConfirm)] {
        if (onConfirm) {
            onConfirm();
        }
        raw->Close();
    });
    return dialog;
}

void GuiControllerUpgradeConfirmationDialog::CustomInit() {
    GuiControllerWithAnalytics::CustomInit();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    ModelsComponentContainer& model = ViewModel();
    _chosenBranchImage = &model.Image("chosenBranchImage");
    _declinedBranchImage = &model.Image("declinedBranchImage");
    _messageText = &model.Text("messageText");
    Subscriptions().Redispatch(Button(controllers, "confirmButton").OnClick, OnConfirm);
    Subscriptions().Redispatch(Button(controllers, "cancelButton").OnClick, OnCancel);
    SetWindowName(WindowName);
}

void GuiControllerUpgradeConfirmationDialog::CustomUninit() {
    GuiControllerWithAnalytics::CustomUninit();
    // Drops the listeners of both events, so a caller that still holds the dialog gets no more
    // answers from it, and whatever the handlers captured is let go.
    OnConfirm.Clear();
    OnCancel.Clear();
}

void GuiControllerUpgradeConfirmationDialog::SetImages(const Sprite& chosenBranchImage,
                                                       const Sprite& declinedBranchImage) {
    _chosenBranchImage->Img.Set(chosenBranchImage);
    _declinedBranchImage->Img.Set(declinedBranchImage);
}

// The number after the declined branch is how far it could still reach, counted from the branches' shared length.
void GuiControllerUpgradeConfirmationDialog::SetMessagePlaceholders(
    const UpgradeBranchesDescription::Branch& chosenBranch, const UpgradeBranchesDescription::Branch& declinedBranch) {
    const ILocalizationManager& texts = Localization();
    // With a maximum of 3 and both branches at level 1, the declined one gets 3 + 2 - 1 - 1 = 3.
    // With the chosen branch at 2 it gets 2, and at 3 it gets 1.
    const int reach =
        std::max(chosenBranch.MaxLevel, declinedBranch.MaxLevel) + 2 - chosenBranch.Level - declinedBranch.Level;
    const std::string chosen =
        Format("{0} {1}", Translate(texts, chosenBranch.Description.TitleLocKey), chosenBranch.Level);
    const std::string declinedTitle = Translate(texts, declinedBranch.Description.TitleLocKey);
    // A reach of 1 is shown as the bare title. The chosen branch, by contrast, carries its number
    // even when that is 1.
    const std::string declined = reach == 1 ? declinedTitle : Format("{0} {1}", declinedTitle, reach);
    // The translated message takes the chosen branch as its first argument and the declined one as
    // its second, so swapping them would reverse what the player is asked.
    _messageText->Text.Set(texts.GetTranslate(LocalizationKey, chosen, declined));
}

} // namespace Qel::Lumo::Client
