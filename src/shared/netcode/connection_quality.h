#pragma once

#include "base/enum_names.h"
#include "base/maybe.h"

namespace Qel::Lumo::Shared {

/// How well the battle's connection works. From `Low` up it counts as connected.
enum class ConnectionQualityType { Unknown = -2, None = -1, Low = 0, Normal = 1, High = 2 };
QEL_ENUM_NAMES(ConnectionQualityType, Unknown, None, Low, Normal, High);

enum class ConnectionQualityMetric { Ping, ServerRate, ServerRateFactor };

/// The client's grade of its connection. Movement, input and bots stand still while it is disconnected.
class IGameConnectionQualityService {
public:
    virtual ~IGameConnectionQualityService() = default;

    /// The room runs in this process.
    virtual bool IsSimulationConnection() const = 0;
    virtual ConnectionQualityType Quality() const = 0;
    virtual Maybe<float> FindMetric(ConnectionQualityMetric metric) const = 0;

    bool IsConnected() const { return IsSimulationConnection() || Quality() >= ConnectionQualityType::Low; }
    bool IsDisconnected() const { return !IsConnected(); }
};

} // namespace Qel::Lumo::Shared
