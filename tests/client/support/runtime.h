#pragma once

#include "client/core/errors/error_handler.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/routines/time_provider_manual.h"

namespace Qel::Testing {

/// The client's scheduler and what stands on it, ticked by hand.
struct Runtime {
    static constexpr float FrameSeconds = 0.02F;

    void Tick(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            time.Update(FrameSeconds);
        }
    }

    Lumo::Client::TimeProviderManual time;
    Lumo::Client::ErrorHandler errors;
    Lumo::Client::RoutineManager routines{&time};
    Lumo::Client::ProcessAggregatorsFactory aggregators{errors, routines};
};

} // namespace Qel::Testing
