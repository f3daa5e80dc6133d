#pragma once

#include "base/clock.h"
#include "battle.h"
#include "client/app/quick_start.h"

namespace Qel::Platform {
class DiContainer;
}

namespace Qel::Lumo {

struct BattleReport;

/// What a driven battle needs beyond the usual when it is played on a host.
class OnlineBattle {
public:
    /// These throw for an endpoint that is not "HOST:PORT".
    static Client::QuickStart QuickStartOf(const BattleOptions& options);
    static void UseGateway(const OnlineOptions& options, SceneWorld& world);

    /// `services` are those of a battle that has just begun.
    OnlineBattle(const OnlineOptions& options, DiContainer& services);

    /// After each frame. Throws when no room lets the player in.
    void Follow(BattleReport& report);
    /// The battle has ended, and the game has yet to fetch its results.
    bool AwaitsResults() const { return _awaitsResults; }

private:
    int Experience() const;
    void StartWhenAllAreThere() const;

    const OnlineOptions& _options;
    DiContainer& _services;
    Stopwatch _sinceStart = Stopwatch::StartNew();
    Stopwatch _sinceEnd;
    int _experienceBefore;
    bool _awaitsResults = false;
};

} // namespace Qel::Lumo
