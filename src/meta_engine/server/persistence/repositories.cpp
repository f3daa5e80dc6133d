/*
 * Holds the rules that are the same for every kind of storage; a storage supplies primitives such
 * as FindConfig, VersionsOf, FindOwner and Append. Publishing compares the new configuration with
 * the current one, lists the changed parts, and passes through the version check of SaveGameConfig
 * before the storage appends anything. Settings and transactions are guarded by versions: a writer
 * who worked from outdated data gets a PersistenceConcurrencyException instead of overwriting
 * newer data. Auth factors are grouped by the player who owns them.
 */
#include "meta_engine/server/persistence/repositories.h"

#include <algorithm>

#include "base/clock.h"
#include "base/fields.h"
#include "base/random.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

const Logger Log("PlayersRepository");

// The serialized form by which blueprints are compared. Two sets are equal when their bytes are,
// so part names and sources play no role.
Bytes ContentOf(const BlueprintsCollection& blueprints) {
    return ToMessagePack(ModelToDtoConverter::CreateGameConfigDto({blueprints}, true));
}

/// The one source whose part `isWanted` by name, or null.
const ModelDataSource<GameConfigPart>* FindSource(const GameConfigSources& sources, const auto& isWanted) {
    const auto holdsPart = [&](const auto& source) { return isWanted(source.Model.Name); };
    // Two matches throw rather than letting the first one win, since the caller could not tell
    // which part it got.
    Ensure::That(std::ranges::count_if(sources, holdsPart) <= 1, "More than one game config part has that name");
    const auto found = std::ranges::find_if(sources, holdsPart);
    // The pointer leads into `sources`, which must outlive it.
    return found == sources.end() ? nullptr : &*found;
}

const ModelDataSource<GameConfigPart>* FindSourceOf(const GameConfigSources& sources, const std::string& partName) {
    return FindSource(sources, [&](const std::string& name) { return name == partName; });
}

// Tells what happened to each part, by exact name. From parts A and B to a changed B and a new C,
// it gives B updated, C added and then A deleted. Unchanged parts are left out, and with nothing
// before, every part is added.
std::vector<GameConfigPartAction> ActionsBetween(const GameConfigSources& before, const GameConfigSources& after) {
    std::vector<GameConfigPartAction> actions;
    for (const auto& [sourceName, data, part] : after) {
        if (const auto* old = FindSourceOf(before, part.Name); !old) {
            actions.push_back({part.Name, GameConfigPartActionType::Added});
        } else if (ContentOf(old->Model.Blueprints) != ContentOf(part.Blueprints)) {
            actions.push_back({part.Name, GameConfigPartActionType::Updated});
        }
    }
    for (const auto& [sourceName, data, part] : before) {
        if (!FindSourceOf(after, part.Name)) {
            actions.push_back({part.Name, GameConfigPartActionType::Deleted});
        }
    }
    return actions;
}

} // namespace

// A storage calls this before it writes, with what it found out about the transaction's version
// and id. If both are taken, the version is the one reported.
void IPlayersRepository::EnsureNotStored(const PlayerId& playerId, const Transaction& transaction, bool isVersionStored,
                                         bool isIdStored) {
    if (!isVersionStored && !isIdStored) {
        return;
    }
    const std::string problem = isVersionStored ? "Player with specified version was stored early"
                                                : "Player transaction with specified identifier was stored early";
    Log.E(Format("{0} (player_id={1},player_version={2},transaction_id={3})", problem, playerId,
                 transaction.PlayerVersion, transaction.Id));
    throw PersistenceConcurrencyException(problem + ".");
}

// Index of the first entry on a page, counted from 1: page 3 of size 20 starts at 40. A negative
// size counts as 0, and the product is made in 64 bits, so large pages do not overflow.
std::int64_t IPlayersRepository::PageStart(int pageNumber, int pageSize) {
    Ensure::That(pageNumber > 0, "Page number should be > 0");
    return std::int64_t{std::max(pageSize, 0)} * (pageNumber - 1);
}

