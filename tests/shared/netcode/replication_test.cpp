/*
 * Runs a room and two clients in one process and checks that each client's mirror agrees with the
 * room. In a frame, Run hands the clients' uploads to the room, executes its systems and passes
 * what each RecordingPeer received to Player::Frame, which joins the parts into a state, applies
 * it and fills the Outbox with new uploads. Forged uploads enter through Receive. The ServerMirror
 * and ShadowServerState tests work below that with states made by hand, and check which lists and
 * records frames share and that a held frame does not change.
 */
#include <map>

#include <gtest/gtest.h>

#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/agro_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/netcode/client_snapshots.h"
#include "shared/netcode/client_uploads.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/interpolation_systems.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/online_status.h"
#include "shared/netcode/server_snapshots.h"
#include "shared/netcode/shadow_server_state.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/server_uploads.h"
#include "shared/support/recording_peer.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

using Testing::RecordingPeer;

// Twenty frames a second, so the 0.1 seconds that the interpolation tests wait are two frames.
constexpr float FrameSeconds = 0.05F;

/// A client's end of the link. What it sends waits for the test to deliver it.
struct Outbox final : IClientToServerConnection {
    bool IsSimulation() const override { return true; }
    std::string Address() const override { return "test"; }
    Maybe<int> Mtu() const override { return 1200; }
    Maybe<int> Ping() const override { return {}; }
    ConnectionState State() const override { return ConnectionState::Connected; }
    const ConnectionStatistics& Statistics() const override { return statistics; }
    void EstablishConnection() override {}
    void Disconnect(std::string_view) override {}
    // Both kinds of message go into one list, so a bad link may lose a reliable one as well.
    void SendReliable(const MessagePtr& message) override { sent.push_back(message); }
    void SendUnreliable(const MessagePtr& message) override { sent.push_back(message); }
    std::vector<MessagePtr> Service() override { return {}; }
    void Dispose() override {}

    ConnectionStatistics statistics;
    std::vector<MessagePtr> sent;
};

/// The netcode of one client.
struct Player {
    Player(int number, const ITimeService& time) : id(Format("p{0}", number)), actorId(number) {
        // With so small a packet size a larger state goes out in several parts, which the link can
        // then lose, double or reorder one by one.
        peer->mtu = 120;
        world.client().SetLocalPlayer({actorId});
        world.client().SetGame({}).AddNetworkStatus({.connected = true, .connectionsCount = 1});
        applying.Add<ClientResetServerStateReceivedFlagSystem>(world);
        applying.Add<ClientHandleDeltaNetSyncSystem>(world);
        applying.Add<ClientRemoveObsoleteExtrapolationSystem>(world, time, 0.5F);
        applying.Add<ClientInterpolationSystem>(world, time, 100, interpolation);
        applying.Add<ClientCleanupDestroyedServerEntitiesSystem>(world);
        applying.Add<RecycleNetworkMessagesSystem>(world);
        uploading.Add<ClientToServerReplicationScope>(world, outbox, time, 0);
    }

    // One frame of the client. The shadow state gives a delta only when an arriving part lets it
    // build a state; the delta then enters the world as a network message of its own. Uploading
    // comes last, so that it works from the state just applied.
    void Frame(const std::vector<MessagePtr>& arrived) {
        for (const MessagePtr& part : arrived) {
            if (const auto delta = shadow.Receive(*part->As<NetSyncState>())) {
                world.network().CreateEntity().AddNetworkMessage({MakeMessage(*delta)});
            }
        }
        applying.Execute();
        // Makes the client's own actor once its mirror has arrived, and not again. It takes over
        // the mirror's replication id, by which the room finds the uploaded entity, last known
        // server state included.
        if (const ServerEntity* mirror = world.server().FindActor(actorId);
            mirror && !world.client().FindActor(actorId)) {
            ClientEntity& actor = world.client().CreateEntity();
            actor.AddActor({actorId});
            actor.AddReplicationId(mirror->replicationId());
        }
        uploading.Execute();
    }

    // The same replication id names an entity in the room and in each mirror, so a test can go
    // from one to the other. Null if this client has no such entity.
    ServerEntity* Mirror(const ServerEntity& entity) {
        return world.server().GetEntityWithReplicationId(entity.replicationId().Value);
    }

    // The mirror is dereferenced, so the robot must have reached this client first; the tests run
    // two frames before they call this.
    ClientEntity& Twin(const ServerEntity& robot) {
        ClientEntity& twin = CreateTwin(*Mirror(robot), world);
        twin.AddCharacter(robot.character());
        return twin;
    }

    // A twin that also uploads: with replication added, what a test sets on it goes up to the room
    // as far as the rules allow.
    ClientEntity& Control(const ServerEntity& robot) {
        ClientEntity& twin = Twin(robot);
        ReplicationUtils::AddReplication(twin);
        return twin;
    }

    PlayerId id;
    RukActorId actorId;
    std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();
    Outbox outbox;
    Contexts world;
    ShadowServerState shadow;
    ClientInterpolationManager interpolation;
    Systems applying;
    Systems uploading;
    std::vector<MessagePtr> late; // held back by the link, on their way down and up
    std::vector<MessagePtr> lateUp;
};

struct ReplicationTest : testing::Test {
    ReplicationTest() {
        server.SetReplicationManager({1});
        ReplicationUtils::AddReplication(server.SetGame({}));
        AddActor(RukActorId::System);
        for (Player* player : {&ann, &bob}) {
            ServerEntity& actor = AddActor(player->actorId);
            actor.AddSrvPlayerIdentity({player->id});
            // The same object that the Player holds, so what the room sends here is what Run later
            // takes from the player's received list.
            actor.AddSrvClientPeer({player->peer});
            actor.AddSrvLastReceivedMessageTime({});
        }
        // Uploads are taken in before the state goes out, so a move that one client uploads
        // reaches the other within the same frame of the room.
        frame.Add<ReflectMetaDataOnServerSystem>(room);
        frame.Add<ReplicateClientStateOnServerSystem>(room);
        frame.Add<ServerTrackActorNetworkActivitySystem>(room, time);
        frame.Add<ServerUpdateOnlineStatusSystem>(room, time);
        frame.Add<ServerSendDeltaNetSyncSystem>(room, time, network);
        frame.Add<RecycleNetworkMessagesSystem>(room);
    }

    ServerEntity& AddActor(RukActorId id) {
        ServerEntity& actor = server.CreateEntity();
        actor.AddActor({id});
        ReplicationUtils::AddReplication(actor);
        return actor;
    }

    ServerEntity& AddOwned(RukActorId owner) {
        ServerEntity& entity = server.CreateEntity();
        entity.AddOwnerId({owner});
        ReplicationUtils::AddReplication(entity);
        return entity;
    }

    // Starts with a health of 100 at the origin, the values that tests look for when an upload
    // must not get through. An owner who is no player makes it a bot.
    ServerEntity& AddRobot(RukActorId owner) {
        ServerEntity& robot = AddOwned(owner);
        robot.AddEntityIdentity({ids.Next()});
        robot.AddCharacter({.id = Engine::BlueprintId("scout")});
        robot.AddHealth({100});
        robot.AddPosition({});
        return robot;
    }

