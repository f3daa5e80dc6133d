#pragma once

#include <atomic>
#include <memory>

#include "base/clock.h"
#include "shared/services/time_service.h"
#include "shared/simulation/server_execution_pipeline.h"

namespace Qel::Lumo::Shared {

/// How fast time passes in every room of the process. For developers.
namespace TimeScale {
inline std::atomic<float> Value = 1.0F;
}

/// Runs a room's frames. There is no fixed step: a frame lasts as long as the host took to ask for it.
class GameLoop {
public:
    GameLoop(std::unique_ptr<ServerExecutionPipeline> systems, ITimeService& time)
        : _systems(std::move(systems)), _time(time) {}

    void Execute() {
        const auto elapsed = static_cast<float>(_sinceLastFrame.Elapsed().TotalSeconds());
        _sinceLastFrame.Restart();
        _time.Advance(TimeScale::Value * elapsed);
        _systems->Execute();
    }

    void TearDown() { _systems->TearDown(); }

private:
    std::unique_ptr<ServerExecutionPipeline> _systems;
    ITimeService& _time;
    Stopwatch _sinceLastFrame;
};

} // namespace Qel::Lumo::Shared
