/*
 * Two small services for a battle: one adds up frame times and connection events, the other
 * reports the screen's size from the platform's screen.
 */
#pragma once

#include "platform/input/screen.h"
#include "shared/namespaces.h"
#include "shared/services/screen_service.h"
#include "shared/simulation/game.h"

namespace Qel::Lumo::Client {

/// Counts a battle's frame time and connection events.
class StatisticsService final : public IStatisticsService {
public:
    // Idle is summed in seconds but Active in milliseconds, so convert one before comparing them.
    void AddIdle(float seconds) override { Idle += seconds; }
    void AddActive(float milliseconds) override { Active += milliseconds; }
    // The time span is ignored; only the number of connections is kept.
    void AddConnected(TimeSpan) override { ++ConnectCount; }
    void AddDisconnected() override { ++DisconnectCount; }
    void SetGameFrame(std::uint32_t frame) override { Frame = frame; }

    std::uint32_t Frame = 0;
    double Idle = 0;
    double Active = 0;
    int ConnectCount = 0;
    int DisconnectCount = 0;
};

class EngineScreenService final : public IScreenService {
public:
    explicit EngineScreenService(const Screen& screen) : _screen(screen) {}

    float Width() const override { return _screen.Size().x; }
    float Height() const override { return _screen.Size().y; }

private:
    // Held by reference, so the screen must outlive this service; the size is read anew at each
    // call.
    const Screen& _screen;
};

} // namespace Qel::Lumo::Client