    // Puts a message into the room as if that player had sent it. It waits there until the room's
    // next frame, past the link and its losses.
    void Receive(const Player& sender, MessagePtr message) {
        NetworkEntity& entity = room.network().CreateEntity();
        entity.AddSrvNetworkMessage({sender.id, sender.peer});
        entity.AddNetworkMessage({std::move(message)});
    }

    /// What arrives of the messages: on a bad link some are lost, doubled, or a frame late and out of order.
    std::vector<MessagePtr> Carry(std::vector<MessagePtr>& sent, std::vector<MessagePtr>& late) {
        // Messages held back in the last frame arrive now. The exchange also empties the list,
        // ready for those held back in this one.
        std::vector<MessagePtr> arrived = std::exchange(late, {});
        for (const MessagePtr& message : std::exchange(sent, {})) {
            // Of the eight fates, 0 and 1 lose the message, 2 holds it until the next frame, 3
            // doubles it, and 4 to 7 deliver it once. A good link takes 7 throughout.
            const int fate = isLinkBad ? random.Next(8) : 7;
            arrived.insert(arrived.end(), fate < 3 ? 0 : fate == 3 ? 2 : 1, message);
            late.insert(late.end(), fate == 2 ? 1 : 0, message);
        }
        if (isLinkBad) {
            random.Shuffle(arrived);
        }
        return arrived;
    }

    // The clients come after the room, so what the room changes reaches them in the same frame,
    // while what a client changes goes up in the next. A test of an upload therefore runs two
    // frames.
    void Run(int frames) {
        for (; frames > 0; --frames) {
            time.Advance(FrameSeconds);
            for (Player* player : {&ann, &bob}) {
                for (const MessagePtr& message : Carry(player->outbox.sent, player->lateUp)) {
                    Receive(*player, message);
                }
            }
            frame.Execute();
            for (Player* player : {&ann, &bob}) {
                player->Frame(Carry(player->peer->received, player->late));
            }
        }
    }

    /// An upload as a client of our own making would write it.
    static MessagePtr Forge(ReplicationKind kind, std::uint32_t count, const std::function<void(IDataWriter&)>& write) {
        BitBufferSerializer bits;
        // The records are the caller's to write, and count is only what the header claims, so a
        // test can make the two disagree.
        write(bits);
        NetSyncState header;
        header.channel = static_cast<std::uint8_t>(kind);
        // A fixed number that shows again when a test reuses the state, as in the base frame 1000
        // of the last log check.
        header.currentFrame = 1000;
        header.entitiesCount = count;
        // Takes the first part alone, so the records written must fit into one part.
        return MakeMessage(StateParts::Cut(header, bits, {}).front());
    }

    static MessagePtr ForgeMove(const ServerEntity& robot, float x) {
        // One entity in the form of an upload: its replication id, then the index and data of each
        // component, then the mark that ends them.
        return Forge(ReplicationKind::Public, 1, [&](IDataWriter& writer) {
            const PositionComponent position{{x, 0, 0}};
            writer.WriteUInt(robot.replicationId().Value);
            writer.WriteInt(ClientComponentsLookup::Position);
            ComponentType::Of<PositionComponent>().WriteTo(writer, &position);
            writer.WriteInt(EntityStream::EndOfComponents);
        });
    }

    Testing::LogGuard log;
    TimeService time;
    Contexts room;
    // Refers into room and so must be declared after it; likewise the players come after time,
    // which they take by reference.
    ServerContext& server = room.server();
    DefaultEntityIdentityFactory ids;
    SrvNetworkService network{RukMessageMapResolver::CollectFrom()};
    Systems frame;
    Player ann{1, time};
    Player bob{2, time};
    // The fixed seed makes each run of the tests lose, double and shuffle the same messages.
    Random random{7};
    bool isLinkBad = false;
};

TEST_F(ReplicationTest, MirrorsConvergeOverABadLinkAndNobodyGetsAnothersPrivateState) {
    ServerEntity& annsSlot = AddOwned(ann.actorId);
    annsSlot.AddDropTeamSlot({1});
    std::deque<ServerEntity*> robots;
    isLinkBad = true;
    // A robot is added every ten turns, forty in all, and the oldest goes when there are more than
    // twelve. The mirrors thus have to follow creation, change and removal at once while messages
    // are lost.
    for (int turn = 0; turn < 400; ++turn) {
        if (turn % 10 == 0) {
            robots.push_back(&AddRobot(RukActorId::System));
        }
        if (robots.size() > 12) {
            robots.front()->Destroy();
            robots.pop_front();
        }
        ServerEntity& robot = *robots[random.Next(static_cast<int>(robots.size()))];
        robot.health().value = turn;
        robot.isInvisible(!robot.isInvisible());
        annsSlot.isDropTeamSlotBlocked(turn % 7 == 0);
        Run(1);
        // Checked in every turn, since a slot of Ann's that showed in Bob's mirror for a single
        // frame would already be too much.
        ASSERT_TRUE(bob.world.server().GetGroup(ServerMatcher::DropTeamSlot).IsEmpty());
    }
    // The link stays bad, but nothing in the room changes any more, so the mirrors must catch up
    // within these forty frames.
    Run(40);

    for (Player* player : {&ann, &bob}) {
        EXPECT_EQ(player->world.server().GetGroup(ServerMatcher::Character).Count(), 12);
        for (const ServerEntity* robot : robots) {
            ASSERT_NE(player->Mirror(*robot), nullptr);
            EXPECT_EQ(player->Mirror(*robot)->health().value, robot->health().value);
            EXPECT_EQ(player->Mirror(*robot)->isInvisible(), robot->isInvisible());
        }
    }
    // The last turn is 399 = 7 * 57, so the slot was left blocked.
    EXPECT_TRUE(ann.Mirror(annsSlot)->isDropTeamSlotBlocked());
}

TEST_F(ReplicationTest, AnAcknowledgementOlderThanFiftyFramesBringsAWholeState) {
    Run(5);
    const std::uint32_t acknowledged =
        room.client()
            .GetEntityWithReplicationId(server.FindActor(ann.actorId)->replicationId().Value)
            ->lastKnownServerState()
            .value;
    for (std::uint32_t age = 0; age <= 50;) {
        // Runs the room alone. No upload is delivered, so the acknowledged frame stays where it
        // was while the room's frames move on.
        frame.Execute();
        const NetSyncState& state = *ann.peer->Last<NetSyncState>();
        age = state.currentFrame - acknowledged;
        // An age of 50 still gets a delta on the acknowledged frame; at 51 the base is 0, which
        // means a whole state. The loop ends after that first older one.
        EXPECT_EQ(state.deltaFrame, age <= 50 ? acknowledged : 0);
    }
}

