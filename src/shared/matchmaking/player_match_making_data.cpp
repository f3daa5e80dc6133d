/*
 * Moves squad and ping data between typed values and the ticket's keys. Pings are ranked when they
 * are written and kept in two parallel bundles, one of region names and one of pings, where the
 * same index stands for the same region. Reading walks that stored order and filters it, with no
 * sort of its own.
 */
#include "shared/matchmaking/player_match_making_data.h"

#include <algorithm>

namespace Qel::Lumo::Shared {

Maybe<SquadData> PlayerMatchMakingData::SquadData() const {
    // The count is read after an id was found, so a ticket without a squad needs no count.
    return FindAsString(SquadIdKey).Map([this](const std::string& id) {
        return Shared::SquadData{id, Get(SquadMembersCountKey).AsInt()};
    });
}

void PlayerMatchMakingData::SetSquadData(const Maybe<Shared::SquadData>& value) {
    Set(SquadIdKey, value.Map(&Shared::SquadData::SquadId));
    Set(SquadMembersCountKey, value.Map(&Shared::SquadData::SquadMembersCount));
}

void PlayerMatchMakingData::SetRttInfo(const OrderedMap<std::string, int>& regionsRtt) {
    if (regionsRtt.empty()) {
        Remove(RttRegionsKey);
        Remove(RttPingsKey);
        return;
    }
    std::vector<RegionRtt> ranked;
    for (const auto& [region, ping] : regionsRtt) {
        ranked.push_back({region, ping});
    }
    // Stable, so equal pings keep the map's order: if it yields a=40, b=90, c=40, the stored order
    // is a, c, b.
    std::ranges::stable_sort(ranked, {}, &RegionRtt::Ping);
    const Engine::Bundle regions;
    const Engine::Bundle pings;
    for (int rank = 0; rank < std::ssize(ranked); ++rank) {
        regions.Set(rank, ranked[rank].Region);
        pings.Set(rank, ranked[rank].Ping);
    }
    Set(RttRegionsKey, regions);
    Set(RttPingsKey, pings);
}

void PlayerMatchMakingData::GetRttInfoTo(std::vector<RegionRtt>& regionsOrderedByBestRtt, int maxPing) const {
    regionsOrderedByBestRtt.clear();
    const auto regions = TryGetAsBundleSnapshot(RttRegionsKey);
    const auto pings = TryGetAsBundleSnapshot(RttPingsKey);
    if (!regions || !pings) {
        return;
    }
    for (int rank = 0; rank < regions->Size(); ++rank) {
        if (const int ping = pings->Get(rank).AsInt(); ping <= maxPing) {
            regionsOrderedByBestRtt.push_back({regions->Get(rank).AsString(), ping});
        }
    }
}

} // namespace Qel::Lumo::Shared
