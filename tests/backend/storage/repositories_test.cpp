/*
 * Holds the repositories to their contract, first the in-memory and SQLite ones by the same tests,
 * then SQLite alone for what concerns files: secrets, permissions and damage. The last test goes
 * through the whole local gateway and restarts it on one folder, to show that the player and the
 * configuration's version carry over.
 */
#include <fstream>

#include "backend/host/local_gateway.h"
#include "backend/storage/sqlite_repositories.h"
#include "base/clock.h"
#include "base/files.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using namespace Testing;

const DateTime Noon(2026, 1, 5, 12);

// The time follows from the version, so version 25 is stamped 12:00:25 and a test can tell from a
// time which transaction it came from.
Transaction TransactionOf(int version, const std::string& id) {
    return {TransactionId(id), "Test", Noon.AddSeconds(version), Version(1), Version(version)};
}

// The part's source is items.yaml whatever its name, so another part name alone makes different
// content with the same blueprints.
GameConfigWithParts ConfigOf(int blueprintsCount, const std::string& partName = "Items") {
    const GameConfig config = TestConfig(blueprintsCount);
    return {config, {{"items.yaml", {}, {partName, config.Blueprints}}}};
}

/// What holds of the stores in memory and on disk alike.
struct Repositories : testing::TestWithParam<bool> {
    LogGuard log;
    TemporaryFolder folder;
    // Declared after the folder, so it is opened once the folder exists and closed before the
    // folder is deleted.
    MetaRepositories store = GetParam() ? OpenSqliteRepositories(folder.Path()) : MakeInMemoryRepositories();
};

INSTANTIATE_TEST_SUITE_P(, Repositories, testing::Bool(),
                         [](const auto& info) { return info.param ? "Sqlite" : "InMemory"; });

TEST_P(Repositories, AVersionOrAnIdIsStoredOnce) {
    IPlayersRepository& players = *store.Players;
    const PlayerId id("p1");
    // The quote and the statement behind it would drop the table if the name were pasted into SQL.
    // The Cyrillic letters serve the search below, which must ignore case where SQLite's built-in
    // LIKE folds ASCII letters only.
    const std::string name = "Жук'); DROP TABLE names;--";
    players.SaveTransaction(id, TransactionOf(1, "t1"), name);

    // First a taken version with a new id, then a new version with a taken id, so that each rule
    // is tested without the other.
    EXPECT_EQ(ThrownMessage([&] { players.SaveTransaction(id, TransactionOf(1, "t2"), "Lost"); }),
              "Player with specified version was stored early.");
    EXPECT_EQ(ThrownMessage([&] { players.SaveTransaction(id, TransactionOf(2, "t1"), "Lost"); }),
              "Player transaction with specified identifier was stored early.");
    EXPECT_EQ(log.TakeErrors("was stored early"), 2);
    EXPECT_EQ(players.FindPlayerIdByName(name), id);
    // A refused transaction must not leave its name behind either.
    EXPECT_FALSE(players.FindPlayerIdByName("Lost"));

    for (int version = 2; version <= 25; ++version) {
        // No name is passed from here on, and the player is still found by the first one below.
        players.SaveTransaction(id, TransactionOf(version, Format("t{0}", version)), {});
    }
    // Pages count from 1 and run from the oldest: of 25 transactions in tens, page 3 holds t21 to
    // t25.
    const PlayerTransactionsPage page = players.FindTransactions(id, 3, 10);
    EXPECT_EQ(page.TransactionsTotalCount, 25);
    EXPECT_EQ(page.Transactions.size(), 5U);
    EXPECT_EQ(page.Transactions.at(0).Id, TransactionId("t21"));
    EXPECT_EQ(players.FindPlayerByNamePart("жУК", 5).at(0).UpdatedAt, Noon.AddSeconds(25));
    // An id is looked up within its player, so p1's t1 does not exist for p2.
    EXPECT_FALSE(players.FindTransaction(PlayerId("p2"), TransactionId("t1")));

    players.Delete(id);
    EXPECT_FALSE(players.FindPlayerById(id));
    EXPECT_TRUE(players.FindPlayerByNamePart("p1", 5).empty());
}

