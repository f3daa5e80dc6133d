/*
 * Keeps players, configurations, settings and auth factors in standard containers, for as long as
 * the repositories live. The classes mostly supply plain lookups and appends, while the shared
 * base classes decide what may be stored and in which order. Several containers here rely on those
 * checks: versions only grow, and a setting's versions have no gaps. A player's transactions are
 * the whole record of that player, kept in the order in which they were saved.
 */
#include "meta_engine/server/persistence/in_memory_repositories.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Qel::Meta::Engine {
namespace {

// The public methods that touch the players take the lock themselves. The mutex is not recursive,
// so none of them may call another while holding it.
class InMemoryPlayersRepository final : public IPlayersRepository {
public:
    // Looks through all players for the exact name, case included.
    Maybe<PlayerId> FindPlayerIdByName(const std::string& name) override {
        const std::scoped_lock lock(_mutex);
        for (const auto& [id, holder] : _players) {
            if (holder.name == name) {
                return id;
            }
        }
        return {};
    }

    std::vector<FoundPlayer> FindPlayerByNamePart(const std::string& playerNamePart, int limit) override {
        const std::scoped_lock lock(_mutex);
        std::vector<FoundPlayer> hits;
        for (const auto& [id, holder] : _players) {
            // A limit of zero or less finds nobody. Once the limit is reached, the remaining
            // players are passed over without being matched.
            if (std::ssize(hits) < limit && holder.name && MatchesNamePart(id, *holder.name, playerNamePart)) {
                // Dereferencing the results needs at least one transaction. There is one, because
                // SaveTransaction adds the first in the same call that makes the holder. The times
                // are compared, so the order of saving does not matter.
                const auto [first, last] =
                    std::ranges::minmax_element(holder.transactions, {}, &Transaction::CreatedAt);
                hits.push_back({id, *holder.name, first->CreatedAt, last->CreatedAt});
            }
        }
        return hits;
    }

    Maybe<PersistedPlayer> FindPlayerById(const PlayerId& playerId) override {
        const std::scoped_lock lock(_mutex);
        const Holder* holder = _players.Find(playerId);
        // The snapshot stays empty, so the player has to be rebuilt from the full list of
        // transactions.
        return holder ? PersistedPlayer{{}, holder->transactions} : Maybe<PersistedPlayer>();
    }

    Maybe<Transaction> FindTransaction(const PlayerId& playerId, const TransactionId& transactionId) override {
        const std::scoped_lock lock(_mutex);
        const Holder* holder = _players.Find(playerId);
        const Maybe<std::size_t> index = holder ? FindBy(holder->indexById, transactionId) : std::nullopt;
        return index ? holder->transactions[*index] : Maybe<Transaction>();
    }

    // Pages count from 1. With 25 transactions and a page size of 10, page 2 holds indexes 10 to
    // 19, page 3 holds 20 to 24, and page 4 is empty but still reports a total of 25. An unknown
    // player gives an empty page with a total of 0.
    PlayerTransactionsPage FindTransactions(const PlayerId& playerId, int pageNumber, int pageSize) override {
        const std::int64_t start = PageStart(pageNumber, pageSize);
        const std::scoped_lock lock(_mutex);
        const Holder* holder = _players.Find(playerId);
        PlayerTransactionsPage page{pageNumber, {}, holder ? static_cast<int>(holder->transactions.size()) : 0};
        for (auto index = start; index < std::min<std::int64_t>(start + pageSize, page.TransactionsTotalCount);
             ++index) {
            page.Transactions.push_back(At(holder->transactions, index));
        }
        return page;
    }

    void SaveTransaction(const PlayerId& playerId, const Transaction& transaction,
                         const Maybe<std::string>& newPlayerName) override {
        const std::scoped_lock lock(_mutex);
        Holder& holder = _players[playerId];
        // Throws before anything of the holder changes, so a refused transaction leaves the
        // player's name, index and list as they were. It cannot throw for a holder that was just
        // made, which has no versions or ids.
        EnsureNotStored(playerId, transaction, holder.versions.contains(transaction.PlayerVersion),
                        holder.indexById.contains(transaction.Id));
        // Without a new name the player keeps the one it has.
        if (newPlayerName) {
            holder.name = newPlayerName;
        }
        holder.versions.insert(transaction.PlayerVersion);
        // The size before push_back is the position that the transaction is about to take: with
        // three stored, the new one gets index 3. Swapping these two lines would make the index
        // point one too far.
        holder.indexById.emplace(transaction.Id, holder.transactions.size());
        holder.transactions.push_back(transaction);
    }