TEST_F(ReplicationTest, DeltasCarryLateMarksSmallChangesAndNewOwners) {
    ServerEntity& game = *server.gameEntity();
    game.AddBeaconRushGameState({});
    game.AddTdmGameState({3, 4});
    ServerEntity& slot = AddOwned(ann.actorId);
    slot.AddDropTeamSlot({2});
    Run(5);

    // The component has been there for five frames and does not change now, only its mark for
    // replication is new. A delta that looked at changed values alone would leave it out.
    ReplicationUtils::AddReplication<TdmGameStateComponent>(game, ReplicationKind::Public);
    slot.ReplaceOwnerId({bob.actorId});
    for (int step = 0; step < 100; ++step) {
        // One step of 0.01 is within the tolerance of the component, while a hundred steps add up
        // to 1. Were each step compared just with the frame before, none would be sent; the
        // difference must be allowed to gather.
        game.beaconRushGameState().teamAPoints += 0.01F;
        Run(1);
    }
    EXPECT_EQ(ann.Mirror(game)->tdmGameState().teamBPoints, 4);
    EXPECT_NEAR(ann.Mirror(game)->beaconRushGameState().teamAPoints, 1, 0.1);
    // With the owner changed, the slot leaves Ann's mirror and appears whole in Bob's, which had
    // nothing of it before.
    EXPECT_EQ(ann.Mirror(slot), nullptr);
    EXPECT_EQ(bob.Mirror(slot)->dropTeamSlot().value, 2u);
}

TEST_F(ReplicationTest, AChangedKeyIsIndexedAgainAndARemovedEntityTakesItsTwinsAlong) {
    ServerEntity& robot = AddRobot(ann.actorId);
    Run(2);
    ClientEntity& twin = ann.Control(robot);
    Run(2);
    robot.ReplaceOwnerId({bob.actorId});
    Run(1);
    // Entities are looked up by owner, so writing the new owner into the mirror is not enough: it
    // has to enter the index under Bob and leave it under Ann.
    EXPECT_TRUE(bob.world.server().GetEntitiesWithOwnerId(bob.actorId).Contains(*bob.Mirror(robot)));
    EXPECT_TRUE(bob.world.server().GetEntitiesWithOwnerId(ann.actorId).IsEmpty());

    // Read before the robot is destroyed, since the checks below still need it.
    const std::uint32_t id = robot.replicationId().Value;
    robot.Destroy();
    Run(1);
    // The twin is marked for destruction, while the mirror it was made from and the entity that
    // Ann's uploads made in the room are gone altogether.
    EXPECT_TRUE(twin.hasDestroy());
    EXPECT_EQ(ann.world.server().GetEntityWithReplicationId(id), nullptr);
    EXPECT_EQ(room.client().GetEntityWithReplicationId(id), nullptr);
}

TEST_F(ReplicationTest, AKeyCanPassToANewEntityWithinOneState) {
    const AgroId key{RukEntityId(1), RukEntityId(2)};
    for (const int amount : {10, 20}) {
        // Finds nothing in the first round. In the second, the old entry goes and the new one
        // comes before the room sends, so a single state takes the key from one entity and gives
        // it to another.
        if (ServerEntity* previous = room.server().GetEntityWithAgroId(key)) {
            previous->Destroy();
        }
        ServerEntity& entry = room.server().CreateEntity();
        entry.AddAgro({key, key.ownerId, amount});
        ReplicationUtils::AddReplication<AgroComponent>(entry, ReplicationKind::Public);
        Run(1);
        ASSERT_NE(ann.world.server().GetEntityWithAgroId(key), nullptr);
        EXPECT_EQ(ann.world.server().GetEntityWithAgroId(key)->agro().amount, amount);
    }
}

TEST_F(ReplicationTest, OnlyTheControllingClientMovesARobot) {
    ServerEntity& annsRobot = AddRobot(ann.actorId);
    // The bot's owner is neither player. The brain added below names Bob, and that makes him the
    // one whose moves count.
    ServerEntity& bot = AddRobot(RukActorId(9));
    bot.AddAiBrain({bob.actorId});
    Run(2);

    // Bob does not own the first robot and Ann does not run the bot, so both moves must be passed
    // over and the positions stay at 0.
    Receive(bob, ForgeMove(annsRobot, 5));
    Receive(ann, ForgeMove(bot, 6));
    Run(1);
    EXPECT_EQ(annsRobot.position().value.x, 0);
    EXPECT_EQ(bot.position().value.x, 0);

    Receive(ann, ForgeMove(annsRobot, 7));
    Receive(bob, ForgeMove(bot, 8));
    Run(1);
    EXPECT_EQ(annsRobot.position().value.x, 7);
    // Read from Ann's mirror: Bob's move passed through the room and out to her within one frame.
    EXPECT_EQ(ann.Mirror(bot)->position().value.x, 8);
}

// The room passes over what an upload repeats only while that is what it holds.
TEST_F(ReplicationTest, AnUploadThatRepeatsItselfSetsAgainWhatChangedInTheRoomSince) {
    ServerEntity& robot = AddRobot(ann.actorId);
    Run(2);
    const std::uint32_t id = robot.replicationId().Value;
    // Looks the entity up anew at each call, because one of the changes destroys it and the next
    // upload makes another.
    const auto uploaded = [&]() -> ClientEntity& { return *room.client().GetEntityWithReplicationId(id); };
    // A value can change through a Replace or by a write into the record itself, and on the robot
    // or on the uploaded copy, so the cases cover these apart.
    const std::vector<std::pair<std::string_view, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the robot's position replaced", [&] { robot.ReplacePosition({{3, 0, 0}}); }},
        {"the robot's position written", [&] { robot.position().value.x = 3; }},
        {"the upload's position written", [&] { uploaded().position().value.x = 3; }},
        {"the upload's position gone", [&] { uploaded().RemovePosition(); }},
        {"the upload gone", [&] { uploaded().Destroy(); }},
    };
    // The upload of 7 is repeated after each change and must leave 7 in both places. The cases
    // share one robot, so each starts from the 7 that the last one left.
    for (const auto& [what, change] : changes) {
        Receive(ann, ForgeMove(robot, 7));
        Run(1);
        change();
        Receive(ann, ForgeMove(robot, 7));
        Run(1);
        EXPECT_EQ(robot.position().value.x, 7) << what;
        EXPECT_EQ(uploaded().position().value.x, 7) << what;
    }
}

