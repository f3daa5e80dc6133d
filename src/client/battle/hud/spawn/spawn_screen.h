#pragma once

#include "client/battle/hud/minimap/minimap_screen.h"
#include "shared/input/input_events.h"
#include "shared/players/drop_team_member.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;

/// Where a player without a robot chooses the next one, and on its minimap the place to drop it.
class GuiControllerSpawnScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                       public IInputEventsProvider {
public:
    GuiControllerMinimapScreen& Minimap() const { return *_minimap; }

    /// Makes the cards anew, in the hangar's order, and selects the last.
    void SetDropTeam(const PlayerDropTeam& dropTeam);
    void SetSlotState(int slotNumber, bool available);
    void SetState(bool hasCooldown);
    void SetCooldown(float cooldownSeconds);

    /// Turns a click on the spawn button into an event. One that came too early is dropped.
    void PollEventsTo(InputContext& context) override;

private:
    struct Card {
        int slotNumber;
        ModelComponentBool* available;
        ModelComponentBool* selected;

        bool IsAvailable() const { return available->Value.Value(); }
    };

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void AddCard(const DropTeamEntity& slot);
    const Card* SelectedCard() const;
    void SelectMech(int slotNumber);
    void SelectLastAvailableSlot();
    void UpdateCanSpawn();
    void HandleClickSpawnButton();

    IPlayerManagerHighLevel* _playerManager = nullptr;
    SceneWorld* _world = nullptr;
    std::shared_ptr<GuiControllerMinimapScreen> _minimap;
    ModelComponentDictionaryComponentsContainer* _dropTeam = nullptr;
    ModelComponentBool* _canSpawn = nullptr;
    ModelComponentText* _respawnTimeText = nullptr;
    std::vector<Card> _cards;
    SubscribeAggregator _dropTeamSubscriber;
    bool _hasCooldown = false;
    int _respawnTime = 0;
    /// The slot that was selected at a click which has not been polled yet.
    Maybe<int> _spawnSlotRequest;
};

} // namespace Qel::Lumo::Client