// The part may be anywhere in the name, so "Ann" finds "Joanna", but an id must match as a whole.
// Both ignore case. An empty part matches every name.
bool IPlayersRepository::MatchesNamePart(const PlayerId& playerId, const std::string& name, const std::string& part) {
    return Text::ToLower(name).find(Text::ToLower(part)) != std::string::npos ||
           Text::EqualsIgnoreCase(playerId.Value(), part);
}

GameConfig IGameConfigRepository::GetGameConfig(Version configVersion) {
    Maybe<GameConfig> config = FindConfig(configVersion);
    if (!config) {
        throw InvalidOperationException(Format("Game config not found (requested_version={0})", configVersion));
    }
    return *std::move(config);
}

// Gives the current version only, not the ones between: a caller that knows 3 while 7 is current
// gets 7. One that knows 7 or higher gets nothing.
Maybe<Versioned<GameConfig>> IGameConfigRepository::FindUpdateAfter(Maybe<Version> knownVersion) {
    const Maybe<Version> current = CurrentVersion();
    if (!current || (knownVersion && *knownVersion >= *current)) {
        return {};
    }
    return Versioned<GameConfig>{GetGameConfig(*current), *current};
}

Maybe<Versioned<GameConfigWithParts>> IGameConfigRepository::FindCurrentGameConfigWithParts() {
    const Maybe<Version> current = CurrentVersion();
    Maybe<GameConfigSources> parts = current ? FindParts(*current) : std::nullopt;
    // Covers both no current version and a current one without stored parts.
    if (!parts) {
        return {};
    }
    return Versioned<GameConfigWithParts>{{GetGameConfig(*current), *std::move(parts)}, *current};
}

GameConfigPart IGameConfigRepository::GetPart(std::string_view partName, Version partVersion) {
    // An unknown version is treated as one without parts, so it ends in the same exception as an
    // unknown name.
    const GameConfigSources sources = FindParts(partVersion).GetOrElse(GameConfigSources());
    // Case is ignored here, unlike when changes are listed, so parts whose names differ only in
    // case make this lookup throw.
    const auto* source =
        FindSource(sources, [&](const std::string& name) { return Text::EqualsIgnoreCase(name, partName); });
    if (!source) {
        throw InvalidOperationException(
            Format("Game config part not found (name={0},version={1})", partName, partVersion));
    }
    // Returned by value, because `source` points into the local `sources`.
    return source->Model;
}

// Newest first, with pages counted from 0, unlike PageStart. With 25 entries and a size of 10,
// page 0 holds indexes 24 down to 15, page 2 holds 4 down to 0, and page 3 starts at -6 and is
// empty. A negative page number gives the first page.
GameConfigHistoryPage IGameConfigRepository::GetHistoryV2(int pageNumber, int pageSize) {
    const std::vector<GameConfigHistoryEntryV2> history = History();
    GameConfigHistoryPage page{static_cast<int>(history.size())};
    const std::int64_t skipped = std::max<std::int64_t>(std::int64_t{pageNumber} * pageSize, 0);
    for (auto index = page.TotalEntries - 1 - skipped; index >= 0 && std::ssize(page.Entries) < pageSize; --index) {
        page.Entries.push_back(At(history, index));
    }
    return page;
}

void IGameConfigRepository::SaveGameConfig(const GameConfigWithParts& gameConfig,
                                           const GameConfigChangeSet& changeSet) {
    // With nothing stored, the new version is compared with a default Version, so the first one
    // must be above that. Gaps between versions are allowed.
    Ensure::That(CurrentVersion().GetOrElse(Version()) < changeSet.Version,
                 "Version can't be less or equal then actual config version.");
    GameConfigHistoryEntryV2 entry{changeSet.Version, changeSet.Timestamp, changeSet.Author};
    for (const auto& [partName, action] : changeSet.Actions) {
        const auto* source = FindSourceOf(gameConfig.Parts, partName);
        // A deleted part is no longer among the new sources, so its entry has no source name.
        entry.Parts.push_back({partName, action, source ? source->Name : Maybe<std::string>()});
    }
    Append(gameConfig, entry);
}

