// What hostile clients sent the built host as commands, each as it was found: over its real sockets, into its real
// SQLite, while an honest player goes on.
#include <thread>

#include "backend/storage/sqlite_repositories.h"
#include "backend/support/host_under_attack.h"
#include "backend/support/hostile_peers.h"
#include "backend/support/store_damage.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "meta_engine/support/test_rules.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/tutorial.h"
#include "platform/support/test_socket.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using namespace Testing;

/// A client over its own connection, which sends requests as it likes.
struct RawClient {
    // Logs in before the constructor returns, so each request sent through transport afterwards
    // comes from a known player.
    RawClient(int port, const char* device)
        : transport(std::make_shared<GatewayTransport>(
              GatewayTransportOptions{"127.0.0.1", port, ChannelCompression::Lz4, TimeSpan::FromMinutes(1)})) {
        Await(manager.Auth({InternalAuthFactor(device)}));
    }
    ~RawClient() { client.Dispose(); }

    /// Why the command in that form was refused; empty when it was not.
    std::string Refusal(ExecuteCommandRpc::Request request) {
        // Goes straight to the transport, past PlayerManager, so a test can alter fields of the
        // request that the manager would fill in itself.
        return ThrownMessage([&] { Await(transport->Send<ExecuteCommandRpc>(std::move(request))); });
    }

    // The members are built in this order: client needs transport, and manager needs client.
    // Transport is also kept here because Refusal sends on it directly.
    const std::shared_ptr<GatewayTransport> transport;
    GatewayClient client{transport};
    PlayerManager manager{client, NullGatewayClientConfigCache::Instance()};
};

// Adds to the attacked host and its honest player one way to read a refusal. The tests compare the
// whole text, so a command refused for some other reason fails them too.
struct HostileCommands : HostUnderAttack {
    std::string Refusal(TcpPlayer& player, const AnyCommand& command, Maybe<TransactionId> transactionId = {}) {
        // An empty string means that the command was accepted, since nothing was thrown.
        return ThrownMessage([&] { Await(player.manager.ExecuteCommand(command, std::move(transactionId))); });
    }
};

TEST_F(HostileCommands, ASaveCannotGrowPastLoading) {
    auto mallory = std::make_unique<TcpPlayer>(host.GatewayPort(), "mallory");
    // One step name of 900 KB. If the save kept each of the 100 sent below, it would grow by about
    // 90 MB.
    const Model::TutorialStepMarkAsCompletedCommand long_{{}, {std::string(900 * Sizes::KB, 's')}};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Refusal(*mallory, long_), "There is no such tutorial step");
        ann.Plays();
    }
    // A real step travels with a made-up one. The command must fail as a whole, which the check of
    // meta_s1_welcome below confirms.
    EXPECT_EQ(Refusal(*mallory, Model::TutorialStepMarkAsCompletedCommand{{}, {"meta_s1_welcome", "made_up"}}),
              "There is no such tutorial step");
    // The command itself is a plain one; only the length of its id, far above 64, is at fault.
    EXPECT_EQ(Refusal(*mallory, Model::RateUsIncCommand{}, TransactionId(std::string(900 * Sizes::KB, 't'))),
              "A transaction id is 1 to 64 printed ASCII characters");
    // This id has 8 characters, well within 64, so only the rule on printed characters can refuse
    // it.
    EXPECT_EQ(Refusal(*mallory, Model::RateUsIncCommand{}, TransactionId("new\nline")),
              "A transaction id is 1 to 64 printed ASCII characters");

    // Mallory stays as before, and can be loaded and looked at.
    const Model::LumoPlayer player = mallory->Player();
    EXPECT_FALSE(player.Tutorial.IsStepFinished("meta_s1_welcome"));
    const auto profiles = Await(ann.client.OtherPlayers.GetPlayers({mallory->id}));
    EXPECT_EQ(profiles.size(), 1U);
    // The same step is accepted when it comes alone, so the earlier refusal was due to its
    // companion and left the player usable.
    EXPECT_EQ(Refusal(*mallory, Model::TutorialStepMarkAsCompletedCommand{{}, {"meta_s1_welcome"}}), "");
    EXPECT_TRUE(mallory->Player().Tutorial.IsStepFinished("meta_s1_welcome"));
    // Destroys Mallory's client first, so that the memory measured next no longer includes a
    // connection in use.
    mallory.reset();
    EXPECT_TRUE(MemoryComesBack()) << host.ResidentMemory() << " bytes, from " << baseline;
    ann.Plays();
}

TEST_F(HostileCommands, TheMetaTutorialEndsOnlyAfterItsSteps) {
    const auto finish = Model::TutorialStepMarkAsCompletedCommand::Finish();
    EXPECT_EQ(Refusal(ann, finish), "The meta tutorial has steps left");
    for (const char* step : {"meta_s1_welcome", "meta_s2_hangar", "meta_s3_upgrade", "meta_s4_quests"}) {
        EXPECT_EQ(Refusal(ann, Model::TutorialStepMarkAsCompletedCommand{{}, {step}}), "");
    }
    // Four steps are done and the end is still refused: meta_s5_battle and the steps named below
    // are missing.
    EXPECT_EQ(Refusal(ann, finish), "The meta tutorial has steps left");
    EXPECT_FALSE(ann.Player().Tutorial.IsFinished());
    // The features that it unlocks, and the battle tutorial, are steps too.
    EXPECT_EQ(Refusal(ann, Model::TutorialStepMarkAsCompletedCommand{{}, {"Squads", "core.tutorial_completed"}}), "");
    // The last step and the finishing mark share one command, so a step counts for the mark that
    // follows it in the same list.
    EXPECT_EQ(Refusal(ann, Model::TutorialStepMarkAsCompletedCommand{{}, {"meta_s5_battle", "metatutorialfinished"}}),
              "");
    EXPECT_TRUE(ann.Player().Tutorial.IsFinished());
}

