/*
 * Checks how SnapshotHistory turns the replicated records of server entities into deltas and whole
 * states. The tests change entities, call Capture to close a frame, then write a delta for one
 * actor against an earlier frame and read the bits back in the order in which the stream lays them
 * out. A change has to be captured before the delta that is to carry it is written. What an actor
 * gets depends on the replication lists and on the owner, so the tests change these as well as the
 * records. Compared gives the number of records that the last capture had to compare, which lets
 * the tests check its cost too.
 */
#include <functional>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/snapshot_history.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

struct SnapshotHistoryTest : testing::Test {
    // Captures once after the robot is complete, so every test starts with a frame that holds a
    // health of 100 and a default position. Both records are public because the robot has no owner
    // here and the tests still read it as actor 1.
    SnapshotHistoryTest() {
        server.SetReplicationManager({1});
        robot.AddHealth({100});
        robot.AddPosition({});
        ReplicationUtils::AddReplication<HealthComponent>(robot, ReplicationKind::Public);
        ReplicationUtils::AddReplication<PositionComponent>(robot, ReplicationKind::Public);
        history.Capture();
    }

    /// The records of the robot that a delta from `age` frames before the last capture carries, by slot.
    std::map<int, LooseRecord> Sent(std::uint32_t age = 1) {
        BitBufferSerializer bits;
        bits.WriteBool(true); // so that what follows starts within a byte
        // The base is counted back from the last capture. An age of 1 covers that single frame; an
        // age equal to Frame() gives base 0, and from there both records of the robot are sent,
        // changed or not.
        const std::uint32_t count = history.WriteDelta(RukActorId(1), history.Frame() - age, bits);
        BitBufferSerializer reader(bits.PrepareByteBuffer());
        reader.ReadBool();
        std::map<int, LooseRecord> records;
        // An entity is its id and a bool that is true while it exists, then slots closed by
        // EndOfComponents. After a slot comes a bool that is true while the record exists, and
        // then the body.
        for (std::uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(reader.ReadUInt(), robot.replicationId().Value);
            EXPECT_TRUE(reader.ReadBool());
            for (int slot = reader.ReadInt(); slot != EntityStream::EndOfComponents; slot = reader.ReadInt()) {
                // A removed record fails here, since it has no body to read; the test of removals
                // therefore reads its delta by hand.
                EXPECT_TRUE(reader.ReadBool());
                records[slot] = EntityStream::ReadBody(EntityStream::TypeAt(server.Info(), slot), reader);
            }
        }
        return records;
    }

    static std::uint32_t HealthIn(const std::map<int, LooseRecord>& sent) {
        // The slot decides the type of the stored record, which makes the cast valid. If health
        // was not sent, at() throws and the test fails instead of reading a missing record.
        return static_cast<const HealthComponent*>(sent.at(ServerComponentsLookup::Health).get())->value;
    }

    // The order matters: server refers into contexts, robot is created in server, and history is
    // built on contexts. All four are ready before the constructor's body captures.
    Contexts contexts;
    ServerContext& server = contexts.server();
    ServerEntity& robot = server.CreateEntity();
    SnapshotHistory history{contexts};
};

TEST_F(SnapshotHistoryTest, ARecordWrittenInPlaceByAnyWayIsSentAndOnlyThatOneIsCompared) {
    // Four ways to get a mutable reference. The history has to notice a write through any of them,
    // though none calls Replace.
    const std::vector<std::function<HealthComponent&(ServerEntity&)>> writers = {
        [](ServerEntity& entity) -> HealthComponent& { return entity.health(); },
        [](ServerEntity& entity) -> HealthComponent& { return entity.Get<HealthComponent>(); },
        [](ServerEntity& entity) -> HealthComponent& { return *entity.Find<HealthComponent>(); },
        [](ServerEntity& entity) -> HealthComponent& {
            return *static_cast<HealthComponent*>(entity.GetComponent(ServerComponentsLookup::Health));
        },
    };
    std::uint32_t value = 0;
    for (const auto& writer : writers) {
        // The values run from 1 to 4 and the robot starts at 100, so each write is a real change.
        writer(robot).value = ++value;
        history.Capture();
        // The robot has two listed records, so a count of 1 shows that the untouched position was
        // skipped.
        EXPECT_EQ(history.Compared(), 1u);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(HealthIn(sent), value);
    }

    // Written with what it held: compared, but nothing to send; a delta from before still carries it.
    robot.health().value = value;
    history.Capture();
    EXPECT_EQ(history.Compared(), 1u);
    EXPECT_TRUE(Sent().empty());
    // If the fourth writer was captured in frame N, this last capture is N + 1 and the base is N -
    // 1, where the health was still 3. The 4 is therefore sent.
    EXPECT_EQ(HealthIn(Sent(2)), value);
    EXPECT_EQ(Sent(history.Frame()).size(), 2u);
}

