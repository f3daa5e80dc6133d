#pragma once

#include "shared/foundation/any_ref.h"
#include "shared/foundation/symbol.h"

namespace Qel::Lumo::Shared {

class IProcessAfterHandler;
class IProcessBeforeHandler;
class IProcessHandler;

/// Runs its handler every frame, in the first of the three passes.
struct ProcessBeforeComponent {
    Symbol name;
    AnyRef<IProcessBeforeHandler> handler;
};

/// Runs its handler every frame, in the second pass.
struct ProcessComponent {
    Symbol name;
    AnyRef<IProcessHandler> handler;
};

/// Runs its handler every frame, in the last pass.
struct ProcessAfterComponent {
    Symbol name;
    AnyRef<IProcessAfterHandler> handler;
};

/// Seconds until the first-pass process starts.
struct ProcessBeforeDelayComponent {
    float seconds = 0;
};

/// Seconds until the second-pass process starts.
struct ProcessDelayComponent {
    float seconds = 0;
};

/// Seconds until the last-pass process starts.
struct ProcessAfterDelayComponent {
    float seconds = 0;
};

/// Keeps a slot of the client's table; no entity carries it.
struct ProcessComponentBase {
    Symbol name;
    AnyRef<IProcessHandler> handler;
};

/// Keeps a slot of the client's table; no entity carries it.
struct ProcessDelayComponentBase {
    float seconds = 0;
};

} // namespace Qel::Lumo::Shared
