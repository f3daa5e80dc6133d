/*
 * Requests the lobby's common assets under one context and drops the results, leaving the
 * aggregator to hold them. Init walks the configured characters and weapons and then the icon
 * settings; Dispose releases all the holders together.
 */
#include "client/lobby/flow/lobby_resources_cache.h"

#include "client/core/settings/view_settings.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_facade.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

void LobbyResourcesCache::Init() {
    // Reads the config through the player state, so Init has to wait until that state and its
    // config exist.
    const Model::LumoGameConfig& config = *_playerManager.PlayerState().Config.Value;
    const std::string_view context = ResourcesContextsMap::Lobby;
    for (const auto& [id, character] : config.Characters) {
        if (character->Faction) {
            _resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id.Value()),
                                              context);
        }
    }
    for (const auto& [id, weapon] : config.Weapons) {
        // A weapon needs two assets, its view description and its model, where a character above
        // needs just the description.
        if (weapon->Faction) {
            _resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeWeaponViewDescriptionPath(id.Value()), context);
            _resources->GetAsset<SceneObject>(ResourcesPathUtils::MakeWeaponsPath(id.Value()), context);
        }
    }
    _resources->GetAsset<WeaponClassIconSettings>(WeaponClassIconSettings::AddressablePath, context);
    _resources->GetAsset<CharacterClassIconSettings>(CharacterClassIconSettings::AddressablePath, context);
    _resources->GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath, context);
}

void LobbyResourcesCache::Dispose() {
    _resources->ReleaseAllAssetHolders();
}

} // namespace Qel::Lumo::Client
