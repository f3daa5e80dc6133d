/*
 * Keeps the members of one game and measures how strong a group of players is. Members enter
 * through `Register`, from the constructor or from `ExtendWith`, which first checks the closed
 * flag, repeated ids and the limit. Each registration also updates a running tally, so counts and
 * bounds are read without walking the members. One mutex guards the members, the tally and the
 * closed flag. The summary collector is separate: it gathers bounds over players passed to it and
 * turns them into intervals.
 */
#include "shared/matchmaking/matched_players_collection.h"

#include "meta_model/economy/sequences.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.MatchMaking.MatchedPlayersCollection");

// Shared by the tally and the summary, so both measure weapons alike. A team without weapons
// leaves the bounds as they were.
void AddWeaponLevels(const Model::MatchedPlayerDropTeam& dropTeam, IntBounds& levels) {
    for (const auto& [slot, member] : dropTeam.Members) {
        for (const auto& [weaponSlot, weapon] : member.Weapons) {
            levels.Add(weapon.GetProgressLevel());
        }
    }
}

std::string IdsOf(std::span<const MatchedPlayer> players) {
    return Join(",", Model::Mapped(players, &MatchedPlayer::PlayerId));
}

// Empty bounds come out inverted, with the minimum above the maximum.
Model::Interval<int> ToInterval(const IntBounds& bounds) {
    return {bounds.Min, bounds.Max};
}

// Replaces empty bounds with a single value: `whenEmpty` of 1 gives the range 1 to 1.
Model::Interval<int> ToInterval(const IntBounds& bounds, int whenEmpty) {
    return bounds.IsEmpty() ? Model::Interval<int>{whenEmpty, whenEmpty} : ToInterval(bounds);
}

} // namespace

MatchedPlayersCollection::MatchedPlayersCollection(GameId gameId, Maybe<int> maxPlayersInGame,
                                                   std::span<const MatchedPlayer> matchedPlayers)
    : _gameId(std::move(gameId)), _maxPlayersInGame(maxPlayersInGame) {
    // No lock is needed, as no other thread can hold the object yet. The limit is not applied to
    // these first players.
    for (const MatchedPlayer& player : matchedPlayers) {
        Register(player);
        Log.Debug("Matched player collection registers player on initialization (game_id={0},player_id={1})", _gameId,
                  player.PlayerId);
    }
}

int MatchedPlayersCollection::MembersCount() const {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(_members.size());
}

Maybe<int> MatchedPlayersCollection::MinPlayerDivisionIndex() const {
    // One copy serves both the check and the read, so another thread can't change the bounds in
    // between.
    const IntBounds divisions = Totals().divisions;
    return divisions.IsEmpty() ? Maybe<int>() : divisions.Min;
}

Maybe<int> MatchedPlayersCollection::MaxPlayerDivisionIndex() const {
    const IntBounds divisions = Totals().divisions;
    return divisions.IsEmpty() ? Maybe<int>() : divisions.Max;
}

bool MatchedPlayersCollection::IsMaxMembersCountReached() const {
    // Without a limit this is never true.
    return _maxPlayersInGame && MembersCount() >= *_maxPlayersInGame;
}

void MatchedPlayersCollection::CloseToExtension(std::string_view reason) {
    // `ExtendWith` calls this with the lock already held, which works only because the mutex is
    // recursive.
    const std::scoped_lock lock(_mutex);
    Log.Debug("Matched players collection closed to extension (game_id={0},close_reason={1})", _gameId, reason);
    _closedToExtension = true;
}