    /// The transactions are at hand anyway, so a snapshot would never be read.
    void SaveSnapshot(const PlayerId&, const PlayerSnapshot&, const Transaction&) override {}

    // Name, transactions and index go together, so the player's versions and transaction ids may
    // be used again afterwards.
    void Delete(const PlayerId& playerId) override {
        const std::scoped_lock lock(_mutex);
        _players.erase(playerId);
    }

    void DeleteAll() override {
        const std::scoped_lock lock(_mutex);
        _players.clear();
    }

private:
    struct Holder {
        Maybe<std::string> name;
        std::vector<Transaction> transactions;
        // Positions in `transactions`. They stay right because that list only grows at its end;
        // removing or sorting entries would need a new index.
        std::unordered_map<TransactionId, std::size_t> indexById;
        std::set<Version> versions;
    };

    std::mutex _mutex;
    OrderedMap<PlayerId, Holder> _players;
};

// One version ties the three containers together: Append adds to each of them, and the last
// history entry tells which version is current.
class InMemoryGameConfigRepository final : public IGameConfigRepository {
public:
    std::vector<GameConfigHistoryEntry> GetHistory() override {
        throw NotImplementedException("The configurations in memory have no stored size.");
    }

private:
    Maybe<Version> CurrentVersion() override { return _history.empty() ? Maybe<Version>() : _history.back().Version; }
    Maybe<GameConfig> FindConfig(Version version) override { return FindBy(_configs, version); }
    Maybe<GameConfigSources> FindParts(Version version) override { return FindBy(_parts, version); }
    std::vector<GameConfigHistoryEntryV2> History() override { return _history; }

    // emplace would silently keep an old entry of the same version. SaveGameConfig calls this only
    // for a version above the current one, so the keys are new and the history stays sorted.
    void Append(const GameConfigWithParts& gameConfig, const GameConfigHistoryEntryV2& entry) override {
        _configs.emplace(entry.Version, gameConfig.Config);
        _parts.emplace(entry.Version, gameConfig.Parts);
        _history.push_back(entry);
    }

    std::map<Version, GameConfig> _configs;
    std::map<Version, GameConfigSources> _parts;
    std::vector<GameConfigHistoryEntryV2> _history;
};

class InMemorySettingsRepository final : public ISettingsRepository {
    Maybe<Document> FindPlain(const std::string& name) override { return FindBy(_plain, name); }
    void SetPlain(const std::string& name, const Document& value) override { _plain[name] = value; }
    // An unknown name gives an empty list, which operator[] also leaves in the map.
    std::vector<StoredSetting> VersionsOf(const std::string& name) override { return _versions[name]; }
    void Append(const std::string& name, const StoredSetting& setting) override { _versions[name].push_back(setting); }

    std::map<std::string, Document> _plain;
    // Version n of a setting is at index n - 1, as SaveSettings numbers them from 1 without gaps.
    std::map<std::string, std::vector<StoredSetting>> _versions;
};

class InMemoryAuthRepository final : public IAuthRepository {
public:
    // All or nothing: if even one of the factors has an owner, be it this same player, none is
    // added.
    bool AddAuthFactors(const PlayerId& playerId, const AuthFactors& newAuthFactors) override {
        if (!FindPlayersBy(newAuthFactors).empty()) {
            return false;
        }
        for (const auto& [kind, value] : newAuthFactors) {
            _owners.emplace(std::pair(kind, value), playerId);
        }
        return true;
    }

    void DeleteAll() override { _owners.clear(); }

private:
    Maybe<PlayerId> FindOwner(const AuthFactor& factor) override {
        return FindBy(_owners, std::pair(factor.Kind, factor.Value));
    }

    // A kind is repeated for each factor of that kind, and GetPlayerAuthFactorCountForTypes relies
    // on this to count factors rather than kinds.
    std::vector<AuthFactorKind> FactorKindsOf(const PlayerId& playerId) override {
        std::vector<AuthFactorKind> kinds;
        for (const auto& [factor, owner] : _owners) {
            if (owner == playerId) {
                kinds.push_back(factor.first);
            }
        }
        return kinds;
    }

    // The key is the whole factor, so a factor has at most one owner, while an owner may have many
    // factors.
    std::map<std::pair<AuthFactorKind, std::string>, PlayerId> _owners;
};

} // namespace

// Each call makes a separate set, so servers share data only if they are given the same one.
MetaRepositories MakeInMemoryRepositories() {
    return {std::make_shared<InMemoryPlayersRepository>(), std::make_shared<InMemoryGameConfigRepository>(),
            std::make_shared<InMemorySettingsRepository>(), std::make_shared<InMemoryAuthRepository>()};
}

} // namespace Qel::Meta::Engine
