/*
 * Gives typed access to a player's ticket, whose values stay in the wrapped bundle under short
 * string keys. A setter and its getter share a key, so the two must agree on the stored type.
 * Getters treat a missing value in three ways: some read it with a plain Get and have no fallback,
 * some fall back to 0, and some return an empty Maybe. The squad and the pings take two keys
 * apiece, and their accessors handle both keys together.
 */
#pragma once

#include <vector>

#include "meta_engine/model/version.h"
#include "meta_model/items/drop_teams/matched_drop_team.h"
#include "shared/foundation/strong_bundle.h"

namespace Qel::Lumo::Shared {

/// A game region and its round-trip time in milliseconds.
struct RegionRtt {
    std::string Region;
    int Ping = 0;

    bool operator==(const RegionRtt&) const = default;
};

/// The squad with which a player wants to be matched.
struct SquadData {
    std::string SquadId;
    int SquadMembersCount = 0;

    bool operator==(const SquadData&) const = default;
};

/// A player's matchmaking ticket.
class PlayerMatchMakingData final : public StrongBundle {
public:
    explicit PlayerMatchMakingData(const Engine::Bundle& bundle) : StrongBundle("PlayerMatchMakingData", bundle) {}
    explicit PlayerMatchMakingData(const Engine::BundleSnapshot& bundle)
        : StrongBundle("PlayerMatchMakingData", bundle) {}
    // The argument's type picks the constructor: a Bundle here, a BundleSnapshot in Readonly.
    static PlayerMatchMakingData Mutable(const Engine::Bundle& bundle) { return PlayerMatchMakingData(bundle); }
    static PlayerMatchMakingData Readonly(const Engine::BundleSnapshot& bundle) {
        return PlayerMatchMakingData(bundle);
    }

    std::string ClientVersion() const { return Get(PlayerClientVersionKey).AsString(); }
    void SetClientVersion(const std::string& value) { Set(PlayerClientVersionKey, value); }
    Maybe<std::string> Map() const { return FindAsString(PlayerMapKey); }
    void SetMap(const Maybe<std::string>& value) { Set(PlayerMapKey, value); }
    /// The code of a game mode.
    Maybe<std::string> Mode() const { return FindAsString(PlayerModeKey); }
    void SetMode(const Maybe<std::string>& value) { Set(PlayerModeKey, value); }
    std::string PlayerName() const { return Get(PlayerNameKey).AsString(); }
    void SetPlayerName(const std::string& value) { Set(PlayerNameKey, value); }
    // The version travels as a bare integer: the setter stores its Value, and this wraps the
    // number again.
    Engine::Version GameConfigVersion() const { return Engine::Version(Get(GameConfigVersionKey).AsInt()); }
    void SetGameConfigVersion(Engine::Version value) { Set(GameConfigVersionKey, value.Value); }
    // Restored from the stored snapshot on each call, so a caller that needs several of its values
    // does better to keep the result.
    Model::MatchedPlayerDropTeam DropTeam() const {
        return Model::MatchedPlayerDropTeam::Restore(Get(DropTeamKey).AsBundleSnapshot());
    }
    void SetDropTeam(const Model::MatchedPlayerDropTeam& value) { Set(DropTeamKey, value.Data); }
    // A missing level reads as 0, so the result can't tell "not set" from a real 0. The battles
    // count and the waiting time work the same way.
    int FactionLevel() const { return GetAsInt(PlayerFactionLevelKey, 0); }
    void SetFactionLevel(int value) { Set(PlayerFactionLevelKey, value); }
    int BattlesCount() const { return GetAsInt(PlayerBattlesCountKey, 0); }
    void SetBattlesCount(int value) { Set(PlayerBattlesCountKey, value); }
    // Here absence stays visible: an empty result and index 0 are different answers.
    Maybe<int> DivisionIndex() const { return FindInt(PlayerLeagueDivisionIndexKey); }
    void SetDivisionIndex(Maybe<int> value) { Set(PlayerLeagueDivisionIndexKey, value); }
    int WaitingTimeSeconds() const { return GetAsInt(PlayerWaitingTimeKey, 0); }
    void SetWaitingTimeSeconds(int value) { Set(PlayerWaitingTimeKey, value); }
    Maybe<std::string> MapOpt() const { return Map(); }
    // Inside this class the plain name SquadData means this method, so the struct has to be
    // written as Shared::SquadData.
    Maybe<Shared::SquadData> SquadData() const;
    void SetSquadData(const Maybe<Shared::SquadData>& value);

    /// Takes pings by region, and stores them lowest first.
    void SetRttInfo(const OrderedMap<std::string, int>& regionsRtt);
    /// Replaces the list's content by the regions whose ping is at most `maxPing`.
    void GetRttInfoTo(std::vector<RegionRtt>& regionsOrderedByBestRtt, int maxPing) const;

    /// Reserved for the matchmaker.
    static inline const Engine::BundleKey AvailableDropTeamsKey{"dtfb"};

private:
    // These strings are the names under which values are stored. Changing one makes values written
    // under the old name unreachable for these accessors, and two equal strings would make two
    // accessors overwrite each other.
    static inline const Engine::BundleKey PlayerClientVersionKey{"cv"};
    static inline const Engine::BundleKey PlayerMapKey{"map"};
    static inline const Engine::BundleKey PlayerModeKey{"mode"};
    static inline const Engine::BundleKey PlayerNameKey{"name"};
    static inline const Engine::BundleKey GameConfigVersionKey{"gcv"};
    static inline const Engine::BundleKey DropTeamKey{"dt"};
    static inline const Engine::BundleKey PlayerFactionLevelKey{"FLVL"};
    static inline const Engine::BundleKey PlayerBattlesCountKey{"BCNT"};
    static inline const Engine::BundleKey PlayerLeagueDivisionIndexKey{"LDVSN"};
    static inline const Engine::BundleKey PlayerWaitingTimeKey{"MMWT"};
    // SetRttInfo writes or removes this key and the next one together. GetRttInfoTo gives an empty
    // list when either is missing.
    static inline const Engine::BundleKey RttRegionsKey{"rttr"};
    static inline const Engine::BundleKey RttPingsKey{"rttp"};
    // The id decides whether the ticket has a squad at all.
    static inline const Engine::BundleKey SquadIdKey{"squad_id"};
    static inline const Engine::BundleKey SquadMembersCountKey{"squad_members_cnt"};
};

} // namespace Qel::Lumo::Shared