TEST_P(Repositories, TheConfigurationsVersionRisesWithItsContentAndOldOnesStay) {
    IGameConfigRepository& configs = *store.GameConfigs;
    EXPECT_FALSE(configs.FindUpdateAfter({}));
    EXPECT_EQ(configs.Publish(ConfigOf(3), "Ann"), Version(1));
    // Publishing the same content again gives back the version it already has.
    EXPECT_EQ(configs.Publish(ConfigOf(3), "Ann"), Version(1));
    EXPECT_EQ(configs.Publish(ConfigOf(4), "Ann"), Version(2));
    // The three blueprints equal those of version 1, but the part's name differs from the current
    // content, so a new version is due.
    EXPECT_EQ(configs.Publish(ConfigOf(3, "Things"), "Bob"), Version(3));

    // A version that is already stored can't be written over.
    EXPECT_THROW(configs.SaveGameConfig(ConfigOf(5), {Version(3)}), InvalidOperationException);
    EXPECT_FALSE(configs.FindUpdateAfter(Version(3)));
    EXPECT_EQ(configs.GetGameConfig(Version(2)).Blueprints.Count(), 4);
    // Part names are matched without regard to case.
    EXPECT_EQ(configs.GetPart("ITEMS", Version(2)).Blueprints.Count(), 4);
    EXPECT_EQ(configs.FindCurrentGameConfigWithParts()->Value.Parts.at(0).Model.Name, "Things");

    // Newest first: entry 0 is version 3, where Items gave way to Things and so counts as deleted,
    // and entry 1 is version 2, where Items was changed.
    const GameConfigHistoryPage history = configs.GetHistoryV2(0, 2);
    ASSERT_EQ(history.Entries.size(), 2U);
    EXPECT_EQ(history.Entries[0].Parts.at(0).Source, std::string("items.yaml"));
    EXPECT_EQ(history.Entries[0].Parts.at(1).Action, GameConfigPartActionType::Deleted);
    EXPECT_EQ(history.Entries[1].Parts.at(0).Action, GameConfigPartActionType::Updated);

    if (!GetParam()) {
        EXPECT_THROW(configs.GetHistory(), NotImplementedException);
        return;
    }
    // Runs from the oldest, the other way round from GetHistoryV2, so index 2 is version 3.
    const std::vector<GameConfigHistoryEntry> summaries = configs.GetHistory();
    ASSERT_EQ(summaries.size(), 3U);
    EXPECT_EQ(summaries[2].Version, Version(3));
    EXPECT_EQ(summaries[2].Author, "Bob");
    EXPECT_EQ(summaries[1].BlueprintsCount, 4);
    EXPECT_EQ(summaries[2].BlueprintsCount, 3);
    EXPECT_GT(summaries[1].Size, summaries[0].Size);
    EXPECT_LE(summaries[0].CreatedAt, summaries[2].CreatedAt);
}

TEST_P(Repositories, SettingsAreUpdatedFromTheirLastVersionOnly) {
    ISettingsRepository& settings = *store.Settings;
    // Saves on the ground of the version that the writer last knew, and returns the refusal's
    // message, or an empty string when the save went through.
    const auto save = [&](int known, int value) {
        return ThrownMessage([&] { settings.SaveSettings({{"limit", {known, value}}}, Noon, "Ann"); });
    };
    EXPECT_EQ(save(0, 10), "");
    EXPECT_EQ(save(0, 10), "Setting with specified version has been updated early");
    // The value is unchanged, so the version stays 1 and the next save may name 1 again. That one
    // brings 20 and makes version 2, while 5 was never stored.
    EXPECT_EQ(save(1, 10), "");
    EXPECT_EQ(save(1, 20), "");
    EXPECT_EQ(save(5, 30), "Setting value not found: setting=limit, version=5");

    const auto actual = settings.GetActualSettings({"limit", "absent"});
    EXPECT_EQ(actual.size(), 1U);
    EXPECT_EQ(actual.at("limit").Version, 2);
    EXPECT_EQ(actual.at("limit").Value.AsInt(), 20);
}