TEST_F(ReplicationTest, AnUploadIsReadAloneWhateverTheShapeOfTheUploadBefore) {
    ServerEntity& first = AddRobot(ann.actorId);
    ServerEntity& second = AddRobot(ann.actorId);
    Run(2);
    struct Entry {
        const ServerEntity* robot;
        Maybe<float> x;     // of its position
        Maybe<float> speed; // of its velocity, written before the position where both are
    };
    // Keeps the order of the entries, because the place of an entity in the upload is part of what
    // varies. A value that is absent leaves its component out of the record.
    const auto upload = [&](std::vector<Entry> entries) {
        return Forge(ReplicationKind::Public, static_cast<std::uint32_t>(entries.size()), [&](IDataWriter& writer) {
            for (const Entry& entry : entries) {
                writer.WriteUInt(entry.robot->replicationId().Value);
                if (entry.speed) {
                    const VelocityComponent velocity{{*entry.speed, 0, 0}};
                    writer.WriteInt(ClientComponentsLookup::Velocity);
                    ComponentType::Of<VelocityComponent>().WriteTo(writer, &velocity);
                }
                if (entry.x) {
                    const PositionComponent position{{*entry.x, 0, 0}};
                    writer.WriteInt(ClientComponentsLookup::Position);
                    ComponentType::Of<PositionComponent>().WriteTo(writer, &position);
                }
                writer.WriteInt(EntityStream::EndOfComponents);
            }
        });
    };
    const auto uploaded = [&](const ServerEntity& robot) -> ClientEntity& {
        return *room.client().GetEntityWithReplicationId(robot.replicationId().Value);
    };
    // The same entities and components, then others in other places, fewer, more and in another order.
    const std::vector<std::vector<Entry>> uploads = {
        {{&first, 1, {}}, {&second, 2, {}}},   {{&first, 3, {}}, {&second, 4, {}}},
        {{&second, 5, 6}, {&first, 7, {}}},    {{&first, 8, 9}},
        {{&first, {}, 10}, {&second, 11, 12}}, {{&second, 13, {}}, {&first, 14, 15}},
        {{&first, 16, 17}, {&second, 18, 19}},
    };
    for (std::size_t i = 0; i < uploads.size(); ++i) {
        Receive(ann, upload(uploads[i]));
        Run(1);
        // Only what this upload carried is checked. In the fifth, for example, the first robot
        // comes with a speed of 10 and no position.
        for (const Entry& entry : uploads[i]) {
            const ClientEntity& twin = uploaded(*entry.robot);
            if (entry.x) {
                EXPECT_EQ(twin.position().value.x, *entry.x) << i;
            }
            if (entry.speed) {
                EXPECT_EQ(twin.velocity().value.x, *entry.speed) << i;
            }
        }
    }
    // The last upload gives positions of 16 and 18, which must have gone on to the robots of the
    // room as well.
    EXPECT_EQ(first.position().value.x, 16);
    EXPECT_EQ(second.position().value.x, 18);
}

TEST_F(ReplicationTest, AnUploadSetsAndRemovesOnlyWhatTheRulesHandOver) {
    ServerEntity& robot = AddRobot(ann.actorId);
    Run(2);
    ClientEntity& twin = ann.Control(robot);
    twin.AddVelocity({{1, 0, 0}});
    // Health is not the client's to set: though it is marked for replication here, the room must
    // keep its 100.
    twin.AddHealth({9999});
    ReplicationUtils::AddReplication<HealthComponent>(twin, ReplicationKind::Public);
    Run(2);
    // Velocity is the client's to set. It goes up to the room and down to Bob, and its removal
    // below takes the same way.
    EXPECT_EQ(bob.Mirror(robot)->velocity().value.x, 1);
    EXPECT_EQ(robot.health().value, 100u);

    twin.RemoveVelocity();
    Run(2);
    EXPECT_FALSE(bob.Mirror(robot)->hasVelocity());
}

TEST_F(ReplicationTest, TheRoomTakesDescriptionsAndSettingsOnceAndSurvivesMalformedOnes) {
    MetaIdProvider metaIds;
    for (Player* player : {&ann, &bob}) {
        // Both clients bring the same description and the same settings, of which the room is to
        // keep one each.
        CreateDescription(player->world.meta(), metaIds).AddBeacon({7});
        ClientEntity& settings = player->world.client().CreateEntity();
        settings.AddBeaconRushGameSettings({.winPoints = 500});
        ReplicationUtils::AddReplication<BeaconRushGameSettingsComponent>(settings, ReplicationKind::Init);
    }
    // After this frame the clients' uploads lie in their outboxes. The next Run delivers them
    // together with the forged ones.
    Run(1);

    // Writes two records that hold the same beacon value, 1.
    const auto twoBeaconsOfOneId = [](IDataWriter& writer) {
        for (int record = 0; record < 2; ++record) {
            writer.WriteUInt(0);
            writer.WriteInt(MetaComponentsLookup::Beacon);
            writer.WriteUInt(1);
            writer.WriteInt(EntityStream::EndOfComponents);
        }
    };
    Receive(ann, Forge(ReplicationKind::Meta, 2, twoBeaconsOfOneId));
    // The same two records under a count of 3, which promises one more than there is.
    Receive(ann, Forge(ReplicationKind::Meta, 3, twoBeaconsOfOneId));
    // The throw leaves Run before the clients get their frame, but the uploads have reached the
    // room by then.
    EXPECT_THROW(Run(1), Exception);
    log.TakeErrors("");
    EXPECT_EQ(room.meta().Count(), 1) << "the other player's message is taken in the same frame";
    EXPECT_NE(room.meta().GetEntityWithBeacon(7), nullptr);

    Run(3);
    // Two clients sent settings and the room holds one set.
    EXPECT_EQ(room.client().GetGroup(ClientMatcher::BeaconRushGameSettings).Count(), 1);
    EXPECT_EQ(bob.outbox.sent.size(), 1u) << "once both are confirmed, only the state goes up";
}

TEST_F(ReplicationTest, AClientWithoutDescriptionsSendsNoneAndTheRoomWaitsForThem) {
    Run(3);
    for (const Player* player : {&ann, &bob}) {
        // Run empties the outbox at each delivery, so it holds the uploads of the last frame
        // alone.
        for (const MessagePtr& message : player->outbox.sent) {
            EXPECT_NE(message->As<NetSyncState>()->channel, static_cast<std::uint8_t>(ReplicationKind::Meta));
        }
    }
    EXPECT_FALSE(server.game().metaDataReceived);

    MetaIdProvider metaIds;
    CreateDescription(bob.world.meta(), metaIds).AddBeacon({7});
    // Two frames, since the description is sent at the end of the first and taken in by the room
    // in the second.
    Run(2);
    EXPECT_TRUE(server.game().metaDataReceived);
    EXPECT_NE(room.meta().GetEntityWithBeacon(7), nullptr);
}

TEST_F(ReplicationTest, AStateThatCannotBeCutCostsOnlyItsOwnActor) {
    const ServerEntity& robot = AddRobot(RukActorId::System);
    ann.peer->mtu = 10; // less than a part's header
    Run(3);
    // One error for each of the three frames, for Ann alone; Bob's state went out in the same
    // frames.
    EXPECT_EQ(log.TakeErrors("Can't send state to actor (actor_id=1,"), 3);
    EXPECT_EQ(ann.Mirror(robot), nullptr);
    ASSERT_NE(bob.Mirror(robot), nullptr);

    // Once parts fit again, the frames that follow must bring Ann up to date with no other step.
    ann.peer->mtu = 120;
    Run(3);
    EXPECT_NE(ann.Mirror(robot), nullptr);
}

