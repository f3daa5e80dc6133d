/*
 * Runs the panel in which the player picks a robot and asks for it to be dropped. `SetDropTeam`
 * makes a card for each slot; later calls push cooldown and slot states, and a change of either
 * state recomputes whether the spawn button may be used. Which card is selected is kept in the
 * cards' view models, not in a field. A click only stores the slot number, and the next poll turns
 * it into an input event. `CustomInit` has to run before the setters, since it fills the pointers
 * they write through.
 */
#include "client/battle/hud/spawn/spawn_screen.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_facade.h"
#include "client/screens/item_view_descriptions.h"
#include "ecs_world/input_context.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/scene/scene_world.h"
#include "shared/input/input_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/players/drop_team_components.h"

namespace Qel::Lumo::Client {

void GuiControllerSpawnScreen::Inject(DiContainer& container) {
    container.Fill(_playerManager, _world);
}

void GuiControllerSpawnScreen::CustomInit() {
    const auto params = std::make_shared<GuiControllerSimpleParams>(*GetInitialParams<GuiControllerSimpleParams>());
    // The minimap is given this screen's own view model, so both fill the same one.
    _minimap = CreateInnerController<GuiControllerMinimapScreen>(SharedViewModel(), params);
    _minimap->Show();
    _dropTeam = &ViewModel().Container("dropTeam");
    _canSpawn = &ViewModel().Bool("canSpawn");
    Subscriptions().ListenEvent(ViewModel().Clicked("buttonSpawn").OnEvent, [this] { HandleClickSpawnButton(); });
    _respawnTimeText = &ViewModel().Text("respawnTimeText");
}

void GuiControllerSpawnScreen::CustomUninit() {
    // The card handlers capture `this`, so they are cut off here, and a click not yet polled goes
    // with them.
    _dropTeamSubscriber.Unsubscribe();
    _spawnSlotRequest = {};
}

void GuiControllerSpawnScreen::SetDropTeam(const PlayerDropTeam& dropTeam) {
    // The cards hold pointers into the models, so they are dropped before the models are cleared.
    _cards.clear();
    _dropTeamSubscriber.Unsubscribe();
    _dropTeam->Model.Clear();

    std::vector<DropTeamEntity> slots = dropTeam.Entities;
    const std::vector<int>& hangarOrder = GameSettings::Instance(*_world).hangarSlotsOrder;
    // A slot's sort key is the hangar order's entry at its index: with {2, 0, 1} the slots come
    // out as index 1, 2, 0. Slots with equal entries keep their incoming order.
    std::ranges::stable_sort(slots, {},
                             [&](const DropTeamEntity& slot) { return At(hangarOrder, slot.Slot().Index()); });
    for (const DropTeamEntity& slot : slots) {
        AddCard(slot);
    }
    SelectLastAvailableSlot();
}

void GuiControllerSpawnScreen::AddCard(const DropTeamEntity& slot) {
    const DropTeamMemberCharacter& robot = slot.Member().character;
    const SceneObject& description =
        Resources()
            .GetAsset<SceneObject>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(robot.id.ToString()),
                                   ResourcesContextsMap::Battle)
            .Value();
    const auto owned = _playerManager->PlayerState().Characters.FindCharacter(robot.itemId);

    const auto model = std::make_shared<ModelsComponentContainer>();
    // A robot not found among the player's own characters counts as not rented.
    model->Bool("isPremium", owned && Model::RentableItemMixin::IsRented(*owned));
    model->Text("name", LocalizationExtensions::GetCharacterName(Localization(), robot.id.ToString()));
    model->Image("characterIcon", description.Get<ViewCharacterDescription>().CharacterIcon);
    model->Image("abilityIcon", description.Get<ViewAbilityDescription>().Icon);
    // A card starts as available; its real state comes with `SetSlotState`.
    const Card card{slot.Slot().Number(), &model->Bool("available", true), &model->Bool("selected")};
    _dropTeamSubscriber.ListenEvent(model->Clicked("button").OnEvent, [this, card] {
        // The handler holds a copy of the card, but the copy's pointers lead to the live model, so
        // a card blocked since it was made ignores the click.
        if (card.IsAvailable()) {
            SelectMech(card.slotNumber);
        }
    });
    _cards.push_back(card);
    _dropTeam->Model.Add(ToText(card.slotNumber), model);
}

