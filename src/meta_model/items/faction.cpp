/*
 * Finds a faction by name or by a blueprint's tag, trying them in the order of `All` and taking
 * the first match. One table serves both, since a faction's name is the value of its tag.
 */
#include "meta_model/items/faction.h"

#include "base/exceptions.h"
#include "meta_engine/model/game_config.h"

namespace Qel::Lumo::Meta::Model {

Faction Faction::ValueOf(std::string_view factionName) {
    if (const auto faction = TryGetValueOf(factionName)) {
        return *faction;
    }
    throw ArgumentException(Format("Unknown faction name: {0}", factionName));
}

Maybe<Faction> Faction::TryGetValueOf(std::string_view factionName) {
    for (const Faction faction : All) {
        if (faction.Name() == factionName) {
            return faction;
        }
    }
    return {};
}

Maybe<Faction> Faction::Of(const Blueprint& blueprint) {
    for (const Faction faction : All) {
        if (blueprint.HasTag(faction.Tag())) {
            return faction;
        }
    }
    return {};
}

const Tag& Faction::Tag() const {
    // Positions must follow the indices given in the header: index 1 is `hermit`.
    static const std::array tags{Engine::Tag("vezavid"), Engine::Tag("hermit"), Engine::Tag("empyreal")};
    return tags[_index];
}

} // namespace Qel::Lumo::Meta::Model
