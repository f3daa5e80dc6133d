#pragma once

#include <map>
#include <vector>

#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/items/character.h"
#include "meta_model/items/drop_teams/player_drop_teams.h"
#include "platform/ui/sprite.h"

namespace Qel::Lumo::Client {

using FactionEvent = GameEvent<GameEventSimpleArg<Model::Faction>>;

/// Fills the model of one drop team: the faction's name, a picture for each robot and a place for each empty slot.
/// Both the main screen's widget and the selection dialog show teams this way.
class GuiControllerDropTeamVariant {
public:
    struct RobotInfo {
        Sprite sprite;
        bool isRented = false;
        bool isLocked = false;
    };

    GuiControllerDropTeamVariant() : GuiControllerDropTeamVariant(std::make_shared<ModelsComponentContainer>()) {}
    explicit GuiControllerDropTeamVariant(SharedModels model);

    void SetName(const std::string& name) { _dropTeamName->Text.Set(name); }
    void SetDescription(const std::string& description) { _dropTeamDescription->Text.Set(description); }
    void SetSelected(bool isSelected) { _isSelectedComponent->Value.Set(isSelected); }
    void ShowDescription(bool isVisible) { _showDescription->Value.Set(isVisible); }
    void SetRobots(const std::vector<RobotInfo>& images);
    void AddEmptySlots(int count);
    void SetFaction(Model::Faction faction);
    void Uninit() { _subscriptions.Unsubscribe(); }

    Model::Faction Faction() const { return _faction; }

    const SharedModels Model;
    FactionEvent OnClick;

private:
    std::vector<std::pair<Model::Faction, ModelComponentBool*>> _factionActiveComponents;
    ModelComponentText* _dropTeamName = nullptr;
    ModelComponentText* _dropTeamDescription = nullptr;
    ModelComponentDictionaryComponentsContainer* _robots = nullptr;
    ModelComponentDictionaryComponentsContainer* _emptySlots = nullptr;
    ModelComponentBool* _isSelectedComponent = nullptr;
    ModelComponentBool* _showDescription = nullptr;
    Model::Faction _faction;
    SubscribeAggregator _subscriptions;
};

/// Loads the icons of robots once for the life of their screen.
class DropTeamRobotIcons {
public:
    explicit DropTeamRobotIcons(IResourcesAggregator& resources) : _resources(resources) {}

    /// The team's robots in slot order, marked as rented (with a subscription) or locked (without one), and the
    /// number of slots without a robot.
    std::pair<std::vector<GuiControllerDropTeamVariant::RobotInfo>, int>
    Build(const Model::CharactersCollection& characters, const Model::PlayerDropTeam& team, bool hasPremium);
    void Clear() { _robotsIconMap.clear(); }

private:
    Sprite IconOf(const std::string& characterId);

    IResourcesAggregator& _resources;
    std::map<std::string, Sprite> _robotsIconMap;
};

/// The main screen's current drop team. A click asks for the selection dialog.
class GuiControllerDropTeamWidget final : public GuiControllerSubComponent {
public:
    void InitializeCurrentDropTeam(const Model::CharactersCollection& charactersCollection,
                                   const Model::PlayerDropTeam& team, bool hasPremium);
    void FinishSelection() { _selectionState->Value.Set(false); }

    GameEvent<> OnChangeRequest;

private:
    void CustomInit() override;
    void CustomUninit() override;

    std::unique_ptr<GuiControllerDropTeamVariant> _currentDropTeam;
    std::unique_ptr<DropTeamRobotIcons> _icons;
    ModelComponentBool* _selectionState = nullptr;
};

/// Every faction's drop team, the current one last; picking one asks to make its faction current.
class GuiControllerDropTeamSelectionDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void CreateDropTeams(const Model::CharactersCollection& charactersCollection,
                         const Model::PlayerDropTeams& dropTeams, Model::Faction selectedFaction, bool hasPremium);

    FactionEvent OnChangeDropTeam;

private:
    void CustomInit() override;
    void CustomUninit() override;
    void UninitVariants();

    std::vector<std::unique_ptr<GuiControllerDropTeamVariant>> _dropTeamControllers;
    std::unique_ptr<DropTeamRobotIcons> _icons;
    ModelComponentDictionaryComponentsContainer* _dropTeamItems = nullptr;
};

} // namespace Qel::Lumo::Client
