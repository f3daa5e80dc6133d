/*
 * Defines the lobby menu's fixed tabs, each pairing a name with the key of its label. Code should
 * compare tabs, not labels, since several share one.
 */
#include "client/screens/lobby_menu_tab.h"

namespace Qel::Lumo::Client {

const LobbyMenuTab LobbyMenuTab::MainScreen{MainScreenId, "lobby_menu_control_main_screen"};
const LobbyMenuTab LobbyMenuTab::Hangar{HangarId, "lobby_menu_control_main_multiplayer"};
const LobbyMenuTab LobbyMenuTab::Armory{ArmoryId, "lobby_menu_control_main_armory"};
const LobbyMenuTab LobbyMenuTab::Store{StoreId, "lobby_menu_control_main_store"};
const LobbyMenuTab LobbyMenuTab::ShopsHub{ShopsHubId, "lobby_menu_control_shops_hub"};
const LobbyMenuTab LobbyMenuTab::AccountProgression{AccountProgressionId, "lobby_menu_control_account_progression"};
const LobbyMenuTab LobbyMenuTab::Settings{SettingsId, "lobby_menu_control_settings"};
const LobbyMenuTab LobbyMenuTab::Storage{StorageId, "lobby_menu_control_storage"};
// Shares its label with Armory and ArmoryCharacters, yet differs from both because equality looks
// at the name.
const LobbyMenuTab LobbyMenuTab::ArmoryWeapons{ArmoryWeaponsId, "lobby_menu_control_main_armory"};
const LobbyMenuTab LobbyMenuTab::ArmoryCharacters{ArmoryCharactersId, "lobby_menu_control_main_armory"};
// The name is spelled out because the class has no Id constant for it.
const LobbyMenuTab LobbyMenuTab::Quests{"quests", ""};

} // namespace Qel::Lumo::Client
