/*
 * Keeps data per player in the device's preferences in two ways: UserPrefs puts the current
 * player's id into each key, while PlayerLocalDataStorage holds the records of many players as one
 * JSON text under a single key. The storage parses that text once, in its constructor, through
 * ReadStoredRecord; after that it answers from memory, and each Set writes the whole text back.
 */
#pragma once

#include <string>
#include <vector>

#include "base/fields.h"
#include "platform/services/preferences.h"
#include "shared/foundation/meta_providers.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The preferences of the signed-in player, apart from those of others on this device.
class UserPrefs {
public:
    UserPrefs(Preferences& preferences, const ICurrentPlayerIdProvider& player)
        : _preferences(preferences), _player(player) {}

    void SetInt(const std::string& key, int value) { _preferences.SetInt(GetUserKey(key), value); }
    int GetInt(const std::string& key, int defaultValue = 0) const {
        return _preferences.GetInt(GetUserKey(key), defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) { _preferences.SetString(GetUserKey(key), value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const {
        return _preferences.GetString(GetUserKey(key), defaultValue);
    }
    void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    // Stored as an int, and only 1 reads as true; a stored 2 would read as false.
    bool GetBool(const std::string& key, bool defaultValue = false) const {
        return GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    void SetFloat(const std::string& key, float value) { _preferences.SetFloat(GetUserKey(key), value); }
    float GetFloat(const std::string& key, float defaultValue = 0) const {
        return _preferences.GetFloat(GetUserKey(key), defaultValue);
    }

private:
    // The id is asked for on each call, so one object follows a change of player. For player "42",
    // the key "sound" becomes "42_sound".
    std::string GetUserKey(const std::string& key) const { return _player.CurrentPlayerId().Value() + "_" + key; }

    Preferences& _preferences;
    const ICurrentPlayerIdProvider& _player;
};

/// Logs the exception in flight.
void LogUnreadableRecord(std::string_view message);

/// A record that is kept as JSON, under its own field names. None for a blank text; a damaged one is logged too.
template <class T>
Maybe<T> ReadStoredRecord(const std::string& text, std::string_view messageIfDamaged) {
    try {
        // Blank text skips the parser, so a record that was never saved is not logged as damaged.
        return Text::IsBlank(text) ? Maybe<T>() : FromJson<T>(text, {});
    } catch (const Exception&) {
        LogUnreadableRecord(messageIfDamaged);
        return {};
    }
}

/// One record for each player who has used this device, all under one preference key.
template <class TData>
class PlayerLocalDataStorage {
public:
    PlayerLocalDataStorage(Preferences& preferences, std::string storageKey)
        : _preferences(preferences), _storageKey(std::move(storageKey)),
          _state(ReadStoredRecord<PlayersHolder>(preferences.GetString(_storageKey),
                                                 "Damaged player record starts empty (key=" + _storageKey + ")")
                     .GetOrElse(PlayersHolder())) {}

    // Returns a copy; an unknown player gets a default TData, which cannot be told from a saved
    // default.
    TData Get(const std::string& playerId) const {
        const auto found = std::ranges::find(_state.Players, playerId, &Holder::PlayerId);
        return found == _state.Players.end() ? TData() : found->PlayerData;
    }

    void Set(const std::string& playerId, TData data) {
        const auto found = std::ranges::find(_state.Players, playerId, &Holder::PlayerId);
        (found == _state.Players.end() ? _state.Players.emplace_back() : *found) = {playerId, std::move(data)};
        // Writes all players, not just this one. Two storages on one key would overwrite each
        // other's changes, since neither reads the text again.
        _preferences.SetString(_storageKey, ToJson(_state, {}));
    }

private:
    struct Holder {
        std::string PlayerId;
        TData PlayerData;

        // These names are part of the saved text, so renaming one loses touch with records already
        // on devices.
        void Describe(Fields& fields) {
            fields("PlayerId", PlayerId);
            fields("PlayerData", PlayerData);
        }
    };

    struct PlayersHolder {
        std::vector<Holder> Players;

        void Describe(Fields& fields) { fields("Players", Players); }
    };

    Preferences& _preferences;
    // Must stay declared before _state: members are initialised in this order, and the initialiser
    // of _state reads the key from here.
    std::string _storageKey;
    PlayersHolder _state;
};

} // namespace Qel::Lumo::Client