TEST_F(ReplicationTest, ASilentPlayersRobotGoesToTheAiUntilThePlayerReturns) {
    ServerEntity& actor = *server.FindActor(ann.actorId);
    ServerEntity& robot = AddRobot(ann.actorId);
    actor.AddSpawnedCharacter({robot.entityIdentity().value});
    Run(3);
    // Executing the room alone delivers no uploads, so the players fall silent. After 2.9 seconds
    // Ann still counts as online, and after 2.9 + 0.2 = 3.1 she does not.
    time.Advance(2.9F);
    frame.Execute();
    EXPECT_TRUE(actor.isOnline());
    time.Advance(0.2F);
    frame.Execute();
    EXPECT_EQ(ann.peer->disconnectReason, "Switch player to offline mode by timeout");
    EXPECT_TRUE(!actor.isOnline() && actor.hasAiBrain() && robot.hasAiBrain());

    ann.peer->disconnectReason = {};
    // Delivers what has been waiting in Ann's outbox since the last Run. That one frame has to
    // bring her back and take the brain off both the actor and the robot.
    Run(1);
    EXPECT_TRUE(actor.isOnline() && !actor.hasAiBrain() && !robot.hasAiBrain());
}

TEST_F(ReplicationTest, ARemoteRobotIsShownALittleInThePastAndThenExtrapolated) {
    ServerEntity& robot = AddRobot(ann.actorId);
    Run(2);
    ClientEntity& own = ann.Control(robot);
    ClientEntity& shown = bob.Twin(robot);
    ClientInterpolationUtils::AddInterpolation(shown);
    // Moves one unit a frame, so that a position reads as a frame number in the checks below.
    for (float x = 1; x <= 20; ++x) {
        own.ReplacePosition({{x, 0, 0}});
        Run(1);
    }
    // A frame for the way up, two for the delay, and half a frame on.
    time.Advance(FrameSeconds / 2);
    bob.applying.Execute();
    // The position 20 is still on its way up, so the newest that Bob has is 19. Two frames back is
    // 17, and half a frame on gives 17.5, half way to 18.
    EXPECT_NEAR(shown.position().value.x, 17.5F, 0.05F);
    EXPECT_NEAR(bob.interpolation.TryGet<PositionComponent>(robot.entityIdentity().value)->Progress, 0.5F, 0.05F);
    EXPECT_FALSE(shown.hasClientExtrapolation());

    // Two frames on, the time shown would be at 19.5, past the newest state. The position stays at
    // 19 and the robot is marked as extrapolated.
    time.Advance(0.1F);
    bob.applying.Execute();
    EXPECT_EQ(shown.position().value.x, 19);
    EXPECT_TRUE(shown.hasClientExtrapolation());
    // Longer than the 0.5 given to the system that ends extrapolation, so the mark is gone.
    time.Advance(1);
    bob.applying.Execute();
    EXPECT_FALSE(shown.hasClientExtrapolation());
}

TEST_F(ReplicationTest, TwoStatesOfOneTimeShowTheLaterOne) {
    ServerEntity& robot = AddRobot(RukActorId::System);
    Run(2);
    ClientEntity& shown = bob.Twin(robot);
    ClientInterpolationUtils::AddInterpolation(shown);
    // The room and Bob are run by hand, because Run would advance the clock and the two states
    // would no longer bear the same time.
    for (const float x : {1.0F, 2.0F}) {
        robot.position().value.x = x;
        frame.Execute();
        bob.Frame(std::exchange(bob.peer->received, {}));
    }
    // After the delay the time shown falls right on the two states: the later one must win, and
    // there is nothing to extrapolate yet.
    time.Advance(0.1F);
    bob.applying.Execute();
    EXPECT_EQ(shown.position().value.x, 2);
    EXPECT_FALSE(shown.hasClientExtrapolation());
}

TEST(ServerMirror, TakesWhatChangedAndRefillsAMirrorMadeAgain) {
    const ComponentType& type = ComponentType::Of<HealthComponent>();
    // Makes the list of an entity with one health. The value is written and read back, since a
    // SharedRecord is made here by reading.
    const auto components = [&](std::uint32_t health) {
        const HealthComponent record{health};
        BitBufferSerializer bits;
        type.WriteTo(bits, &record);
        BitBufferSerializer reader(bits.PrepareByteBuffer());
        return std::make_shared<const ShadowServerContext::Components>(
            ShadowServerContext::Components{{type.ServerIndex(), SharedRecord::Read(type, reader)}});
    };
    const auto first = std::make_shared<ShadowServerContext>();
    first->entities = {{1, components(5)}, {2, components(7)}, {3, components(8)}};
    // The copy shares the lists of the first context, so entity 1 has the very same list in both.
    // Entity 2 then gets a new one and entity 3 is dropped.
    const auto second = std::make_shared<ShadowServerContext>(*first);
    second->entities[1].second = components(9);
    second->entities.pop_back();

    Contexts world;
    ServerMirror mirror;
    mirror.Apply(first, world);
    const auto health = [&](std::uint32_t id) -> Maybe<std::uint32_t> {
        const ServerEntity* entity = world.server().GetEntityWithReplicationId(id);
        return entity && entity->hasHealth() ? Maybe(entity->health().value) : std::nullopt;
    };
    EXPECT_EQ(health(1), 5u);
    EXPECT_EQ(health(2), 7u);
    // Entity 1 does not differ between the contexts, so a mirror that looked at the differences
    // alone would make it again without its health.
    world.server().GetEntityWithReplicationId(1)->Destroy();
    mirror.Apply(second, world);
    EXPECT_EQ(health(1), 5u);
    EXPECT_EQ(health(2), 9u);
    // A mirror that the frame lacks is marked for destruction and can still be found by its id.
    EXPECT_TRUE(world.server().GetEntityWithReplicationId(3)->hasDestroy());
}

/// The mirrors lie in the order they were made, which is not that of their ids: each that a frame lacks goes, and
/// only those.
TEST(ServerMirror, DestroysWhatTheFrameLacksWhateverTheOrderOfTheMirrors) {
    const ComponentType& type = ComponentType::Of<HealthComponent>();
    // Builds a context in which the health of each entity equals its id, so that a mix-up of
    // entities shows.
    const auto frame = [&](const std::vector<std::uint32_t>& ids) {
        auto context = std::make_shared<ShadowServerContext>();
        for (const std::uint32_t id : ids) {
            const HealthComponent record{id};
            BitBufferSerializer bits;
            type.WriteTo(bits, &record);
            BitBufferSerializer reader(bits.PrepareByteBuffer());
            context->entities.emplace_back(
                id, std::make_shared<const ShadowServerContext::Components>(
                        ShadowServerContext::Components{{type.ServerIndex(), SharedRecord::Read(type, reader)}}));
        }
        return context;
    };
    Contexts world;
    ServerMirror mirror;
    // Made in the order 5, 3, 1, 4, 2.
    for (const std::vector<std::uint32_t>& ids :
         {std::vector<std::uint32_t>{5}, {3, 5}, {1, 3, 5}, {1, 3, 4, 5}, {1, 2, 3, 4, 5}}) {
        mirror.Apply(frame(ids), world);
    }
    mirror.Apply(frame({1, 2, 4}), world);
    for (std::uint32_t id = 1; id <= 5; ++id) {
        const ServerEntity* entity = world.server().GetEntityWithReplicationId(id);
        ASSERT_NE(entity, nullptr) << id;
        EXPECT_EQ(entity->hasDestroy(), id == 3 || id == 5) << id;
        // The marked mirrors keep their values too, and no health has passed to another id.
        EXPECT_EQ(entity->health().value, id);
    }
}

