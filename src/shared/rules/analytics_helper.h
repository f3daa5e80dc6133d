#pragma once

#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// What the rules of a match have the client's analytics report.
class IAnalyticsHelper {
public:
    virtual ~IAnalyticsHelper() = default;

    /// What the local player's last robot has achieved.
    virtual void ReportMechOnGameFinish() = 0;
};

} // namespace Qel::Lumo::Shared
