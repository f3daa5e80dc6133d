/*
 * Ties a weapon part to its entity: embedding stores the contexts and the weapon and starts a
 * process handled by this object, each tick may reach the subclass's Watch, and detaching stops
 * the process. The queries at the end read what embedding stored, so they need it first.
 */
#include "client/battle/combat_views/weapons/weapon_part.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/rules/game_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {

void WeaponPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _contexts = &contexts;
    _weapon = entity;
    _process.Start(contexts, Symbol::ValueOf(_processName), *this);
    Begin();
}

void WeaponPart::DetachFromEntity(ClientEntity&) {
    _process.Stop();
}

ProcessState WeaponPart::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    // An empty weapon reference ends the process before anything dereferences it.
    if (!_weapon) {
        return ProcessState::Terminate;
    }
    if (_weapon->hasWeaponClip()) {
        Watch(deltaTime);
    }
    return ProcessState::Continue;
}

bool WeaponPart::IsBattleOver() const {
    const ServerEntity* game = _contexts->server().gameEntity();
    return game != nullptr && game->hasGameState() && game->gameState().state == GameStates::EndBattle;
}

// Reads the clip without checking for it: Watch runs only while the weapon has one, but Begin has
// no such guarantee.
bool WeaponPart::IsFiringRounds() const {
    return WeaponUtils::IsShooting(*_weapon) && _weapon->weaponClip().rounds > 0 && !_weapon->isWeaponClipReloading();
}

float WeaponPart::SpeedScale() const {
    return ShootingSpeedResolver::GetSpeedScale(*_weapon, _weapon->weaponBalance().shootingSpeed);
}

} // namespace Qel::Lumo::Client