using Healths = std::vector<std::uint32_t>; // by id from 1; 0 for an entity that the frame lacks

/// A state of entities with a health each, in the order given; a health of 0 removes the entity from a delta.
NetSyncState HealthState(std::uint32_t frame, std::uint32_t base,
                         const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sent) {
    const ComponentType& type = ComponentType::Of<HealthComponent>();
    BitBufferSerializer bits;
    for (const auto& [id, health] : sent) {
        bits.WriteUInt(id);
        // Only a delta has these flags. The one after the id tells whether the entity stays, and
        // the one after a component's index whether the component is set or removed. A whole
        // state, with base 0, leaves both out.
        if (base != 0) {
            bits.WriteBool(health != 0);
        }
        // An entity that goes ends with its flag: neither components nor an end mark follow.
        if (health != 0) {
            bits.WriteInt(type.ServerIndex());
            if (base != 0) {
                bits.WriteBool(true);
            }
            const HealthComponent record{health};
            type.WriteTo(bits, &record);
            bits.WriteInt(EntityStream::EndOfComponents);
        }
    }
    const std::span<const std::uint8_t> bytes = bits.PrepareByteBuffer();
    return NetSyncState{.currentFrame = frame,
                        .deltaFrame = base,
                        .entitiesCount = static_cast<std::uint32_t>(sent.size()),
                        .entitiesStateBytes = Bytes(bytes.begin(), bytes.end())};
}

// Holds ids 1 to 3, with id 1 at index 0; another id makes at throw. Each record is cast to a
// health, so the states must carry nothing else.
Healths HealthsIn(const ShadowServerContext& context) {
    Healths values(3, 0);
    for (const auto& [id, components] : context.entities) {
        for (const auto& [slot, record] : *components) {
            values.at(id - 1) = static_cast<const HealthComponent*>(record.get())->value;
        }
    }
    return values;
}

/// Frames that left the history are read into again, but never one that somebody still holds.
TEST(ShadowServerState, FramesHeldPastTheHistoryKeepWhatTheyWere) {
    ShadowServerState shadow;
    // The test works out the healths of each frame on its own. A base overwritten too early would
    // then show in the frame built on it.
    std::map<std::uint32_t, Healths> expected{{1, {10, 20, 30}}};
    ASSERT_TRUE(shadow.UpdateWith(HealthState(1, 0, {{1, 10}, {2, 20}, {3, 30}})));
    std::vector<std::pair<std::shared_ptr<const ShadowServerContext>, Healths>> held;
    for (std::uint32_t frame = 2; frame <= 3 * ShadowServerState::HistorySize; ++frame) {
        // Mostly on the frame before, at times on the oldest but one that the history keeps; now and then an entity
        // goes, to come back later.
        const std::uint32_t base = frame % 7 == 0 && frame > ShadowServerState::HistorySize
                                       ? frame - static_cast<std::uint32_t>(ShadowServerState::HistorySize) + 1
                                       : frame - 1;
        Healths values = expected.at(base);
        // Frame 8 sets entity 8 % 3 + 1 = 3 to a health of 8. Frame 11 picks entity 3 again and
        // removes it, as 11 is a multiple of 11.
        const std::uint32_t id = frame % 3 + 1;
        values[id - 1] = frame % 11 == 0 ? 0 : frame;
        const Maybe<ServerStateDelta> delta = shadow.UpdateWith(HealthState(frame, base, {{id, values[id - 1]}}));
        ASSERT_TRUE(delta);
        ASSERT_EQ(HealthsIn(*delta->context), values) << "frame " << frame;
        expected[frame] = values;
        // Holds on to some frames as a slow reader would, along with what they must still say at
        // the end.
        if (frame % 13 == 0) {
            held.emplace_back(delta->context, values);
        }
    }
    // The loop ran through three times the history, so the frames held early on have long left it.
    for (const auto& [context, values] : held) {
        EXPECT_EQ(HealthsIn(*context), values);
    }
}

/// Entities may come in any order, and one that goes may come between the others.
TEST(ShadowServerState, AStateReadsItsEntitiesInAnyOrder) {
    ShadowServerState shadow;
    ASSERT_TRUE(shadow.UpdateWith(HealthState(1, 0, {{3, 30}, {1, 10}, {2, 20}})));
    // Entity 3 goes between the changes of 2 and 1.
    const Maybe<ServerStateDelta> second = shadow.UpdateWith(HealthState(2, 1, {{2, 21}, {3, 0}, {1, 11}}));
    ASSERT_TRUE(second);
    EXPECT_EQ(HealthsIn(*second->context), (Healths{11, 21, 0}));
    // Entity 3 comes back though the base lacks it, and entity 2, which is not named, keeps its
    // 21.
    const Maybe<ServerStateDelta> third = shadow.UpdateWith(HealthState(3, 2, {{3, 33}, {1, 11}}));
    ASSERT_TRUE(third);
    EXPECT_EQ(HealthsIn(*third->context), (Healths{11, 21, 33}));
}

/// What a delta repeats of its base is taken from the frame before, where that has it the same.
TEST(ShadowServerState, AStateTakesFromTheFrameBeforeWhatItHasTheSame) {
    ShadowServerState shadow;
    const auto first = shadow.UpdateWith(HealthState(1, 0, {{1, 10}, {2, 20}}))->context;
    const auto second = shadow.UpdateWith(HealthState(2, 1, {{1, 10}, {2, 21}}))->context;
    // Goes back to frame 1 as its base. The 21 of entity 2 is no change against frame 2, so that
    // list is shared; the 11 of entity 1 is in neither frame and needs a new one.
    const auto third = shadow.UpdateWith(HealthState(3, 1, {{1, 11}, {2, 21}}))->context;
    EXPECT_EQ(HealthsIn(*third), (Healths{11, 21, 0}));
    // These compare pointers: equal means the very same list, not two lists with the same
    // contents.
    EXPECT_EQ(second->entities[0].second, first->entities[0].second);
    EXPECT_NE(second->entities[1].second, first->entities[1].second);
    EXPECT_EQ(third->entities[1].second, second->entities[1].second);
    EXPECT_NE(third->entities[0].second, second->entities[0].second);
    EXPECT_EQ(HealthsIn(*second), (Healths{10, 21, 0}));
    EXPECT_EQ(HealthsIn(*first), (Healths{10, 20, 0}));
}

