/*
 * Feeds list components byte streams whose leading count disagrees with the entries behind it, and
 * expects the reader to throw before it trusts the count. An honest stream is read last, so that
 * refusing everything would not pass.
 */
#include "base/exceptions.h"
#include "ecs_world/component_type.h"
#include "shared/abilities/drop_item_components.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

/// A peer that says how many entries follow, and then sends fewer.
std::vector<std::uint8_t> CountThenEntries(std::int32_t count, int entries) {
    // The count goes out as given, with no check against the entries. The bytes are copied to a
    // vector because the writer ends with this function.
    BitBufferSerializer writer;
    writer.WriteInt(count);
    for (int i = 0; i < entries; ++i) {
        writer.WriteUInt(7);
    }
    const auto bytes = writer.PrepareByteBuffer();
    return {bytes.begin(), bytes.end()};
}

TEST(DropItemWire, ACountFromAPeerIsRefusedWhenNegativeOrBeyondWhatFollows) {
    const ComponentType* lists[] = {&ComponentType::Of<HealingStationTargetListComponent>(),
                                    &ComponentType::Of<TurretAbilityComponent>(),
                                    &ComponentType::Of<DropItemWallShieldAbilitySettingsComponent>(),
                                    &ComponentType::Of<DropItemHealingStationAbilitySettingsComponent>()};
    for (const ComponentType* type : lists) {
        SCOPED_TRACE(type->RecordName());
        // Two entries follow in each case, so a negative count and one far too large both
        // contradict the data.
        for (const std::int32_t count : {-1, -100000, 1000000}) {
            const auto bytes = CountThenEntries(count, 2);
            BitBufferSerializer reader(bytes);
            const auto record = type->Create();
            EXPECT_THROW(type->ReadFrom(reader, record.get()), EndOfStreamException) << count;
        }
    }

    HealingStationTargetListComponent listed;
    const auto bytes = CountThenEntries(2, 2);
    BitBufferSerializer reader(bytes);
    ComponentType::Of<HealingStationTargetListComponent>().ReadFrom(reader, &listed);
    EXPECT_EQ(listed.targetList, (std::vector<std::uint32_t>{7, 7}));
}

} // namespace
} // namespace Qel::Lumo::Shared
