/*
 * Checks that a player never grows beyond the length a server may save, and that transaction ids
 * of clients and battles stay apart. The fixture offers a command that enlarges the player by as
 * much text as a test wants. Each test builds servers on the same rules and repositories, so a
 * fresh server shows what was really stored. Limits are set relative to the packed length of a new
 * player.
 */
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/meta_server.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

/// Keeps its text in an item of its own, as no checked command would.
struct NoteCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Testing.NoteCommand";

    std::string Text;

    void Describe(Fields& fields) { fields("Text", Text); }
};

// Packs the player as a record and counts the bytes, so that tests can compare a player with the
// limit.
std::size_t LengthOf(const Versioned<PlayerSnapshot>& player) {
    return MsgPackSerializer::Instance()
        .SerializeToByteArray(ModelToDtoConverter::CreatePlayerSnapshotDto(player))
        .size();
}

struct BoundedSaves : testing::Test {
    BoundedSaves() {
        repositories.GameConfigs->Publish({TestConfig()}, "test");
        // Each note goes into a new item, so notes add up instead of replacing one another.
        rules->Commands.RegisterCommand<NoteCommand>([](Context& context, const NoteCommand& command) {
            context.Player.Items().New().Set("note", command.Text);
        });
    }

    LogGuard log;
    const PlayerId id{"p1"};
    std::shared_ptr<MetaRules> rules = TestRules();
    MetaRepositories repositories = MakeInMemoryRepositories();
};

TEST_F(BoundedSaves, AnOperationThatWouldMakeTheSaveTooLongFailsAndThePlayerStays) {
    // This server creates the player in the shared repositories, and the server under test then
    // works on that same player.
    const std::size_t created =
        LengthOf(MetaServer(rules, repositories).Session(id).GetPlayer(OperationSource::GameClient));
    const std::size_t limit = created + 5000;
    MetaServer server(rules, repositories, {.SavePlayerSnapshotStep = 1, .MaxRecordLength = limit});
    PlayerSession& session = server.Session(id);
    // Gives the message of the error, or empty text when the command succeeds. The transaction id
    // is fixed, so the test can ask later whether it left a trace.
    const auto note = [&](OperationSource source, std::size_t length) {
        return ThrownMessage(
            [&] { session.ExecuteCommand(source, TransactionId("grows"), NoteCommand{{}, std::string(length, 'n')}); });
    };

    // Each of these fits, but the player grows with every one.
    int notes = 0;
    Versioned<PlayerSnapshot> before = session.GetPlayer(OperationSource::GameClient);
    for (std::string refusal; refusal.empty(); ++notes) {
        // Read ahead of each command, so that after the refusal it holds the player as the last
        // accepted note left it.
        before = session.GetPlayer(OperationSource::GameClient);
        refusal = ThrownMessage([&] {
            session.ExecuteCommand(OperationSource::GameClient, TransactionId(Format("n{0}", notes)),
                                   NoteCommand{{}, std::string(1000, 'n')});
        });
        if (!refusal.empty()) {
            EXPECT_THAT(refusal, testing::StartsWith("The player would be too long to be saved")) << notes;
        }
    }
    // The refused attempt is counted too: four notes of 1000 characters and their overhead fit
    // into the 5000 spare bytes, and the fifth does not.
    EXPECT_EQ(notes, 5);
    // Changes that are too long by themselves get an error of their own, and commands from the
    // game server are bound by the limit as well.
    EXPECT_THAT(note(OperationSource::GameServer, 2 * limit), testing::StartsWith("The changes are too long"));

    EXPECT_FALSE(session.FindTransaction(TransactionId("grows")));
    EXPECT_EQ(Dump(session.GetPlayer(OperationSource::GameClient).Value), Dump(before.Value));
    // A new server knows only what the repositories hold, so this compares the stored state and
    // not the session's copy.
    const Versioned<PlayerSnapshot> restored =
        MetaServer(rules, repositories).Session(id).GetPlayer(OperationSource::GameClient);
    EXPECT_EQ(restored.Version, before.Version);
    EXPECT_LE(LengthOf(restored), limit);
}

// A session sizes a command by what its events add to the player that it packed last: it packs again once the
// player may have changed behind it.
TEST_F(BoundedSaves, ASessionThatLostARaceSizesThePlayerItReadsAnew) {
    const std::size_t limit =
        LengthOf(MetaServer(rules, repositories).Session(id).GetPlayer(OperationSource::GameClient)) + 5000;
    MetaServer server(rules, repositories, {.MaxRecordLength = limit});
    MetaServer other(rules, repositories, {.MaxRecordLength = limit});
    const auto note = [&](MetaServer& on, std::string_view transactionId) {
        return ThrownMessage([&] {
            on.Session(id).ExecuteCommand(OperationSource::GameClient, TransactionId(std::string(transactionId)),
                                          NoteCommand{{}, std::string(1000, 'n')});
        });
    };

    // After this note the first server knows a player with one note, and that knowledge goes stale
    // as the other server adds three more.
    EXPECT_EQ(note(server, "a1"), "");
    for (const std::string_view transactionId : {"b1", "b2", "b3"}) {
        EXPECT_EQ(note(other, transactionId), "");
    }
    // The first server still builds on its old version, so storing fails and nothing is added.
    EXPECT_EQ(note(server, "a2"), "Player with specified version was stored early.");
    EXPECT_EQ(log.TakeErrors("was stored early"), 1);
    // Four notes are stored by now, and a fifth exceeds the limit. Sized by the old player, it
    // would count as the second and pass.
    EXPECT_THAT(note(server, "a2"), testing::StartsWith("The player would be too long to be saved"));
    EXPECT_LE(LengthOf(MetaServer(rules, repositories).Session(id).GetPlayer(OperationSource::GameClient)), limit);
}

TEST_F(BoundedSaves, ABattlesIdsAreItsOwnWhateverAClientClaimed) {
    MetaServer server(rules, repositories);
    PlayerSession& session = server.Session(id);
    session.GetPlayer(OperationSource::GameClient);
    const TransactionId game("arena#1");

    // Client and battle use the same id, yet both commands count. Only the battle's repeat is
    // ignored, so the gold is 1 + 10 = 11.
    session.ExecuteCommand(OperationSource::GameClient, game, Earn(1));
    session.ExecuteCommand(OperationSource::GameServer, game, Earn(10));
    session.ExecuteCommand(OperationSource::GameServer, game, Earn(10));
    EXPECT_EQ(GoldOf(session.GetPlayer(OperationSource::GameClient).Value), 11) << "each once";
    // A client that asks finds its own command first, and the battle's where it has none.
    EXPECT_EQ(session.GetTransaction(game).PlayerVersion, Version(2));
    session.ExecuteCommand(OperationSource::GameServer, TransactionId("arena#2"), Earn(100));
    // The three distinct commands led to versions 2, 3 and 4; the repeated one added no version.
    EXPECT_EQ(session.GetTransaction(TransactionId("arena#2")).PlayerVersion, Version(4));

    // A client may not claim an id with the battle prefix, one of 65 characters, one with a tab,
    // an empty one or one with bytes outside ASCII.
    for (const std::string& claimed : {std::string("battle/arena#3"), std::string(65, 'x'), std::string("a\tb"),
                                       std::string(), std::string("\xc3\xa9")}) {
        EXPECT_THROW(TransactionIds::OfClient(claimed), ArgumentException) << claimed;
    }
    // Letters, digits and spaces are accepted and kept as they are.
    EXPECT_EQ(TransactionIds::OfClient("Name 0 1").Value(), "Name 0 1");
}

} // namespace
} // namespace Qel::Meta::Engine
