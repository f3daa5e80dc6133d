/*
 * Gives typed access to two sets of key-value data: the game offered to its players, and the state
 * a room reports when it asks for more. Both types work alike: a setter converts a value to a
 * plain form and stores it under a private key, and the matching getter reads that key and
 * converts it back. No value is cached in a member here, so each read goes to the bundle. Getters
 * built on `FindInt` return a `Maybe` for a value that may be absent, while those built on `Get`
 * expect the key to be there.
 */
#pragma once

#include "meta_engine/model/version.h"
#include "meta_model/config/game_mode.h"
#include "shared/foundation/strong_bundle.h"

namespace Qel::Lumo::Shared {

/// A matched game, as the matchmaker describes it to its players.
class GameData final : public StrongBundle {
public:
    // The text names the type to the base class, while the argument's type picks the overload: a
    // `Bundle` or a `BundleSnapshot`. `Mutable` and `Readonly` only make that choice visible at
    // the call.
    explicit GameData(const Engine::Bundle& bundle) : StrongBundle("GameData", bundle) {}
    explicit GameData(const Engine::BundleSnapshot& bundle) : StrongBundle("GameData", bundle) {}
    static GameData Mutable(const Engine::Bundle& bundle) { return GameData(bundle); }
    static GameData Readonly(const Engine::BundleSnapshot& bundle) { return GameData(bundle); }

    // The mode is stored as its code, so `Parse` must understand whatever `Code` yields; a new
    // mode needs both directions.
    Model::GameMode Mode() const { return Model::GameMode::Parse(Get(GameModeKey).AsString()); }
    void SetMode(Model::GameMode value) { Set(GameModeKey, value.Code()); }
    std::string Map() const { return Get(GameMapKey).AsString(); }
    void SetMap(const std::string& value) { Set(GameMapKey, value); }
    int MinPlayersCount() const { return Get(GameMinPlayersKey).AsInt(); }
    void SetMinPlayersCount(int value) { Set(GameMinPlayersKey, value); }
    int MaxPlayersCount() const { return Get(GameMaxPlayersKey).AsInt(); }
    void SetMaxPlayersCount(int value) { Set(GameMaxPlayersKey, value); }
    // Stored as a time span and not as a number of seconds, unlike the wait time in
    // `GameEnvironment`, so a value taken from there has to be converted first.
    TimeSpan WaitPlayerTime() const { return Get(GameWaitPlayersTimeKey).AsTimeSpan(); }
    void SetWaitPlayerTime(TimeSpan value) { Set(GameWaitPlayersTimeKey, value); }
    bool StartAutomatically() const { return Get(GameStartAutomaticallyKey).AsBool(); }
    void SetStartAutomatically(bool value) { Set(GameStartAutomaticallyKey, value); }
    // Only the version's bare number is stored, and the type is put back on reading.
    Engine::Version GameConfigVersion() const { return Engine::Version(Get(GameConfigVersionKey).AsInt()); }
    void SetGameConfigVersion(Engine::Version value) { Set(GameConfigVersionKey, value.Value); }
    // The one optional value of this class; a caller has to handle its absence.
    Maybe<int> SquadMatchMakingLeagueRating() const { return FindInt(GameSquadLeagueRatingKey); }
    void SetSquadMatchMakingLeagueRating(Maybe<int> value) { Set(GameSquadLeagueRatingKey, value); }

private:
    // These strings are the data's format. The getter and setter of a value must share one key,
    // and data written under an old string can't be read after the string changes.
    static inline const Engine::BundleKey GameModeKey{"game_mode"};
    static inline const Engine::BundleKey GameMapKey{"game_map"};
    static inline const Engine::BundleKey GameMinPlayersKey{"game_min_players"};
    static inline const Engine::BundleKey GameMaxPlayersKey{"game_max_players"};
    static inline const Engine::BundleKey GameWaitPlayersTimeKey{"game_wait_time"};
    static inline const Engine::BundleKey GameStartAutomaticallyKey{"game_start_auto"};
    static inline const Engine::BundleKey GameConfigVersionKey{"game_config"};
    static inline const Engine::BundleKey GameSquadLeagueRatingKey{"squad_lr"};
};

/// What a running room tells the matchmaker of itself when it wants more players.
class GameExtensionRequestData final : public StrongBundle {
public:
    explicit GameExtensionRequestData(const Engine::Bundle& bundle)
        : StrongBundle("GameExtensionRequestData", bundle) {}
    explicit GameExtensionRequestData(const Engine::BundleSnapshot& bundle)
        : StrongBundle("GameExtensionRequestData", bundle) {}
    static GameExtensionRequestData Mutable(const Engine::Bundle& bundle) { return GameExtensionRequestData(bundle); }
    static GameExtensionRequestData Readonly(const Engine::BundleSnapshot& bundle) {
        return GameExtensionRequestData(bundle);
    }