/// Until the acknowledgement reaches the room, its deltas keep their base and repeat what changed since: an entity in
/// the very bits of the delta before on that base is what that delta made of it; any other is read as it comes.
TEST(ShadowServerState, AnEntityInTheBitsOfTheDeltaBeforeOnItsBaseIsWhatThatDeltaMadeOfIt) {
    ShadowServerState shadow;
    ASSERT_TRUE(shadow.UpdateWith(HealthState(1, 0, {{1, 10}, {2, 20}, {3, 30}})));
    const auto second = shadow.UpdateWith(HealthState(2, 1, {{1, 11}, {2, 21}}))->context;
    const auto third = shadow.UpdateWith(HealthState(3, 1, {{1, 11}, {2, 22}, {3, 0}}))->context;
    EXPECT_EQ(HealthsIn(*third), (Healths{11, 22, 0}));
    EXPECT_EQ(third->entities[0].second, second->entities[0].second);
    // Frame 3 removed entity 3, but this delta builds on frame 1 and does not name it, so its 30
    // is back.
    EXPECT_EQ(HealthsIn(*shadow.UpdateWith(HealthState(4, 1, {{1, 11}, {2, 22}}))->context), (Healths{11, 22, 30}));
    // Now on frame 2: entity 2 is not named and must be the 21 of that frame, not the 22 of the
    // frames after it.
    EXPECT_EQ(HealthsIn(*shadow.UpdateWith(HealthState(5, 2, {{1, 11}, {3, 31}}))->context), (Healths{11, 21, 31}));
    // A whole state comes between. The delta after it goes back to frame 1 and must take nothing
    // of the 50s.
    ASSERT_TRUE(shadow.UpdateWith(HealthState(6, 0, {{1, 50}, {2, 50}, {3, 50}})));
    EXPECT_EQ(HealthsIn(*shadow.UpdateWith(HealthState(7, 1, {{1, 11}, {2, 22}}))->context), (Healths{11, 22, 30}));
}

/// A component that a delta removes is gone, whatever the frame before held of the entity.
TEST(ShadowServerState, AComponentThatADeltaRemovesIsGoneThoughTheFrameBeforeChangedIt) {
    std::vector<const ComponentType*> types{&ComponentType::Of<HealthComponent>(),
                                            &ComponentType::Of<PositionComponent>(),
                                            &ComponentType::Of<VelocityComponent>()};
    // Sorted, so that the components are written in ascending order of their server index
    // whichever of the three comes first.
    std::ranges::sort(types, {}, &ComponentType::ServerIndex);
    // Kept leaves the component out of the delta, which is how a delta says that it is as in the
    // base.
    enum Change { Sent, Removed, Kept };
    // Entity 1 with a change for each of the types in turn.
    const auto state = [&](std::uint32_t frame, std::uint32_t base, const std::vector<Change>& changes) {
        BitBufferSerializer bits;
        bits.WriteUInt(1);
        if (base != 0) {
            bits.WriteBool(true);
        }
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (changes[i] != Kept) {
                bits.WriteInt(types[i]->ServerIndex());
                if (base != 0) {
                    bits.WriteBool(changes[i] == Sent);
                }
                if (changes[i] == Sent) {
                    types[i]->WriteTo(bits, types[i]->Create().get());
                }
            }
        }
        bits.WriteInt(EntityStream::EndOfComponents);
        const std::span<const std::uint8_t> bytes = bits.PrepareByteBuffer();
        return NetSyncState{.currentFrame = frame,
                            .deltaFrame = base,
                            .entitiesCount = 1,
                            .entitiesStateBytes = Bytes(bytes.begin(), bytes.end())};
    };

    ShadowServerState shadow;
    ASSERT_TRUE(shadow.UpdateWith(state(1, 0, {Sent, Sent, Sent})));
    ASSERT_TRUE(shadow.UpdateWith(state(2, 1, {Kept, Sent, Kept})));
    // Frame 2 sent the middle component again, and this delta on frame 1 removes it. Taking the
    // entity over from frame 2 would bring it back.
    const Maybe<ServerStateDelta> third = shadow.UpdateWith(state(3, 1, {Kept, Removed, Kept}));
    ASSERT_TRUE(third);
    std::vector<int> held;
    for (const auto& [slot, record] : *third->context->entities.at(0).second) {
        held.push_back(slot);
    }
    EXPECT_EQ(held, (std::vector{types[0]->ServerIndex(), types[2]->ServerIndex()}));
}

/// A delta on the latest frame that changes nothing of an entity, or removes only what it lacks, shares its list; one
/// that adds, changes or removes a component does not.
TEST(ShadowServerState, ADeltaOnTheLatestFrameSharesItsListUnlessItChangesTheEntity) {
    std::vector<const ComponentType*> types{&ComponentType::Of<HealthComponent>(),
                                            &ComponentType::Of<PositionComponent>(),
                                            &ComponentType::Of<VelocityComponent>()};
    std::ranges::sort(types, {}, &ComponentType::ServerIndex);
    enum Change { Sent, Altered, Removed, Kept };
    const auto state = [&](std::uint32_t frame, const std::vector<Change>& changes) {
        BitBufferSerializer bits;
        bits.WriteUInt(1);
        // The first frame has base 0 and is a whole state without flags; every later one is a
        // delta on the frame before it.
        if (frame > 1) {
            bits.WriteBool(true);
        }
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (changes[i] != Kept) {
                bits.WriteInt(types[i]->ServerIndex());
                if (frame > 1) {
                    bits.WriteBool(changes[i] != Removed);
                }
                if (changes[i] == Sent) {
                    types[i]->WriteTo(bits, types[i]->Create().get());
                } else if (changes[i] == Altered) { // of the health alone
                    // Must differ from the default record that Sent writes, so that the entity
                    // really changes.
                    const HealthComponent record{7};
                    types[i]->WriteTo(bits, &record);
                }
            }
        }
        bits.WriteInt(EntityStream::EndOfComponents);
        const std::span<const std::uint8_t> bytes = bits.PrepareByteBuffer();
        return NetSyncState{.currentFrame = frame,
                            .deltaFrame = frame - 1,
                            .entitiesCount = 1,
                            .entitiesStateBytes = Bytes(bytes.begin(), bytes.end())};
    };
    // Finds where the health stands after the sort. The slots expected below need it to be first
    // or last, since frame 5 removes the middle component and the altered health must not add it
    // again.
    const std::size_t health = std::ranges::find(types, &ComponentType::Of<HealthComponent>()) - types.begin();
    std::vector<Change> altered{Kept, Kept, Kept};
    altered[health] = Altered;

    ShadowServerState shadow;
    std::vector<std::shared_ptr<const ShadowServerContext::Components>> lists;
    // Applies one frame, returns the slots of the entity's components and keeps its list, that of
    // frame n at index n - 1.
    const auto read = [&](std::uint32_t frame, const std::vector<Change>& changes) {
        const Maybe<ServerStateDelta> delta = shadow.UpdateWith(state(frame, changes));
        EXPECT_TRUE(delta) << frame;
        lists.push_back(delta ? delta->context->entities.at(0).second : nullptr);
        std::vector<int> slots;
        for (const auto& [slot, record] : *lists.back()) {
            slots.push_back(slot);
        }
        return slots;
    };
    const auto slotsOf = [&](std::initializer_list<std::size_t> indices) {
        std::vector<int> slots;
        for (const std::size_t index : indices) {
            slots.push_back(types[index]->ServerIndex());
        }
        return slots;
    };
    ASSERT_EQ(read(1, {Sent, Sent, Kept}), slotsOf({0, 1}));
    EXPECT_EQ(read(2, {Sent, Kept, Kept}), slotsOf({0, 1})); // the same bytes again
    EXPECT_EQ(lists[1], lists[0]);
    EXPECT_EQ(read(3, {Kept, Kept, Removed}), slotsOf({0, 1})); // removes what it lacks
    EXPECT_EQ(lists[2], lists[1]);
    EXPECT_EQ(read(4, {Kept, Kept, Sent}), slotsOf({0, 1, 2}));
    EXPECT_NE(lists[3], lists[2]);
    // The component added in frame 4 stays and the middle one goes, so neither the slots nor the
    // list of the frame before will do.
    EXPECT_EQ(read(5, {Kept, Removed, Kept}), slotsOf({0, 2}));
    EXPECT_NE(lists[4], lists[3]);
    EXPECT_EQ(read(6, altered), slotsOf({0, 2}));
    EXPECT_NE(lists[5], lists[4]);
    // The same altered health again is no change against frame 6, so the list is shared once more.
    EXPECT_EQ(read(7, altered), slotsOf({0, 2}));
    EXPECT_EQ(lists[6], lists[5]);
}

