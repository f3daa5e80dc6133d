/*
 * Sets up the entities that belong to the map, once, at initialization. The beacon rule goes on
 * the game entity and on a second entity marked for replication, and each dummy in the scene gets
 * an entity with identity, health, view and position. The game component has to exist beforehand,
 * since its mode decides whether the beacon settings are loaded.
 */
#include "client/battle/game/load_map_system.h"

#include "client/battle/game/battle_settings.h"
#include "client/battle/movement_views/character_view_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/assets/assets.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/game_modes.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {

void LoadMapSystem::Initialize() {
    if (GameModeExtensions::HasBeacons(Model::GameMode::Parse(_contexts.client().game().gameMode))) {
        LoadBeaconRushSettings();
    }
    LoadDummies();
}

void LoadMapSystem::LoadBeaconRushSettings() const {
    const auto settings = _world.Get<Assets>().Load<BeaconRushSettings>(BeaconRushSettings::Path);
    const BeaconRushGameSettingsComponent rule{settings->winPoints, settings->winPointsCoefficient};
    _contexts.client().gameEntity()->AddBeaconRushGameSettings(rule);

    // A separate entity carries the replication mark, so the game entity itself is not marked
    // here.
    ClientEntity& upload = _contexts.client().CreateEntity();
    upload.AddBeaconRushGameSettings(rule);
    ReplicationUtils::AddReplication<BeaconRushGameSettingsComponent>(upload, ReplicationKind::Init);
}

void LoadMapSystem::LoadDummies() const {
    constexpr std::uint32_t DummyHealth = 9'999'999;

    // By their places, so that every client numbers them alike.
    std::vector<DummyViewController*> dummies = _world.FindAll<DummyViewController>();
    // Orders by x, then y, then z: dummies at x = 4 and x = -1 get DummyEntityId + 1 and
    // DummyEntityId. Equal places keep the order in which they were found.
    std::ranges::stable_sort(dummies, {}, [](const DummyViewController* dummy) {
        const Vector3 place = dummy->Object().Position();
        return std::tuple(place.x, place.y, place.z);
    });

    int id = Constants::DummyEntityId;
    for (DummyViewController* dummy : dummies) {
        ClientEntity& entity = _contexts.client().CreateEntity();
        entity.AddEntityIdentity({RukEntityId::ValueOf(id++)});
        entity.AddHealth({DummyHealth});
        dummy->InitializeView(HierarchyLocator::Empty(), _contexts, entity);
        entity.AddView({Handle<IViewController>(*dummy)});
        // This is the aim point, not the object position that was used for sorting.
        entity.AddPosition({dummy->AimPoint()});
    }
}

} // namespace Qel::Lumo::Client
