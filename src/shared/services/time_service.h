#pragma once

// The services that a battle asks of the program that runs it: time, randomness, the screen, sound and performance.

#include <cstdint>

namespace Qel::Lumo::Shared {

/// The battle clock. Its side's frame driver sets it before any system runs; systems read no other clock.
class ITimeService {
public:
    virtual ~ITimeService() = default;

    /// The first frame is 1.
    virtual std::uint32_t CurrentFrame() const = 0;
    virtual float TimeSinceLastFrameSeconds() const = 0;

    /// Seconds.
    virtual float TimeSinceStart() const = 0;
    virtual void Update(std::uint32_t currentFrame, float timeSinceLastFrameSeconds, float timeSinceStart) = 0;

    /// Moves on to the next frame, which lasts `seconds`.
    void Advance(float seconds) { Update(CurrentFrame() + 1, seconds, TimeSinceStart() + seconds); }
};

class TimeService final : public ITimeService {
public:
    std::uint32_t CurrentFrame() const override { return _frame; }
    float TimeSinceLastFrameSeconds() const override { return _delta; }
    float TimeSinceStart() const override { return _total; }

    void Update(std::uint32_t currentFrame, float timeSinceLastFrameSeconds, float timeSinceStart) override {
        _frame = currentFrame;
        _delta = timeSinceLastFrameSeconds;
        _total = timeSinceStart;
    }

private:
    std::uint32_t _frame = 0;
    float _delta = 0;
    float _total = 0;
};

} // namespace Qel::Lumo::Shared