    // A plain number here, where `GameData` wraps the same kind of value in `Engine::Version`.
    int GameConfigVersion() const { return Get(GameConfigVersionKey).AsInt(); }
    void SetGameConfigVersion(int value) { Set(GameConfigVersionKey, value); }
    Model::GameMode GameMode() const { return Model::GameMode::Parse(Get(GameModeKey).AsString()); }
    void SetGameMode(Model::GameMode value) { Set(GameModeKey, value.Code()); }
    std::string Map() const { return Get(MapKey).AsString(); }
    void SetMap(const std::string& value) { Set(MapKey, value); }
    /// Bots included.
    int PlayersCount() const { return Get(PlayersCountKey).AsInt(); }
    void SetPlayersCount(int value) { Set(PlayersCountKey, value); }
    // Counts part of `PlayersCount`, so it must cover bots too and never exceed that total;
    // `SecondTeamPlayersCount` relies on both.
    int FirstTeamPlayersCount() const { return Get(FirstTeamPlayersCountKey).AsInt(); }
    void SetFirstTeamPlayersCount(int value) { Set(FirstTeamPlayersCountKey, value); }
    int MaxPlayerWeaponLevel() const { return Get(MaxPlayerWeaponLevelKey).AsInt(); }
    void SetMaxPlayerWeaponLevel(int value) { Set(MaxPlayerWeaponLevelKey, value); }
    // The division bounds are optional because a room may hold nobody with a division;
    // `MatchedPlayersCollection` likewise returns nothing for its bounds then.
    Maybe<int> MaxDivisionIndex() const { return FindInt(MaxDivisionIndexKey); }
    void SetMaxDivisionIndex(Maybe<int> value) { Set(MaxDivisionIndexKey, value); }
    Maybe<int> MinDivisionIndex() const { return FindInt(MinDivisionIndexKey); }
    void SetMinDivisionIndex(Maybe<int> value) { Set(MinDivisionIndexKey, value); }
    // Unlike the division bounds, both battle counts are read as required values, so a sender has
    // to set them.
    int MaxPlayerBattlesCount() const { return Get(MaxBattlesCountKey).AsInt(); }
    void SetMaxPlayerBattlesCount(int value) { Set(MaxBattlesCountKey, value); }
    int MinPlayerBattlesCount() const { return Get(MinBattlesCountKey).AsInt(); }
    void SetMinPlayerBattlesCount(int value) { Set(MinBattlesCountKey, value); }
    // Derived and never stored, so it can't disagree with the two counts it comes from: 9 players
    // with 5 in the first team leave 4. Both counts must be set before this is read.
    int SecondTeamPlayersCount() const { return PlayersCount() - FirstTeamPlayersCount(); }

private:
    // The keys differ from those of `GameData` even for the same notion, such as "gm" and
    // "game_mode", so a bundle written through one class can't be read through the other.
    static inline const Engine::BundleKey GameConfigVersionKey{"cfg"};
    static inline const Engine::BundleKey GameModeKey{"gm"};
    static inline const Engine::BundleKey MapKey{"map"};
    static inline const Engine::BundleKey PlayersCountKey{"pcnt"};
    static inline const Engine::BundleKey FirstTeamPlayersCountKey{"tcnt"};
    static inline const Engine::BundleKey MaxPlayerWeaponLevelKey{"wl_max"};
    static inline const Engine::BundleKey MaxDivisionIndexKey{"d_max"};
    static inline const Engine::BundleKey MinDivisionIndexKey{"d_min"};
    static inline const Engine::BundleKey MaxBattlesCountKey{"bc_max"};
    static inline const Engine::BundleKey MinBattlesCountKey{"bc_min"};
};

/// The keys of a game server's data in the meta server's list of servers.
namespace Constants {
// `inline` lets every source file include these definitions while the program keeps one object of
// each.
inline const Engine::BundleKey SupportedClientVersion{"supported_client_version"};
inline const Engine::BundleKey GameServerPingPort{"ping_port"};
inline const Engine::BundleKey GameServerRegion{"region"};
} // namespace Constants

} // namespace Qel::Lumo::Shared