// The pointer leads into `_cards` and holds until `SetDropTeam` makes the cards anew.
const GuiControllerSpawnScreen::Card* GuiControllerSpawnScreen::SelectedCard() const {
    const auto found = std::ranges::find_if(_cards, [](const Card& card) { return card.selected->Value.Value(); });
    return found != _cards.end() ? &*found : nullptr;
}

void GuiControllerSpawnScreen::SelectMech(int slotNumber) {
    // Writing to all the cards in one pass clears the old selection as it sets the new one.
    for (const Card& card : _cards) {
        card.selected->Value.Set(card.slotNumber == slotNumber);
    }
    UpdateCanSpawn();
}

void GuiControllerSpawnScreen::SelectLastAvailableSlot() {
    // With no card available the selection stays as it was, and `UpdateCanSpawn` keeps the button
    // off.
    if (const auto last = std::find_if(_cards.rbegin(), _cards.rend(), std::mem_fn(&Card::IsAvailable));
        last != _cards.rend()) {
        SelectMech(last->slotNumber);
    }
}

void GuiControllerSpawnScreen::SetSlotState(int slotNumber, bool available) {
    if (const auto card = std::ranges::find(_cards, slotNumber, &Card::slotNumber); card != _cards.end()) {
        card->available->Value.Set(available);
    }
    // A selection that is still available is left alone, so the player's choice outlives the
    // update of each frame. With cards 1, 2 and 3 and the last selected, blocking 3 moves the
    // selection to 2.
    if (const Card* selected = SelectedCard(); !selected || !selected->IsAvailable()) {
        SelectLastAvailableSlot();
    }
    // Needed even after the selection above, which updates the button only if it finds an
    // available card.
    UpdateCanSpawn();
}

void GuiControllerSpawnScreen::SetState(bool hasCooldown) {
    _hasCooldown = hasCooldown;
    UpdateCanSpawn();
}

void GuiControllerSpawnScreen::UpdateCanSpawn() {
    const Card* selected = SelectedCard();
    _canSpawn->Value.Set(selected && selected->IsAvailable() && !_hasCooldown);
}

void GuiControllerSpawnScreen::SetCooldown(float cooldownSeconds) {
    // The added second keeps the text from reading 0 at the end of a cooldown: 3.0 seconds left
    // shows 4, and 0.0 shows 1.
    const int seconds = SaturatingCast(cooldownSeconds + 1);
    if (std::exchange(_respawnTime, seconds) != seconds) {
        _respawnTimeText->Text.Set(ToText(seconds));
    }
}

void GuiControllerSpawnScreen::HandleClickSpawnButton() {
    if (const Card* selected = SelectedCard()) {
        // A second click before the poll replaces the first.
        _spawnSlotRequest = selected->slotNumber;
    }
}

void GuiControllerSpawnScreen::PollEventsTo(InputContext& context) {
    // Taken out before the button's state is checked, so a click refused now cannot fire once the
    // cooldown ends.
    const Maybe<int> slotNumber = std::exchange(_spawnSlotRequest, {});
    if (slotNumber && _canSpawn->Value.Value()) {
        // With no beacon selected the event carries 0.
        const auto beacon = static_cast<int>(_minimap->BeaconsController().TryGetSelected().GetOrElse(0U));
        context.CreateEntity().AddSpawnCharacterFromDropTeamSlotEvent({*slotNumber, beacon});
        _world->Get<GameRoomInfo>().Spawn(*slotNumber);
    }
}

} // namespace Qel::Lumo::Client
