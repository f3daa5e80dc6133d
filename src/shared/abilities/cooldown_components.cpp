/*
 * Puts cooldown rules and running cooldowns on the wire. A rule is a variant, so it goes through
 * CooldownWire: one byte for the kind, then the fields of that kind. Read and Write both take
 * their fields from VisitFields, which keeps the order the same on both sides. The other
 * components pass their members by name, and the running ones add a margin to each time.
 */
#include "shared/abilities/cooldown_components.h"

#include "base/format.h"
#include "base/overloaded.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

namespace {

/// The rule's kind, counted from 1 in the order of the variant, then its fields.
struct CooldownWire {
    static constexpr std::string_view Name = "ICooldownDescription";

    static void Read(IDataReader& reader, CooldownDescription& rule) {
        // The places in this array have to follow the order of the variant, since Write sends
        // index() + 1: a toggle, at index 2, is sent as 3 and found again at kinds[2].
        const std::array<CooldownDescription, 3> kinds{SimpleCooldownDescription{}, MultipleCooldownDescription{},
                                                       ToggleCooldownDescription{}};
        const std::size_t kind = reader.ReadByte();
        // Byte 0 and bytes above 3 throw before the rule is touched.
        if (kind < 1 || kind > kinds.size()) {
            throw ArgumentOutOfRangeException(Format("Unknown cooldown type: {0}", kind));
        }
        // Assigning an empty rule of the right kind first makes VisitFields pick that kind's
        // fields to fill.
        rule = kinds[kind - 1];
        VisitFields(rule, [&](auto&... fields) { ReadValue(reader, fields...); });
    }

    // Takes a copy because VisitFields asks for a rule that it may change.
    static void Write(IDataWriter& writer, CooldownDescription rule) {
        OneByte::Write(writer, rule.index() + 1);
        VisitFields(rule, [&](const auto&... fields) { WriteValue(writer, fields...); });
    }

    template <class Visitor>
    static void VisitFields(CooldownDescription& rule, Visitor visit) {
        std::visit(Overloaded{
                       [&](SimpleCooldownDescription& simple) { visit(simple.CooldownTime); },
                       [&](MultipleCooldownDescription& multiple) {
                           visit(multiple.CooldownTime, multiple.StackSize, multiple.Delay, multiple.IsSequential);
                       },
                       [&](ToggleCooldownDescription& toggle) {
                           visit(toggle.CooldownTimeOnEnable, toggle.CooldownTimeOnDisable);
                       },
                   },
                   rule);
    }
};

} // namespace

void CooldownDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire.As<CooldownWire>("value", value);
}

void SimpleCooldownDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("cooldownTime", cooldownTime);
}

void MultipleCooldownDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("cooldownTime", cooldownTime);
    wire("stackSize", stackSize);
    wire("delay", delay);
    wire("isSequential", isSequential);
}

void ToggleCooldownDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("cooldownTimeOnEnable", cooldownTimeOnEnable);
    wire("cooldownTimeOnDisable", cooldownTimeOnDisable);
}

void SimpleCooldownComponent::DescribeWire(WireLayout& wire) {
    wire("currentTime", currentTime).Within(0.000001F);
    wire("fullTime", fullTime).Within(0.01F);
}

void MultipleCooldownComponent::DescribeWire(WireLayout& wire) {
    wire("timeToExpire", timeToExpire).Within(0.0001F);
    wire("delay", delay).Within(0.0001F);
}

void ToggleCooldownComponent::DescribeWire(WireLayout& wire) {
    wire("timeToExpireOnEnable", timeToExpireOnEnable).Within(0.0001F);
    wire("timeToExpireOnDisable", timeToExpireOnDisable).Within(0.0001F);
}

} // namespace Qel::Lumo::Shared
