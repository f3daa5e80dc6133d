/*
 * Checks how components cross the wire, how a WireLayout compares and copies records, and which
 * components the replication rules may name. The wire test fills a record of each replicated type
 * through Filler, which poses as a reader, and compares the written bytes rather than fields, so
 * it needs no knowledge of the types. The layout tests describe two small records of their own,
 * Sample and Span, and change one field or byte at a time. The remaining tests cover tolerances,
 * interpolation and the parsing and repeated application of the rules.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "base/document.h"
#include "base/fields.h"
#include "ecs_world/component_type.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/replication_scheme.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/zone_components.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

/// Fills any record: it answers every read with a value that is no default and that the wire holds exactly.
/// Successive values differ, so that two swapped fields show.
class Filler final : public IDataReader {
public:
    // Gives 1 and 2 in turn and never 0: with the counter at 0, 1 and 2 the answers are 1, 2 and
    // 1. Other reads move the same counter, so they shift the turn.
    std::int32_t ReadInt() override { return 1 + _reads++ % 2; }
    std::uint32_t ReadUInt() override { return 1 + _reads++; }
    std::uint16_t ReadUShort() override { return 1; }
    // Starts opposite to ReadInt: an even counter gives 2 here and 1 there.
    std::uint8_t ReadByte() override { return static_cast<std::uint8_t>(2 - _reads++ % 2); }
    bool ReadBool() override { return true; }
    // Halves such as 0.5 and 1.5 are exact in binary, so no rounding blurs the comparison of
    // bytes.
    float ReadFloat() override { return 0.5F + static_cast<float>(_reads++); }
    void ReadBytes(std::span<std::uint8_t> bytes) override { std::ranges::fill(bytes, 1); }
    std::string ReadString() override { return Format("text{0}", _reads++); }
    // Constant, as Filler does not run out: code that weighs a count against the bytes left sees
    // 1000 however much was read.
    std::size_t RemainingBytes() const override { return 1000; }

private:
    int _reads = 0;
};

// Returns a copy, so that the bytes outlive the serializer, which is local to this call.
std::vector<std::uint8_t> Written(const ComponentType& type, const LooseRecord& record) {
    BitBufferSerializer bits;
    type.WriteTo(bits, record.get());
    const auto bytes = bits.PrepareByteBuffer();
    return {bytes.begin(), bytes.end()};
}

// Fills a new record through the type's own ReadFrom, which reaches the fields that travel. Two
// cases are set directly: the contest zone's settings, and a record whose sole field is a
// quaternion, since Filler's numbers would not make a rotation. The schema test is what allows
// such a record to be cast to Quaternion.
LooseRecord Filled(const ComponentType& type) {
    LooseRecord record = type.Create();
    if (&type == &ComponentType::Of<ContestZoneSettingsComponent>()) {
        static_cast<ContestZoneSettingsComponent*>(record.get())->Data = {
            .startTime = 1.5F,
            .pointerPerDifference = {1, 2},
            .blockedAreasTeamA = {{.beacons = {"A"}, .areaId = "west"}}};
    } else if (type.Wire().Schema() == "F:Quaternion:value;") {
        *static_cast<Quaternion*>(record.get()) = Quaternion::Euler(10, 20, 30);
    } else {
        Filler filler;
        type.ReadFrom(filler, record.get());
    }
    return record;
}

TEST(ComponentWire, EveryReplicatedTypeSurvivesTheWireAndACopy) {
    for (const ComponentType* type : ComponentType::All()) {
        if (!type->IsReplicated()) {
            continue;
        }
        SCOPED_TRACE(type->RecordName());
        // A first attempt, so that a type which Filler cannot fill fails here under its name. The
        // next line fills again, with the same values, and keeps the record.
        ASSERT_NO_THROW(Filled(*type));
        const LooseRecord sent = Filled(*type);
        const auto bytes = Written(*type, sent);
        // A type without fields writes nothing. Any other must differ from a default record, or
        // the checks below would pass even if nothing had been read.
        EXPECT_TRUE(bytes.empty() || bytes != Written(*type, type->Create()));

        const LooseRecord received = type->Create();
        BitBufferSerializer reader(bytes);
        type->ReadFrom(reader, received.get());
        // Bytes left over would mean that writing and reading disagree about the fields.
        EXPECT_EQ(reader.RemainingBytes(), 0u);
        EXPECT_EQ(Written(*type, received), bytes);

        const LooseRecord copy = type->Create();
        type->CopyTo(received.get(), copy.get());
        EXPECT_EQ(Written(*type, copy), bytes);
        // A hit report only ever travels up, where nothing is compared.
        if (type != &ComponentType::Of<HitsAccumulatorComponent>()) {
            EXPECT_TRUE(type->EqualsTo(copy.get(), received.get()));
        }

        if (!bytes.empty()) {
            // One byte short, the read has to throw instead of making up the end. The record it
            // writes into is no longer needed.
            BitBufferSerializer cut(std::span(bytes).first(bytes.size() - 1));
            EXPECT_THROW(type->ReadFrom(cut, received.get()), EndOfStreamException);
        }
    }
}

// The fields are described in another order than they lie in. A list that owns memory, a tolerant
// float and a field left out of comparing and copying keep a layout from treating the record as
// one block of bytes.
struct Sample {
    std::uint32_t count = 0;
    RukEntityId target;
    float speed = 0;
    std::uint8_t level = 0;
    std::uint8_t kind = 0;
    std::uint32_t local = 0;
    std::vector<int> list;
    float loose = 0;

    void DescribeWire(WireLayout& wire) {
        wire("level", level);
        wire("count", count);
        wire("speed", speed);
        wire("target", target);
        wire("kind", kind);
        wire("local", local).NotCompared().NotCopied();
        wire("list", list);
        wire("loose", loose).Within(0.5F);
    }
};

TEST(WireLayout, EveryComparedFieldCountsAndOnlyCopiedOnesAreCopied) {
    Sample prototype;
    // The layout is described once on the prototype and then used on other records through untyped
    // pointers, so each of those must be a Sample.
    const WireLayout layout(&prototype,
                            [](void* record, WireLayout& wire) { static_cast<Sample*>(record)->DescribeWire(wire); });
    const Sample base{.count = 7,
                      .target = RukEntityId(3),
                      .speed = 1.5F,
                      .level = 2,
                      .kind = 4,
                      .local = 9,
                      .list = {1, 2},
                      .loose = 1};
    // Each change comes with whether the records still count as equal. From a loose of 1, a 2 is
    // off by 1 and shows, while 1.25 is off by 0.25, within the 0.5 allowed. A changed local is
    // not compared.
    const std::pair<void (*)(Sample&), bool> changes[] = {
        {[](Sample& s) { ++s.count; }, false},    {[](Sample& s) { s.target = RukEntityId(4); }, false},
        {[](Sample& s) { s.speed = -1; }, false}, {[](Sample& s) { ++s.level; }, false},
        {[](Sample& s) { ++s.kind; }, false},     {[](Sample& s) { s.list.push_back(3); }, false},
        {[](Sample& s) { s.loose = 2; }, false},  {[](Sample& s) { s.loose = 1.25F; }, true},
        {[](Sample& s) { ++s.local; }, true},
    };
    for (const auto& [change, isEqual] : changes) {
        Sample changed = base;
        change(changed);
        EXPECT_EQ(layout.AreEqual(&base, &changed), isEqual);
        // Compared both ways round, since the answer must not depend on which record comes first.
        EXPECT_EQ(layout.AreEqual(&changed, &base), isEqual);

        Sample copy;
        layout.Copy(&changed, &copy);
        EXPECT_TRUE(layout.AreEqual(&copy, &changed));
        // The source holds 9, or 10 after its own change, so 0 shows that the copy kept its own
        // value.
        EXPECT_EQ(copy.local, 0u);
        EXPECT_EQ(copy.list, changed.list);
    }
}

// A copy that is left out where it would leave the target as it is must not leave out a change within a tolerance.
TEST(WireLayout, ACopyLeavesAPlainRecordAsItIsOnlyWhereItsCopiedBytesAreTheSame) {
    Sample prototype;
    const WireLayout whole(&prototype,
                           [](void* record, WireLayout& wire) { static_cast<Sample*>(record)->DescribeWire(wire); });
    // Describes plain numbers alone. The list is still in the record but outside this layout, so a
    // change to it below does not matter to a copy.
    const WireLayout plain(&prototype, [](void* record, WireLayout& wire) {
        auto& sample = *static_cast<Sample*>(record);
        wire("count", sample.count);
        wire("speed", sample.speed);
        wire("local", sample.local).NotCompared().NotCopied();
        wire("loose", sample.loose).Within(0.5F);
    });
    const Sample base{.count = 7, .speed = 1.5F, .local = 9, .list = {1}, .loose = 1};
    EXPECT_FALSE(whole.CopyLeavesAsIs(&base, &base)) << "a list is not copied as bytes";
    // Stricter than equality: a loose of 1.25 against 1 is within the tolerance, yet a copy would
    // alter the target, so the answer is false.
    const std::pair<void (*)(Sample&), bool> changes[] = {
        {[](Sample&) {}, true},
        {[](Sample& s) { ++s.count; }, false},
        {[](Sample& s) { s.speed = -1.5F; }, false},
        {[](Sample& s) { s.loose = 1.25F; }, false},
        {[](Sample& s) { ++s.local; }, true},
        {[](Sample& s) { s.list.push_back(2); }, true},
    };
    for (const auto& [change, leavesAsIs] : changes) {
        Sample changed = base;
        change(changed);
        EXPECT_EQ(plain.CopyLeavesAsIs(&changed, &base), leavesAsIs);
    }
}

/// Fields that lie one after another make one span of bytes, compared and copied as one.
struct Span {
    static constexpr std::size_t Longest = 24;
    // Static because DescribeWire takes no length. A layout keeps the length in force when it was
    // built, and the test below uses this very field as its loop variable.
    static inline std::size_t length = 0; // of the layout being described
    std::array<std::uint8_t, Longest> bytes{};

    void DescribeWire(WireLayout& wire) {
        // Static, so that the names are built once and outlive the layouts described with them.
        static const std::array<std::string, Longest> names = [] {
            std::array<std::string, Longest> made;
            for (std::size_t i = 0; i < Longest; ++i) {
                made[i] = "b" + std::to_string(i);
            }
            return made;
        }();
        for (std::size_t i = 0; i < length; ++i) {
            wire(names[i], bytes[i]);
        }
    }
};

TEST(WireLayout, ASpanOfAnyLengthIsComparedAndCopiedByteForByte) {
    for (Span::length = 1; Span::length <= Span::Longest; ++Span::length) {
        SCOPED_TRACE(Span::length);
        Span prototype;
        const WireLayout layout(&prototype,
                                [](void* record, WireLayout& wire) { static_cast<Span*>(record)->DescribeWire(wire); });
        Span base;
        for (std::size_t i = 0; i < Span::Longest; ++i) {
            base.bytes[i] = static_cast<std::uint8_t>(i + 1);
        }
        // Only the described bytes may count: at length 5, a change of byte 4 shows and one of
        // byte 5 does not.
        for (std::size_t changed = 0; changed < Span::Longest; ++changed) {
            Span other = base;
            other.bytes[changed] ^= 0x5A;
            EXPECT_EQ(layout.AreEqual(&base, &other), changed >= Span::length) << changed;
            EXPECT_EQ(layout.CopyLeavesAsIs(&base, &other), changed >= Span::length) << changed;

            Span copy;
            // Marks the bytes that a copy must leave alone. The source holds 1 to 24, one of them
            // changed to a value from 0x40 to 0x5F, so none equals 0xEE and an overrun shows.
            copy.bytes.fill(0xEE);
            layout.Copy(&other, &copy);
            for (std::size_t i = 0; i < Span::Longest; ++i) {
                EXPECT_EQ(copy.bytes[i], i < Span::length ? other.bytes[i] : 0xEE) << i;
            }
        }
    }
}

template <class Record>
bool IsUnchanged(const Record& before, const Record& after) {
    return ComponentType::Of<Record>().EqualsTo(&before, &after);
}

TEST(ComponentWire, ChangesWithinAFieldsToleranceAreNotSent) {
    // A difference of 0.005 is passed over and one of 0.02 is not; for the points below, 0.09 is
    // passed over and 0.1 is not.
    EXPECT_TRUE(IsUnchanged<WarmUpTimeComponent>({5}, {5.005F}));
    EXPECT_FALSE(IsUnchanged<WarmUpTimeComponent>({5}, {5.02F}));
    EXPECT_TRUE(IsUnchanged<BeaconRushGameStateComponent>({1, 2}, {1.09F, 2}));
    EXPECT_FALSE(IsUnchanged<BeaconRushGameStateComponent>({1, 2}, {1, 2.1F}));
    // The mode's name is compared without regard to case.
    EXPECT_TRUE(IsUnchanged<GameComponent>({.gameMode = "tdm"}, {.gameMode = "TDM"}));
}

TEST(ComponentWire, InterpolationBlendsAndClampsItsProgress) {
    const HealthComponent start{100};
    const HealthComponent end{200};
    // Progress is clamped to 0 and 1, so -1 and 2 give the two ends. At 0.255 the blend is about
    // 125.5 and has to show as 125, not 126.
    for (const auto [progress, expected] : {std::pair(-1.0F, 100u), {0.255F, 125u}, {2.0F, 200u}}) {
        HealthComponent shown;
        ComponentType::Of<HealthComponent>().Interpolate(&shown, &start, &end, progress);
        EXPECT_EQ(shown.value, expected);
    }
}

TEST(ReplicationScheme, NamesOnlyReplicatedComponentsOfTheSidesThatHandleThem) {
    // Without this, an empty table would pass the loops below unchecked.
    ASSERT_FALSE(ReplicationScheme::Rules().empty());
    for (const ReplicationEntityRule& rule : ReplicationScheme::Rules()) {
        for (const ReplicationComponentRule& row : rule.Components) {
            SCOPED_TRACE(row.Component->RecordName());
            EXPECT_TRUE(row.Component->IsReplicated());
            // A component that clients upload needs a slot among the client's components; for the
            // others it may be missing.
            EXPECT_TRUE(!row.ClientReplication || row.Component->ClientIndex() != NoSlot);
        }
    }
    EXPECT_THROW(ReplicationScheme::ParseRules("|HealthComponent | | | |"), Exception);
    EXPECT_THROW(ReplicationScheme::ParseRules("|GameComponent | | | |\n|> NoSuchComponent | Public | | |"), Exception);
}

TEST(ReplicationScheme, AnEntityThatGainsAnotherKindHasTheRulesAppliedAgain) {
    Contexts contexts;
    ServerEntity& entity = contexts.server().CreateEntity();
    ReplicationUtils::AddReplication(entity);
    // Set by hand as if the rules had run. Health leaves the mark alone, while an actor makes the
    // entity another kind and clears it.
    entity.isAutoReplicationApplied(true);
    entity.AddHealth({1});
    EXPECT_TRUE(entity.isAutoReplicationApplied());
    entity.AddActor({RukActorId(1)});
    EXPECT_FALSE(entity.isAutoReplicationApplied());
}

} // namespace
} // namespace Qel::Lumo::Shared