TEST_F(SnapshotHistoryTest, ARecordOnlyReadCostsNoComparison) {
    history.Capture();
    EXPECT_EQ(history.Compared(), 0u);

    // The const reference selects the const overloads. The same calls on robot itself would hand
    // out mutable references and count as writes.
    const ServerEntity& reader = robot;
    EXPECT_EQ(reader.health().value, 100u);
    EXPECT_EQ(reader.Get<PositionComponent>().value, Vector3());
    EXPECT_NE(reader.Find<HealthComponent>(), nullptr);
    EXPECT_NE(reader.GetComponent(ServerComponentsLookup::Position), nullptr);
    // Asking whether a record exists is no write either, even on the mutable entity.
    EXPECT_TRUE(robot.hasHealth());
    history.Capture();
    EXPECT_EQ(history.Compared(), 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SnapshotHistoryTest, AddsReplacesAndRemovalsAreSent) {
    robot.ReplaceHealth({7});
    history.Capture();
    EXPECT_EQ(HealthIn(Sent()), 7u);

    robot.RemovePosition();
    history.Capture();
    BitBufferSerializer bits;
    // One entity is in the delta: the robot, which still exists and has lost a record.
    ASSERT_EQ(history.WriteDelta(RukActorId(1), history.Frame() - 1, bits), 1u);
    BitBufferSerializer reader(bits.PrepareByteBuffer());
    reader.ReadUInt();
    reader.ReadBool();
    EXPECT_EQ(reader.ReadInt(), ServerComponentsLookup::Position);
    EXPECT_FALSE(reader.ReadBool()); // gone

    robot.AddPosition({{1, 2, 3}});
    history.Capture();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<const PositionComponent*>(sent.at(ServerComponentsLookup::Position).get())->value,
              Vector3(1, 2, 3));
}

// Neither the owner nor the lists travel as records of their own, yet a change to either alone is sent.
TEST_F(SnapshotHistoryTest, ANewOwnerOrAListedRecordIsSentThoughNoRecordThatTravelsWasWritten) {
    robot.AddOwnerId({RukActorId(2)});
    robot.AddPlayerName({"Ann"});
    ReplicationUtils::AddReplication<PlayerNameComponent>(robot, ReplicationKind::Private);
    history.Capture();
    history.Capture();
    EXPECT_TRUE(Sent().empty());

    // The name itself is not written here. It is private, so actor 2 could see it before and actor
    // 1 sees it from now on; the public records were known to actor 1 already, which leaves one
    // record to send.
    robot.ReplaceOwnerId({RukActorId(1)});
    history.Capture();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<const PlayerNameComponent*>(sent.at(ServerComponentsLookup::PlayerName).get())->name, "Ann");

    robot.AddBot({});
    history.Capture();
    EXPECT_TRUE(Sent().empty()); // not listed
    // The bot record was added a frame earlier and has not changed since. Listing it is what makes
    // it new to the actor.
    ReplicationUtils::AddReplication<BotComponent>(robot, ReplicationKind::Public);
    history.Capture();
    EXPECT_TRUE(Sent().contains(ServerComponentsLookup::Bot));
}