/// A record that comes again in the very bits in which the latest frame got it is that frame's record, whatever the
/// base and though it owns memory elsewhere; one of other bits is read anew, and what follows either is read as sent.
TEST(ShadowServerState, ARecordInTheBitsOfTheLatestFramesIsThatRecord) {
    const ComponentType& name = ComponentType::Of<PlayerNameComponent>();
    const ComponentType& health = ComponentType::Of<HealthComponent>();
    // Entities 1 and 2, each with a name and a health.
    const auto state = [&](std::uint32_t frame, std::uint32_t base, std::string_view first, std::uint32_t value) {
        BitBufferSerializer bits;
        for (const std::uint32_t id : {1U, 2U}) {
            bits.WriteUInt(id);
            if (base != 0) {
                bits.WriteBool(true);
            }
            // Entity 2 is Bo in every state, so its name must stay one record from first to last.
            // The healths are the value plus the id: 10 gives 11 and 12.
            const PlayerNameComponent named{id == 1 ? std::string(first) : "Bo"};
            bits.WriteInt(name.ServerIndex());
            if (base != 0) {
                bits.WriteBool(true);
            }
            name.WriteTo(bits, &named);
            const HealthComponent healthy{value + id};
            bits.WriteInt(health.ServerIndex());
            if (base != 0) {
                bits.WriteBool(true);
            }
            health.WriteTo(bits, &healthy);
            bits.WriteInt(EntityStream::EndOfComponents);
        }
        const std::span<const std::uint8_t> bytes = bits.PrepareByteBuffer();
        return NetSyncState{.currentFrame = frame,
                            .deltaFrame = base,
                            .entitiesCount = 2,
                            .entitiesStateBytes = Bytes(bytes.begin(), bytes.end())};
    };
    // Relies on the entities lying in the order of their ids, 1 at index 0. An entity without the
    // component gives an empty record.
    const auto recordOf = [](const ServerStateDelta& delta, std::uint32_t id, const ComponentType& type) {
        for (const auto& [slot, record] : *delta.context->entities.at(id - 1).second) {
            if (slot == type.ServerIndex()) {
                return record;
            }
        }
        return SharedRecord();
    };
    const auto nameIn = [&](const ServerStateDelta& delta, std::uint32_t id) {
        return static_cast<const PlayerNameComponent*>(recordOf(delta, id, name).get())->name;
    };
    const auto healthIn = [&](const ServerStateDelta& delta, std::uint32_t id) {
        return static_cast<const HealthComponent*>(recordOf(delta, id, health).get())->value;
    };

    ShadowServerState shadow;
    const Maybe<ServerStateDelta> first = shadow.UpdateWith(state(1, 0, "Al", 10));
    const Maybe<ServerStateDelta> second = shadow.UpdateWith(state(2, 1, "Al", 10));
    // Built on frame 1 while frame 2 is the latest. Al and Ax take the same number of bytes, so
    // comparing lengths would not tell them apart.
    const Maybe<ServerStateDelta> third = shadow.UpdateWith(state(3, 1, "Ax", 20)); // the name's length kept
    // The base is frame 2, but the bits are those of frame 3, the latest, and its records are the
    // ones to be used.
    const Maybe<ServerStateDelta> fourth = shadow.UpdateWith(state(4, 2, "Ax", 20));
    // Without the flags of a delta the records lie at other places among the bits, and the
    // unchanged names must be recognized all the same.
    const Maybe<ServerStateDelta> fifth = shadow.UpdateWith(state(5, 0, "Ax", 30)); // a whole state
    ASSERT_TRUE(first && second && third && fourth && fifth);
    for (const std::uint32_t id : {1U, 2U}) {
        EXPECT_TRUE(recordOf(*second, id, name).IsSameAs(recordOf(*first, id, name))) << id;
        EXPECT_TRUE(recordOf(*second, id, health).IsSameAs(recordOf(*first, id, health))) << id;
        EXPECT_FALSE(recordOf(*third, id, health).IsSameAs(recordOf(*second, id, health))) << id;
        EXPECT_TRUE(recordOf(*fourth, id, health).IsSameAs(recordOf(*third, id, health))) << id;
        EXPECT_TRUE(recordOf(*fifth, id, name).IsSameAs(recordOf(*fourth, id, name))) << id;
        EXPECT_EQ(healthIn(*first, id), 10 + id);
        EXPECT_EQ(healthIn(*third, id), 20 + id);
        EXPECT_EQ(healthIn(*fifth, id), 30 + id);
    }
    EXPECT_FALSE(recordOf(*third, 1, name).IsSameAs(recordOf(*second, 1, name)));
    EXPECT_TRUE(recordOf(*third, 2, name).IsSameAs(recordOf(*second, 2, name)));
    // Nothing of entity 2 differs between the first two frames, so they share its whole list and
    // not just the records in it.
    EXPECT_EQ(second->context->entities.at(1).second, first->context->entities.at(1).second);
    EXPECT_EQ(nameIn(*second, 1), "Al");
    EXPECT_EQ(nameIn(*third, 1), "Ax");
    EXPECT_EQ(nameIn(*fifth, 1), "Ax");
    EXPECT_EQ(nameIn(*fifth, 2), "Bo");
}

TEST_F(ReplicationTest, ASnapshotThatCannotBeReadIsLoggedAndDropped) {
    NetSyncState state = *Forge(ReplicationKind::Public, 1, [](IDataWriter& writer) {
                              writer.WriteUInt(1);
                              // An index that belongs to no component, so the reader cannot tell
                              // what follows.
                              writer.WriteInt(999);
                          })->As<NetSyncState>();
    EXPECT_FALSE(ann.shadow.UpdateWith(state));
    EXPECT_EQ(log.TakeErrors("UNKNOWN_COMPONENT(999)"), 1);
    // Makes the state its own base. Frame 1000 was dropped above and so is not in the history,
    // which the log confirms.
    state.deltaFrame = state.currentFrame;
    EXPECT_FALSE(ann.shadow.UpdateWith(state));
    EXPECT_EQ(log.TakeErrors("Base state not found (base_frame=1000)"), 1);
}

} // namespace
} // namespace Qel::Lumo::Shared
