#pragma once

#include <string>

#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// One tab of the lobby menu. Tabs are the same tab when their names are; the label takes no part.
class LobbyMenuTab {
public:
    static constexpr const char* MainScreenId = "mainScreen";
    static constexpr const char* HangarId = "hangar";
    static constexpr const char* ArmoryId = "armory";
    static constexpr const char* StoreId = "storeId";
    static constexpr const char* ShopsHubId = "shopsHub";
    static constexpr const char* AccountProgressionId = "accountProgression";
    static constexpr const char* SettingsId = "settings";
    static constexpr const char* StorageId = "storage";
    static constexpr const char* ArmoryWeaponsId = "armoryWeapons";
    static constexpr const char* ArmoryCharactersId = "armoryCharacters";

    static const LobbyMenuTab MainScreen;
    static const LobbyMenuTab Hangar;
    static const LobbyMenuTab Armory;
    static const LobbyMenuTab Store;
    static const LobbyMenuTab ShopsHub;
    static const LobbyMenuTab AccountProgression;
    static const LobbyMenuTab Settings;
    static const LobbyMenuTab Storage;
    static const LobbyMenuTab ArmoryWeapons;
    static const LobbyMenuTab ArmoryCharacters;
    /// Only ever highlighted: the quests are reached from the main screen.
    static const LobbyMenuTab Quests;

    LobbyMenuTab(std::string name, std::string localizationKey)
        : Name(std::move(name)), LocalizationKey(std::move(localizationKey)) {}

    std::string Name;
    std::string LocalizationKey;

    const std::string& ToString() const { return Name; }
    std::size_t GetHashCode() const { return std::hash<std::string>()(Name); }
    bool operator==(const LobbyMenuTab& other) const { return Name == other.Name; }
};

} // namespace Qel::Lumo::Client
