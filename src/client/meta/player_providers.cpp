/*
 * Serves lookups of other players and small records about the current one. Other players are
 * requested from the meta server on each call, while recent teammates and the last battle are kept
 * as JSON in the preferences. Teammates are loaded in the constructor, changed in memory and
 * written back whole on a save. The one-member squad is built from the player's state and rebuilt
 * when the name changes.
 */
#include "client/meta/player_providers.h"

#include "base/clock.h"
#include "client/meta/meta_api.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.RecentTeammatesProvider");

constexpr const char* TeammatesKey = "RecentTeammates";
constexpr const char* LastBattleKey = "LastBattleInfo";

std::vector<RecentTeammateData> LoadTeammates(const Preferences& preferences) {
    constexpr std::string_view Damaged = "Error during recent teammates deserialization";
    using Teammates = std::vector<RecentTeammateData>;
    const Teammates teammates =
        ReadStoredRecord<Teammates>(preferences.GetString(TeammatesKey), Damaged).GetOrElse(Teammates());
    const auto isRepeated = [&](const RecentTeammateData& one) {
        return std::ranges::count(teammates, one.playerId, &RecentTeammateData::playerId) > 1;
    };
    // One repeated id drops the whole list: with ids 7, 8, 7 the count for 7 is 2, and the result
    // is empty.
    if (std::ranges::any_of(teammates, isRepeated)) {
        Log.Error(Damaged);
        return {};
    }
    return teammates;
}

} // namespace

// An id that the server does not know is left out of its answer, so the loop finds nothing and the
// result is empty.
Task<Maybe<MetaPlayerModel>> PlayersProvider::GetPlayer(Engine::PlayerId id) {
    for (const MetaPlayerModel& player : co_await GetPlayers({id})) {
        if (player.Id == id) {
            co_return player;
        }
    }
    co_return std::nullopt;
}

Task<std::vector<MetaPlayerModel>> PlayersProvider::GetPlayers(std::vector<Engine::PlayerId> players) {
    std::vector<MetaPlayerModel> found;
    for (const auto& [id, state] : co_await _metaApi.OtherPlayers().GetPlayers(std::move(players))) {
        found.push_back({id, state.Profile.PlayerName, state.IsOnline});
    }
    co_return found;
}

void RecentTeammateData::Describe(Fields& fields) {
    fields("playerId", playerId);
    fields("lastPlayTime", lastPlayTime);
}

RecentTeammatesProvider::RecentTeammatesProvider(const ISquadManager& squadManager,
                                                 const ICurrentPlayerIdProvider& player, Preferences& preferences,
                                                 std::size_t maxSavedTeammates)
    : _squadManager(squadManager), _player(player), _preferences(preferences), _maxSavedTeammates(maxSavedTeammates),
      _teammates(LoadTeammates(preferences)) {}

std::vector<RecentTeammateData> RecentTeammatesProvider::GetTeammates(std::size_t maxCount,
                                                                      bool fromNewestToOldest) const {
    std::vector<RecentTeammateData> teammates = _teammates;
    // The order also decides who is cut: of times 1, 2 and 3 with a limit of 2, newest first gives
    // 3 and 2, oldest first gives 1 and 2. Equal times keep their stored order.
    std::ranges::stable_sort(
        teammates, [fromNewestToOldest](DateTime a, DateTime b) { return fromNewestToOldest ? a > b : a < b; },
        &RecentTeammateData::lastPlayTime);
    teammates.resize(std::min(maxCount, teammates.size()));
    return teammates;
}

void RecentTeammatesProvider::SaveRecentTeammates() {
    const SquadView squad = _squadManager.TryGetCurrentSquad();
    if (!squad) {
        return;
    }
    for (const SquadMember& member : squad->GetSquadMembers()) {
        if (member.PlayerId() != _player.CurrentPlayerId()) {
            // The old entry goes before the new one is added, so an id is stored once;
            // LoadTeammates rejects repeats.
            std::erase_if(_teammates, [&member](const RecentTeammateData& known) {
                return known.playerId == member.PlayerId().Value();
            });
            _teammates.push_back({member.PlayerId().Value(), Clock::UtcNow()});
        }
    }
    // Trims to the newest: with a limit of 3, three known and two new teammates leave the two new
    // ones and the latest of the known.
    _teammates = GetTeammates(_maxSavedTeammates, true);
    _preferences.SetString(TeammatesKey, ToJson(_teammates, {}));
}

EmptySquadProvider::EmptySquadProvider(IPlayerManagerHighLevel& playerManager, int maxMembers)
    : _playerManager(playerManager), _maxMembers(maxMembers) {
    // Reads the player state, which throws until the first task has succeeded, so the provider can
    // be built only after that.
    Rebuild();
    _subscriptions.ListenEvent(playerManager.OnPlayerNameChanged(), {this, &EmptySquadProvider::Rebuild});
}

void EmptySquadProvider::Rebuild() {
    const SquadMember player(_playerManager.CurrentPlayerId(), _playerManager.PlayerState().Name());
    _emptySquad =
        std::make_shared<Squad>(Engine::LobbyId("FakeSquad"), Engine::Version(), player.PlayerId(), std::vector{player},
                                _maxMembers, TimeSpan::Zero(), Engine::DefaultWaitTimeResolverFactory::Instance());
}

void LastBattleInfo::Describe(Fields& fields) {
    // Preset with the current name for writing; reading replaces it, and the last line parses
    // either one back into a faction.
    std::string name = Faction.Name();
    fields.Required("lastFaction", name);
    Faction = Model::Faction::ValueOf(name);
}

void LastBattleInfoProvider::SaveInfo(LastBattleInfo info) {
    _userPrefs.SetString(LastBattleKey, ToJson(info, {}));
}

const Maybe<LastBattleInfo>& LastBattleInfoProvider::GetInfo() {
    // The flag, not the value, tells whether the record was read, so an empty result is kept as
    // well and not read again.
    if (!std::exchange(_isRead, true)) {
        _info = ReadStoredRecord<LastBattleInfo>(_userPrefs.GetString(LastBattleKey),
                                                 "Error during last battle info deserialization");
    }
    return _info;
}

} // namespace Qel::Lumo::Client
