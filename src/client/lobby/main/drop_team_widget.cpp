/*
 * Shows the player's drop teams in the lobby: the current one on the main screen, and a list to
 * pick from in a dialog. Both go through FillVariant, where DropTeamRobotIcons sorts a team's
 * slots into robots and empty places and a GuiControllerDropTeamVariant writes the result to its
 * model. Clicks travel the other way, from a variant's OnClick to the widget's OnChangeRequest or
 * the dialog's OnChangeDropTeam. Neither changes the team itself, so a new choice shows only once
 * the view is filled again. CustomInit has to run before any filling, because it creates the icon
 * cache.
 */
#include "client/lobby/main/drop_team_widget.h"

#include <algorithm>

#include "client/core/localization/localization_extensions.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/screens/item_view_descriptions.h"

namespace Qel::Lumo::Client {
namespace {

// Each id names a Bool component in the variant's model. A faction without a row here leaves every
// faction icon off, since SetFaction only switches the components listed.
constexpr std::pair<Model::Faction, const char*> FactionIconIds[] = {
    {Model::Faction::Vezavid, "vezavidIconActive"},
    {Model::Faction::Hermit, "hermitIconActive"},
    {Model::Faction::Empyreal, "empIconActive"},
};

// Writes what the widget and the dialog have in common. Selection and the visibility of the
// description differ between them, so the callers set those afterwards.
void FillVariant(GuiControllerDropTeamVariant& variant, DropTeamRobotIcons& icons, const ILocalizationManager& texts,
                 const Model::CharactersCollection& characters, const Model::PlayerDropTeam& team, bool hasPremium) {
    variant.SetName(LocalizationExtensions::GetFactionName(texts, team.Faction));
    variant.SetDescription(LocalizationExtensions::GetFactionShortDescription(texts, team.Faction));
    const auto [robots, empty] = icons.Build(characters, team, hasPremium);
    variant.SetRobots(robots);
    variant.AddEmptySlots(empty);
    variant.SetFaction(team.Faction);
}

} // namespace

GuiControllerDropTeamVariant::GuiControllerDropTeamVariant(SharedModels model) : Model(std::move(model)) {
    for (const auto& [faction, id] : FactionIconIds) {
        _factionActiveComponents.emplace_back(faction, &Model->Bool(id));
    }
    _dropTeamName = &Model->Text("dropTeamName");
    _dropTeamDescription = &Model->Text("dropTeamDescription");
    _robots = &Model->Container("robots");
    _emptySlots = &Model->Container("emptySlots");
    _isSelectedComponent = &Model->Bool("isSelected");
    _showDescription = &Model->Bool("showDescription");
    // The handler reads _faction at the time of the click, so it follows later SetFaction calls.
    // It also holds this, so the variant must stay at the same address until Uninit ends the
    // subscription.
    _subscriptions.ListenEvent(Model->Clicked("button").OnEvent,
                               [this] { OnClick.Dispatch(this, GameEventSimpleArg<Model::Faction>(_faction)); });
}

void GuiControllerDropTeamVariant::SetRobots(const std::vector<RobotInfo>& images) {
    // The keys start again at index 0 on each fill, so entries left from the last team would share
    // keys with the new ones.
    _robots->Model.Clear();
    for (std::size_t index = 0; index < images.size(); ++index) {
        const auto robot = std::make_shared<ModelsComponentContainer>();
        robot->Image("icon", images[index].sprite);
        robot->Bool("isPremium", images[index].isRented);
        robot->Bool("isLocked", images[index].isLocked);
        _robots->Model.Add(ToText(index), robot);
    }
}

// Replaces the empty slots rather than adding to them: a call with 2 followed by a call with 1
// leaves one slot. A count of zero leaves none.
void GuiControllerDropTeamVariant::AddEmptySlots(int count) {
    _emptySlots->Model.Clear();
    for (int index = 0; index < count; ++index) {
        const auto slot = std::make_shared<ModelsComponentContainer>();
        // The calls are made for their effect on the model: they give an empty slot the same two
        // flags that a robot has, without a value of its own.
        slot->Bool("isPremium");
        slot->Bool("isLocked");
        _emptySlots->Model.Add(ToText(index), slot);
    }
}

// Besides switching the icons, this sets the faction that a click reports, so it has to be called
// before the variant can be clicked.
void GuiControllerDropTeamVariant::SetFaction(Model::Faction faction) {
    _faction = faction;
    for (const auto& [other, active] : _factionActiveComponents) {
        active->Value.Set(other == faction);
    }
}

// Walks the slots once, so robots keep their order but lose their slot position. Slots holding
// robot, nothing, robot give two robots and an empty count of 1.
std::pair<std::vector<GuiControllerDropTeamVariant::RobotInfo>, int>
DropTeamRobotIcons::Build(const Model::CharactersCollection& characters, const Model::PlayerDropTeam& team,
                          bool hasPremium) {
    std::vector<GuiControllerDropTeamVariant::RobotInfo> robots;
    int empty = 0;
    for (const Model::PlayerDropTeamSlot& slot : team.Slots) {
        const Maybe<Model::ItemId> itemId = slot.TryGetEquipment();
        if (!itemId) {
            ++empty;
            continue;
        }
        const Model::Character character = characters.GetCharacter(*itemId);
        const bool rented = Model::RentableItemMixin::IsRented(character);
        // At most one of the two flags is set. A rented robot is (true, false) with premium and
        // (false, true) without it; a robot that is not rented is (false, false) either way.
        robots.push_back({IconOf(character.Description().Id.ToString()), rented && hasPremium, rented && !hasPremium});
    }
    return {std::move(robots), empty};
}

// Looks in the cache first and asks the resources only for an id it has not met since the last
// Clear.
Sprite DropTeamRobotIcons::IconOf(const std::string& characterId) {
    if (const auto found = _robotsIconMap.find(characterId); found != _robotsIconMap.end()) {
        return found->second;
    }
    const auto* description =
        _resources.GetCharacterViewDescription<ViewCharacterDescription>(characterId, ResourcesContextsMap::Lobby);
    const Sprite icon = description ? description->CharacterIcon : Sprite();
    // A missing description is cached too, as a default Sprite, so that id keeps the default until
    // Clear even if its description turns up later.
    _robotsIconMap.emplace(characterId, icon);
    return icon;
}

void GuiControllerDropTeamWidget::CustomInit() {
    _selectionState = &SubModel().Bool("selectionState");
    _currentDropTeam = std::make_unique<GuiControllerDropTeamVariant>(
        SubModel().SubContainer("selectedDropTeamVariant").ComponentContainer.Value());
    _icons = std::make_unique<DropTeamRobotIcons>(Resources());
    Subscriptions().ListenEvent(_currentDropTeam->OnClick, [this] {
        // Set before the dispatch, so that a listener which calls FinishSelection at once has the
        // last word and the state does not stay true.
        _selectionState->Value.Set(true);
        OnChangeRequest.Dispatch(this);
    });
}

void GuiControllerDropTeamWidget::InitializeCurrentDropTeam(const Model::CharactersCollection& charactersCollection,
                                                            const Model::PlayerDropTeam& team, bool hasPremium) {
    FillVariant(*_currentDropTeam, *_icons, Localization(), charactersCollection, team, hasPremium);
    _currentDropTeam->SetSelected(false);
    _currentDropTeam->ShowDescription(false);
}

// The icon cache has to be emptied along with the asset holders, because IconOf would otherwise
// hand out an old sprite without asking the resources again.
void GuiControllerDropTeamWidget::CustomUninit() {
    _currentDropTeam->Uninit();
    Subscriptions().Unsubscribe();
    Resources().ReleaseAllAssetHolders();
    _icons->Clear();
}

void GuiControllerDropTeamSelectionDialog::CustomInit() {
    _dropTeamItems = &ViewModel().Container("dropTeamItems");
    _icons = std::make_unique<DropTeamRobotIcons>(Resources());
    Subscriptions().Redispatch(ViewModel().Clicked("closeButton").OnEvent, OnCloseClick);
}

void GuiControllerDropTeamSelectionDialog::UninitVariants() {
    // The exchange empties the member before the loop starts, while the old list lives until the
    // loop ends. Every variant is therefore unsubscribed before any of them is destroyed.
    for (const auto& variant : std::exchange(_dropTeamControllers, {})) {
        variant->Uninit();
    }
}

void GuiControllerDropTeamSelectionDialog::CreateDropTeams(const Model::CharactersCollection& charactersCollection,
                                                           const Model::PlayerDropTeams& dropTeams,
                                                           Model::Faction selectedFaction, bool hasPremium) {
    UninitVariants();
    _dropTeamItems->Model.Clear();
    std::vector<const Model::PlayerDropTeam*> ordered;
    for (const Model::PlayerDropTeam& team : dropTeams.All()) {
        ordered.push_back(&team);
    }
    // The key is a bool and false sorts before true, which puts the selected faction last. The
    // stable sort keeps the others in their order: Vezavid, Hermit, Empyreal with Hermit selected
    // becomes Vezavid, Empyreal, Hermit.
    std::ranges::stable_sort(ordered, {},
                             [&](const Model::PlayerDropTeam* team) { return team->Faction == selectedFaction; });
    for (const Model::PlayerDropTeam* team : ordered) {
        auto variant = std::make_unique<GuiControllerDropTeamVariant>();
        FillVariant(*variant, *_icons, Localization(), charactersCollection, *team, hasPremium);
        variant->SetSelected(team->Faction == selectedFaction);
        variant->ShowDescription(true);
        _dropTeamItems->Model.Add(team->Faction.Name(), variant->Model);
        Subscriptions().ListenEvent(variant->OnClick, [this](const GameEventSimpleArg<Model::Faction>& faction) {
            OnChangeDropTeam.Dispatch(this, faction);
        });
        _dropTeamControllers.push_back(std::move(variant));
    }
}

// With the cache emptied, a later fill asks the resources for each sprite again instead of reusing
// those of an earlier showing.
void GuiControllerDropTeamSelectionDialog::CustomUninit() {
    UninitVariants();
    _icons->Clear();
}

} // namespace Qel::Lumo::Client
