/*
 * Tells the wire layout which fields of the weapon components travel and how, and keeps the count
 * of hits that a weapon may still report. Add appends an allowance, and Consume later expires or
 * spends it from the front.
 */
#include "shared/weapons/weapon_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void WeaponComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    wire("characterIdOpt", characterIdOpt);
    wire.As<OneByte>("level", level);
    wire.As<PerksLevelsWire>("perksLevels", perksLevels);
}

void WeaponClipComponent::DescribeWire(WireLayout& wire) {
    wire("rounds", rounds);
}

void WeaponTimeoutComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).Below(0.0001);
}

void WeaponBurstSizeComponent::DescribeWire(WireLayout& wire) {
    wire("needShoot", needShoot);
    wire("frame", frame);
}

void ReloadsDataComponent::DescribeWire(WireLayout& wire) {
    wire("reloadsCount", reloadsCount).Blended();
    wire("roundsGained", roundsGained).Blended();
    wire("reloadTime", reloadTime).Below(0.01).Blended();
}

void WeaponMultipleTargetsComponent::DescribeWire(WireLayout& wire) {
    wire("targetsCount", targetsCount);
}

void WeaponPossibleHitsCountComponent::Add(int count) {
    // Only the count is given; the entry's stopwatch starts through its default initialiser.
    series.push_back({count});
}

// With live entries of 3 and 5, asking for 4 empties the first, leaves 4 in the second and returns
// 4. Asking for 10 would return 8.
int WeaponPossibleHitsCountComponent::Consume(int hits, TimeSpan timeout) {
    // Entries are in order of age, so the first young one ends the search.
    while (!series.empty() && series.front().TimeSinceCreated.Elapsed() >= timeout) {
        series.pop_front();
    }
    int granted = 0;
    while (granted < hits && !series.empty()) {
        const int taken = std::min(hits - granted, series.front().count);
        granted += taken;
        series.front().count -= taken;
        if (series.front().count == 0) {
            series.pop_front();
        }
    }
    return granted;
}

void WeaponMetaDefinitionsComponent::DescribeWire(WireLayout& wire) {
    wire("weaponId", weaponId);
    wire("damage", damage);
    wire.As<OptionalOf<OneByte>>("multipleTargets", multipleTargets);
}

void WeaponPredefinedMetaComponent::DescribeWire(WireLayout& wire) {
    wire("slot", slot);
    wire("level", level);
}

} // namespace Qel::Lumo::Shared
