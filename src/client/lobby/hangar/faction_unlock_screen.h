#pragma once

#include "client/gui/binding/controller_component.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Client {

/// One faction on the unlock screen, with the button that chooses it.
class GuiControllerFactionUnlockCard final
    : public GuiControllerComponentBaseWithInnerControllers<GuiModelComponentSubComponentContainer> {
public:
    void Init(Model::Faction faction, bool isUnlocked);

    GameEvent<GameEventSimpleArg<Model::Faction>> OnUnlockSelected;

private:
    void CustomInit() override;
    ModelsComponentContainer& SubModel() const { return *Model().ComponentContainer.Value(); }

    Model::Faction _faction;
    ModelComponentBool* _isUnlocked = nullptr;
};

/// Lets the player choose the faction that a faction token opens. The lobby's state runs the unlock.
class GuiControllerFactionUnlockScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Takes the faction's card, made on first use under the faction's name.
    void RegistryFaction(Model::Faction faction, bool isUnlocked);
    void SetIsLastFaction(bool isLastFaction) { _isLastFaction->Value.Set(isLastFaction); }
    /// Stored from 0, shown from 1.
    void SetNextUnlockLevel(int nextUnlockLevel);

    GameEvent<GameEventSimpleArg<Model::Faction>> OnUnlockSelected;

private:
    void CustomInit() override;

    GuiControllersComponentContainer* _cards = nullptr;
    ModelComponentBool* _isLastFaction = nullptr;
    ModelComponentText* _nextUnlockLevel = nullptr;
};

} // namespace Qel::Lumo::Client
