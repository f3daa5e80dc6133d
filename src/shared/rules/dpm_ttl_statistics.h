#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"
#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

/// What every robot of a match dealt and how long it lived, for balancing.
struct DpmTtlStatisticsModel {
    struct Character {
        Engine::BlueprintId Id;
        int Level = 0;
        std::uint32_t Hp = 0;
        TimeSpan Ttl;
        std::uint32_t DealtDamage = 0;    ///< with that of its child entities
        std::uint32_t AbsorbedDamage = 0; ///< likewise
    };

    struct Weapon {
        Engine::BlueprintId Id;
        int Level = 0;
        std::uint32_t DealtDamage = 0;
    };

    /// One life of one robot.
    struct Entry {
        Shared::PlayerId PlayerId;
        DpmTtlStatisticsModel::Character Character;
        std::vector<Weapon> Weapons;
    };

    std::string GameId;
    std::vector<Entry> Entries;
};

/// Takes the statistics of a completed match. Only a battle server's host has one.
class IDpmTtlStatisticsWriter {
public:
    virtual ~IDpmTtlStatisticsWriter() = default;
    virtual void Write(const DpmTtlStatisticsModel& model) = 0;
};

} // namespace Qel::Lumo::Shared