bool MatchedPlayersCollection::ExtendWith(std::span<const MatchedPlayer> extensionPlayers, bool force) {
    // Nothing to add counts as success, even for a closed collection.
    if (extensionPlayers.empty()) {
        return true;
    }
    const std::scoped_lock lock(_mutex);
    if (_closedToExtension && !force) {
        Log.Warn("Can't register players in game. Game closed to extension (game_id={0},players_id={1})", _gameId,
                 IdsOf(extensionPlayers));
        return false;
    }
    std::vector<MatchedPlayer> newPlayers;
    // Catches an id that occurs twice in the same request, which `_members` can't show yet; the
    // first entry wins.
    OrderedSet<PlayerId> newIds;
    for (const MatchedPlayer& player : extensionPlayers) {
        if (!_members.contains(player.PlayerId) && newIds.insert(player.PlayerId).second) {
            newPlayers.push_back(player);
        } else {
            Log.Warn("Can't register player in game twice (game_id={0},player_id={1})", _gameId, player.PlayerId);
        }
    }
    // If everyone is already a member the request succeeds and changes nothing, so repeating it
    // does no harm.
    if (newPlayers.empty()) {
        return true;
    }
    // Only the new ids count towards the limit. With a limit of 10 and 8 members, three arrivals
    // of whom one is known make 10 and are accepted; three new ones make 11 and are all refused.
    const int extendedCount = MembersCount() + static_cast<int>(newPlayers.size());
    if (_maxPlayersInGame && extendedCount > *_maxPlayersInGame) {
        Log.Warn("Can't register players in game. Max players limit are reached "
                 "(game_id={0},players_id={1},max_players_count={2},ext_players_count={3})",
                 _gameId, IdsOf(newPlayers), *_maxPlayersInGame, extendedCount);
        return false;
    }
    // All checks that can refuse come before this loop, which is what makes the extension all or
    // nothing.
    for (const MatchedPlayer& player : newPlayers) {
        Register(player);
        Log.Debug("Matched players collection extended with new player (game_id={0},players_id={1})", _gameId,
                  player.PlayerId);
    }
    // Filling the last place closes the collection, so later unforced requests stop at the flag.
    if (IsMaxMembersCountReached()) {
        CloseToExtension("max_members_count_reached");
    }
    return true;
}

Maybe<MatchedPlayer> MatchedPlayersCollection::TryGetPlayer(const PlayerId& playerId) const {
    const std::scoped_lock lock(_mutex);
    return FindBy(_members, playerId);
}

std::vector<MatchedPlayer> MatchedPlayersCollection::Members() const {
    const std::scoped_lock lock(_mutex);
    return Model::Mapped(_members, [](const auto& entry) { return entry.second; });
}

MatchedPlayersCollection::Tally MatchedPlayersCollection::Totals() const {
    // Copies the whole tally under one lock, so its values belong to the same moment. Two separate
    // getter calls may still see different moments.
    const std::scoped_lock lock(_mutex);
    return _tally;
}

// `ExtendWith` calls this under the lock and only with new ids. The tally only grows, so removing
// or replacing a member would need it rebuilt.
void MatchedPlayersCollection::Register(const MatchedPlayer& player) {
    _members.insert_or_assign(player.PlayerId, player);
    const MatchedPlayerData& data = player.MatchedPlayerData;
    if (const auto division = data.DivisionIndex()) {
        _tally.divisions.Add(*division);
    }
    AddWeaponLevels(data.DropTeam(), _tally.weaponLevels);
    // A member without a stored count enters as 0 and pulls the minimum down to 0.
    _tally.battles.Add(data.PlayerBattlesCount());
    if (Text::EqualsIgnoreCase(data.PlayerTeam(), "a")) {
        ++_tally.firstTeam;
    }
    // The conditional picks the counter itself, not a copy, so the increment lands in the tally.
    ++(data.IsBot() ? _tally.bots : _tally.players);
}

void MatchedPlayersSummary::Collector::Add(int factionLevel, int battlesCount,
                                           const Model::MatchedPlayerDropTeam& dropTeam) {
    factionLevels.Add(factionLevel);
    battles.Add(battlesCount);
    sizes.Add(static_cast<int>(dropTeam.Members.size()));
    for (const auto& [slot, member] : dropTeam.Members) {
        characterLevels.Add(member.Character.GetProgressLevel());
        // Summed per robot, not per team: branches at 2, 3 and 1 add a single 6, and a robot
        // without perks adds 0.
        int perkTotal = 0;
        for (const auto& [branch, level] : member.Character.GetProgressPerksLevels()) {
            perkTotal = WrappingAdd(perkTotal, level);
        }
        perks.Add(perkTotal);
    }
    AddWeaponLevels(dropTeam, weaponLevels);
}

MatchedPlayersSummary MatchedPlayersSummary::Collector::Summary() const {
    // The values are matched to the fields by position and all have one type, so the compiler
    // won't notice a swap. Robot and weapon levels fall back to 1 and perks to 0 when none were
    // seen.
    return {ToInterval(sizes),    ToInterval(factionLevels),  ToInterval(battles), ToInterval(characterLevels, 1),
            ToInterval(perks, 0), ToInterval(weaponLevels, 1)};
}

} // namespace Qel::Lumo::Shared
