/*
 * Gathers the sound tables into one, then resolves the names by which events refer to each other.
 * Merging comes first, since linking throws for an event that the joined table does not hold.
 */
#include "platform/audio/sound_table.h"

#include "base/exceptions.h"

namespace Qel::Platform {

void SoundResponse::Describe(Fields& fields) {
    fields("gain", gain);
    fields("pitch", pitch);
}

void SoundVariation::Describe(Fields& fields) {
    fields("gain", gain);
    fields("placed", placed);
}

void SoundEvent::Describe(Fields& fields) {
    // The recipe's fields stand beside the event's own, with no level between.
    fields("layers", recipe.layers);
    fields("echo", recipe.echo);
    fields("loop", recipe.loop);
    fields("like", like);
    fields("gain", gain);
    fields("pitch", pitch);
    fields("variety", variety);
    fields("range", range);
    fields("alwaysPlaced", alwaysPlaced);
    fields("limit", limit);
    fields("stops", stops);
    fields("parameters", parameters);
}

void SoundTable::Describe(Fields& fields) {
    fields("events", events);
    fields("parameters", parameters);
    fields("switches", switches);
}

void SoundTable::Merge(const SoundTable& other) {
    constexpr std::string_view Play = "Play_";
    for (const auto& [name, event] : other.events) {
        events.insert_or_assign(name, event);
        if (name.starts_with(Play)) {
            // "Play_Door" yields a "Stop_Door", unless one is there already; one that is merged
            // later replaces it.
            events.try_emplace("Stop_" + name.substr(Play.size()), SoundEvent{.stops = {name}});
        }
    }
    // Unlike events, a parameter or a whole switch group that is already present is kept.
    parameters.insert(other.parameters.begin(), other.parameters.end());
    switches.insert(other.switches.begin(), other.switches.end());
}

void SoundTable::Link() {
    for (auto& [name, event] : events) {
        const auto named = [&](const std::string& other) -> const SoundEvent& {
            const auto found = events.find(other);
            if (found == events.end()) {
                throw KeyNotFoundException("The sound event '" + name + "' names the unknown event '" + other + "'");
            }
            return found->second;
        };
        // Only the check matters here; the events found are dropped.
        std::ranges::for_each(event.stops, named);
        if (!event.like.empty()) {
            // Gain, pitch, range and the rest stay the event's own.
            event.recipe = named(event.like).recipe;
        }
    }
}

} // namespace Qel::Platform