// Until an acknowledgement moves the base on, each delta repeats the last one's parts of the entities that did not
// change since; they must be, to the bit, what writing them again gives.
TEST_F(SnapshotHistoryTest, ADeltaOnTheBaseOfTheLastIsWhatOneWrittenAfreshWouldBe) {
    std::vector<ServerEntity*> robots{&robot};
    for (std::uint32_t i = 0; i < 4; ++i) {
        ServerEntity& other = *robots.emplace_back(&server.CreateEntity());
        // The healths 50 to 53 differ from all the values set below, so every replacement is a
        // real change.
        other.AddHealth({50 + i});
        ReplicationUtils::AddReplication<HealthComponent>(other, ReplicationKind::Public);
    }
    history.Capture();
    const std::uint32_t base = history.Frame();
    // Returns the number of entities together with the raw bytes, so that two deltas compare equal
    // only if they match to the bit.
    const auto written = [&](RukActorId actor, std::uint32_t from) {
        BitBufferSerializer bits;
        const std::uint32_t count = history.WriteDelta(actor, from, bits);
        return std::pair(count, std::vector(bits.Bits().Bytes().begin(), bits.Bits().Bytes().end()));
    };
    // The steps cover a first change, a change to another entity, a frame without any, a second
    // change to the same entity, a lost record, a destroyed entity, a new one and a change after
    // all that. Once destroyed, robots[2] is not touched again.
    const std::vector<std::function<void()>> changes = {
        [&] { robots[1]->ReplaceHealth({1}); },
        [&] { robots[3]->ReplaceHealth({3}); },
        [] {},
        [&] { robots[1]->ReplaceHealth({2}); },
        [&] { robots[0]->RemovePosition(); },
        [&] { robots[2]->Destroy(); },
        [&] {
            ServerEntity& late = server.CreateEntity();
            late.AddHealth({9});
            ReplicationUtils::AddReplication<HealthComponent>(late, ReplicationKind::Public);
        },
        [&] { robots[4]->ReplaceHealth({4}); },
    };
    for (std::size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE(step);
        changes[step]();
        history.Capture();
        const auto repeating = written(RukActorId(1), base);
        written(RukActorId(3), 0); // on another base, so that the next is written afresh
        // Two different actors may be compared because every record here is public and no entity
        // has an owner, so both see the same.
        EXPECT_EQ(repeating, written(RukActorId(3), base));
    }
}

TEST_F(SnapshotHistoryTest, AnEntityThatGoesIsSentAsGoneAlsoWhenAnotherComesInTheSameFrame) {
    // The id is taken before Destroy, as the robot must not be read afterwards.
    const std::uint32_t gone = robot.replicationId().Value;
    ServerEntity& other = server.CreateEntity();
    other.AddHealth({5});
    ReplicationUtils::AddReplication<HealthComponent>(other, ReplicationKind::Public);
    robot.Destroy();
    history.Capture();

    BitBufferSerializer whole;
    // A whole state holds the living entities, here just the new one; the delta below needs a
    // second entry to tell that the robot is gone.
    EXPECT_EQ(history.WriteWholeState(RukActorId(1), whole), 1u);
    BitBufferSerializer bits;
    ASSERT_EQ(history.WriteDelta(RukActorId(1), history.Frame() - 1, bits), 2u);
    BitBufferSerializer reader(bits.PrepareByteBuffer());
    EXPECT_NE(reader.ReadUInt(), gone);
    EXPECT_TRUE(reader.ReadBool());
    for (int slot = reader.ReadInt(); slot != EntityStream::EndOfComponents; slot = reader.ReadInt()) {
        EXPECT_TRUE(reader.ReadBool());
        // The body is read and dropped to bring the reader to the next slot. Without that, the
        // gone entity's id behind it would be misread.
        EntityStream::ReadBody(EntityStream::TypeAt(server.Info(), slot), reader);
    }
    EXPECT_EQ(reader.ReadUInt(), gone);
    EXPECT_FALSE(reader.ReadBool());
}

TEST_F(SnapshotHistoryTest, ARecordTooLongToSendIsLeftOutOnceAndTheRestStillGoes) {
    Testing::LogGuard log;
    robot.AddPlayerName({std::string(200'000, 'W')});
    ReplicationUtils::AddReplication<PlayerNameComponent>(robot, ReplicationKind::Public);
    for (std::uint32_t health = 1; health <= 3; ++health) {
        robot.ReplaceHealth({health});
        // The longer name makes the record change in every round, so it is met anew in three
        // captures and must still be logged once.
        robot.ReplacePlayerName({robot.playerName().name + "!"});
        history.Capture();
        const auto sent = Sent();
        EXPECT_EQ(HealthIn(sent), health);
        EXPECT_FALSE(sent.contains(ServerComponentsLookup::PlayerName));

        BitBufferSerializer whole;
        EXPECT_EQ(history.WriteWholeState(RukActorId(1), whole), 1u);
        // With 200,000 characters in the name, a size below 100 bytes shows that the whole state
        // leaves it out as well.
        EXPECT_LT(whole.PrepareByteBuffer().size(), 100u);
    }
    EXPECT_EQ(log.Count("A record is too long to be sent"), 1);
}

} // namespace
} // namespace Qel::Lumo::Shared
