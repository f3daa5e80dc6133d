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

    /// After each frame. Throws when no room has let the player in for a while.
    void Follow(BattleReport& report);
    /// After the last frame. Throws unless a room has let the player in, so that a battle that was never joined is not
    /// taken for one played.
    void Finish() const;
    /// The battle has ended, and the game has yet to fetch its results.
    bool AwaitsResults() const { return _awaitsResults; }

private:
    int Experience() const;
    void StartWhenAllAreThere() const;
    [[noreturn]] void NeverJoined() const;

    const OnlineOptions& _options;
    DiContainer& _services;
    Stopwatch _sinceStart = Stopwatch::StartNew();
    Stopwatch _sinceEnd;
    int _experienceBefore;
    bool _awaitsResults = false;
    bool _hasJoined = false;
};

} // namespace Qel::Lumo