TEST(Sqlite, FactorsAreFoundAgainButCannotBeReadFromTheFiles) {
    const TemporaryFolder folder;
    const AuthFactors factors = {InternalAuthFactor("my-device-secret")};
    // The repositories are a temporary here and are gone by the end of the statement, so what
    // follows reads from the disk.
    const AuthorizedPlayer created = OpenSqliteRepositories(folder.Path()).Auth->CreateNewPlayer(factors);

    const MetaRepositories store = OpenSqliteRepositories(folder.Path());
    EXPECT_EQ(store.Auth->FindPlayersBy(factors).at(0).PlayerId, created.PlayerId);
    // Counts by the factor's type, so the value "any" need not match the stored one.
    EXPECT_EQ(store.Auth->GetPlayerAuthFactorCountForTypes(created.PlayerId, {InternalAuthFactor("any")}), 1);
    // A factor that already leads to one player can't be given to another.
    EXPECT_FALSE(store.Auth->AddAuthFactors(PlayerId("thief"), factors));
    // The store is still open, so files that SQLite may keep beside the database are searched too.
    for (const auto& file : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(Files::ReadText(file).find("my-device-secret"), std::string::npos);
        EXPECT_EQ(file.status().permissions() & std::filesystem::perms::others_all, std::filesystem::perms::none);
    }
}

TEST(Sqlite, ADamagedFileIsReportedByItsNameAndCanBeSetAside) {
    const std::function<void(const std::filesystem::path&)> damages[] = {
        [](const std::filesystem::path& file) {
            // Opening for both reading and writing keeps the rest of the file. The 18 bytes cover
            // the 16-byte signature that every SQLite file begins with.
            std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write("overwritten header", 18);
        },
        [](const std::filesystem::path& file) {
            // The signature stays intact here, so the damage has to be noticed by the missing
            // half.
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        },
    };
    for (const auto& damage : damages) {
        const TemporaryFolder folder;
        const auto first = OpenSqliteRepositories(folder.Path()).Auth->CreateNewPlayer({InternalAuthFactor("d")});
        damage(StoreFileIn(folder.Path()));
        EXPECT_THAT(ThrownMessage<DamagedStoreException>([&] { return OpenSqliteRepositories(folder.Path()); }),
                    testing::HasSubstr(StoreFileIn(folder.Path()).string() + " is damaged"));

        EXPECT_EQ(SetAsideDamagedStore(folder.Path()), folder.Path() / "meta.sqlite.damaged");
        const MetaRepositories afresh = OpenSqliteRepositories(folder.Path());
        EXPECT_TRUE(afresh.Auth->FindPlayersBy({InternalAuthFactor("d")}).empty());
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "meta.sqlite.damaged"));
    }
}

TEST(LocalGateway, ThePlayerSurvivesRestartsAndAChangeOfTheTables) {
    const LogGuard log;
    const TemporaryFolder folder;
    // Returns the player after `commandsCount` commands, and the version of the configuration that it is on.
    const auto play = [&](int blueprintsCount, int commandsCount) {
        GatewayClient client(OpenLocalGateway(folder.Path(), {TestRules(), ConfigOf(blueprintsCount)}));
        PlayerManager manager(client, NullGatewayClientConfigCache::Instance());
        // The login is a new one at every start, and the same player must come back all the same.
        PlayerSnapshot player = Await(manager.Auth({InternalAuthFactor::Generate()}));
        for (int command = 0; command < commandsCount; ++command) {
            player = Await(manager.ExecuteCommand(Earn(1)));
        }
        return std::pair(player, manager.GetConfig().Version.Value);
    };

    const PlayerSnapshot first = play(3, 22).first;
    const PersistedPlayer stored = *OpenSqliteRepositories(folder.Path()).Players->FindPlayerById(first.Id);
    // Creation and 22 commands make 23 transactions. The snapshot is of version 20, and the three
    // after it, 21 to 23, are what is loaded with it.
    EXPECT_EQ(stored.Snapshot->Version, Version(20));
    EXPECT_EQ(stored.Transactions.size(), 3U);

    const auto [again, sameVersion] = play(3, 0);
    EXPECT_EQ(Dump(again), Dump(first));
    EXPECT_EQ(sameVersion, 1);

    const auto [changed, nextVersion] = play(4, 1);
    // The 22 earned before the restarts and 1 more under the new tables.
    EXPECT_EQ(GoldOf(changed), 23);
    EXPECT_EQ(nextVersion, 2);
}

} // namespace
} // namespace Qel::Lumo::Backend