// The game shows no advertisement, so the slot's boxes for one are never given.
TEST_F(HostileCommands, NoBoxForAnAdvertisementThatWasNeverShown) {
    TcpPlayer mallory(host.GatewayPort(), "mallory");
    int boxes = 0;
    for (int i = 0; i < 10; ++i) {
        // Each round uses a new track id, from ad0 to ad9, so a refusal can't be put down to an id
        // that was used before.
        const Model::BuyLootBoxShopSlotCommand watched{
            .SlotId = "free", .Amount = 1, .VideoAdTrackId = Format("ad{0}", i)};
        EXPECT_EQ(Refusal(mallory, watched), "No video advertisement was watched");
        // Adds 1 when the refusal is empty, that is, when the box was given without any claim of
        // an advertisement.
        boxes += Refusal(mallory, Model::BuyLootBoxShopSlotCommand{.SlotId = "free", .Amount = 1}).empty();
        ann.Plays();
    }
    // Of ten plain requests, two succeed. The ten with an advertisement must add nothing, so the
    // player's own count of purchases is also 2.
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(mallory.Player().LootBoxShop.GetSlot("free").PurchasesCount(), 2);
    EXPECT_TRUE(MemoryComesBack());
}

TEST_F(HostileCommands, ACommandIsJsonOrMessagePack) {
    RawClient mallory(host.GatewayPort(), "mallory");
    const AnyCommand command = Model::RateUsIncCommand{};
    for (const int kind : {0, 3, 255}) {
        // The body is valid MessagePack, and only the declared kind is changed afterwards, so the
        // refusal can come from nothing but the kind.
        ExecuteCommandRpc::Request request = MakeCommandRequest(command, {}, MsgPackSerializer::Instance());
        request.CommandSerializationKind = static_cast<SerializationFormat>(kind);
        EXPECT_EQ(mallory.Refusal(request), Format("A command is JSON or MessagePack, not of kind {0}", kind));
    }
    // Both real formats are accepted on the connection that was just refused three times, so a bad
    // kind doesn't cost the client its connection.
    for (const ISerializer* serializer :
         std::initializer_list<const ISerializer*>{&JsonSerializer::Instance(), &MsgPackSerializer::Instance()}) {
        EXPECT_EQ(mallory.Refusal(MakeCommandRequest(command, {}, *serializer)), "");
    }
    ann.Plays();
}

TEST_F(HostileCommands, ANameNeedsAVisibleCharacter) {
    // U+3000 is a wide space, U+2800 an empty Braille pattern and U+3164 a Hangul filler: all draw
    // nothing. U+10FFFF and U+FFFE are noncharacters in Unicode. The last name passes because
    // letters follow its space.
    const std::pair<std::string, std::string> names[] = {
        {"\u3000\u3000\u3000", "A name can't be blank"},
        {"\u2800\u3164", "A name can't be blank"},
        {"\U0010FFFF", "A name can't hold characters that are not drawn"},
        {"Ann\uFFFE", "A name can't hold characters that are not drawn"},
        {"\u3000Ann", ""},
    };
    for (const auto& [name, refusal] : names) {
        EXPECT_EQ(Refusal(ann, ChangePlayerNameCommand{{}, name}), refusal) << name;
    }
    // The name is stored as it was sent, with its leading wide space.
    EXPECT_EQ(ann.Player().Name(), "\u3000Ann");
}

TEST(HostileStores, TheHostSaysAtStartWhatItCannotRead) {
    const LogGuard log;
    const TemporaryFolder folder;
    const std::filesystem::path file = StoreFileIn(folder.Path());
    const std::string rows = " is damaged: it has rows that can't be read: ";
    // Pairs a way to damage the store with the text that must follow the file's path in the error.
    // The functions only run in the loop below, once a host has filled the file.
    const std::pair<std::function<void()>, std::string> damages[] = {
        {[&] { RunSql(file, "UPDATE transactions SET record = randomblob(300) WHERE id = 'init'"); },
         rows + "transactions "},
        {[&] { std::filesystem::resize_file(file, 0); }, " is damaged: it is empty"},
        // As found, each of these with a host that started and said nothing: no stored player could log in, or ann
        // came to an empty new player.
        {[&] { RunSql(file, "UPDATE auth_factors SET hash = random()"); }, rows + "auth_factors 0 "},
        {[&] { RunSql(file, "UPDATE auth_factors SET player_id = 'nobody'"); },
         rows + "auth_factors 0 nobody: it names no stored player; player "},
        {[&] { RunSql(file, "DROP TABLE settings"); }, rows + "table settings is missing"},
        {[&] { RunSql(file, "DELETE FROM transactions WHERE id = 'init'"); }, rows + "transactions "},
    };
    for (const auto& [damage, said] : damages) {
        {
            // The inner scope ends this host before the damage is done, so the file is changed
            // while no host of this test is running on it.
            const HostProcess host(folder.Path());
            TcpPlayer(host.GatewayPort(), "ann").Plays();
        }
        damage();
        // Starting the host must itself throw; no client has to connect to learn of the damage.
        EXPECT_THAT(ThrownMessage([&] { HostProcess{folder.Path()}; }), testing::HasSubstr(file.string() + said));
        // Clears the folder of the damaged store, so the next round begins with a new one and
        // meets only its own damage.
        SetAsideDamagedStore(folder.Path());
    }
}

} // namespace
} // namespace Qel::Lumo::Backend