// Publishing the same blueprints again stores nothing and returns the current version, even if the
// author or the division into parts differs.
Version IGameConfigRepository::Publish(const GameConfigWithParts& gameConfig, const std::string& author) {
    const Maybe<Version> current = CurrentVersion();
    if (current && ContentOf(GetGameConfig(*current).Blueprints) == ContentOf(gameConfig.Config.Blueprints)) {
        return *current;
    }
    const Version last = current.GetOrElse(Version());
    SaveGameConfig(gameConfig, {last.Next(), Clock::UtcNow(), author,
                                ActionsBetween(FindParts(last).GetOrElse(GameConfigSources()), gameConfig.Parts)});
    return last.Next();
}

// Reads the plain settings, which are kept apart from the versioned ones below. A name that is not
// stored gives an empty result.
Maybe<std::int32_t> ISettingsRepository::GetIntegerSetting(const std::string& name) {
    return FindPlain(name).Map([](const Document& value) { return FromDocument<std::int32_t>(value); });
}

OrderedMap<std::string, StoredSetting>
ISettingsRepository::GetActualSettings(const std::vector<std::string>& settingNames) {
    OrderedMap<std::string, StoredSetting> settings;
    for (const std::string& name : settingNames) {
        // Names without a stored version are left out of the result; the last version is the
        // actual one.
        if (const auto versions = VersionsOf(name); !versions.empty()) {
            settings.insert({name, versions.back()});
        }
    }
    return settings;
}

// A known version of 0 means that the writer has seen no value yet. With three versions stored,
// knowing 3 appends version 4, knowing 2 is refused as outdated, and knowing 4 is refused as not
// found.
void ISettingsRepository::SaveSettings(const OrderedMap<std::string, SettingUpdate>& settings, DateTime now,
                                       const std::string& author) {
    for (const auto& [name, update] : settings) {
        const std::vector<StoredSetting> versions = VersionsOf(name);
        const std::int32_t known = update.LastKnownVersion;
        if (known < 0 || known > std::ssize(versions)) {
            throw InvalidOperationException(Format("Setting value not found: setting={0}, version={1}", name, known));
        }
        // Compared with the version that the writer knew, and before the check for newer ones. A
        // writer who sends back a setting unchanged is therefore not refused when somebody else
        // has updated it meanwhile.
        if (known > 0 && At(versions, known - 1).Value == update.NewValue) {
            continue;
        }
        if (known < std::ssize(versions)) {
            throw PersistenceConcurrencyException("Setting with specified version has been updated early");
        }
        // `known` equals the number of stored versions here, so the new number follows the last
        // without a gap.
        Append(name, {known + 1, now, author, update.NewValue});
    }
}

AuthorizedPlayer IAuthRepository::CreateNewPlayer(const AuthFactors& factors) {
    AuthorizedPlayer player{PlayerId(Guid::NewGuid().ToString()), factors};
    // The new id exists only in this call until the factors are stored with it, so a refusal
    // leaves no player to clean up.
    if (!AddAuthFactors(player.PlayerId, factors)) {
        throw PersistenceConcurrencyException("Auth factor belongs to another player.");
    }
    return player;
}

// Factors without an owner drop out. The result is empty if nobody owns any, and has several
// players if the factors belong to different ones.
AuthorisedPlayers IAuthRepository::FindPlayersBy(const AuthFactors& factors) {
    OrderedMap<PlayerId, AuthFactors> factorsByOwner;
    for (const AuthFactor& factor : factors) {
        FindOwner(factor).Just([&](const PlayerId& owner) { factorsByOwner[owner].push_back(factor); });
    }
    AuthorisedPlayers players;
    for (const auto& [owner, usedFactors] : factorsByOwner) {
        players.push_back({owner, usedFactors});
    }
    return players;
}

// Only the kinds in `factors` matter, not their values: a player with two factors of a listed kind
// and one of another kind gives 2.
std::int64_t IAuthRepository::GetPlayerAuthFactorCountForTypes(const PlayerId& playerId, const AuthFactors& factors) {
    return std::ranges::count_if(FactorKindsOf(playerId), [&](AuthFactorKind kind) {
        return std::ranges::find(factors, kind, &AuthFactor::Kind) != factors.end();
    });
}

} // namespace Qel::Meta::Engine
