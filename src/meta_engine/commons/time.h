#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"

// The meta engine adds to the process's clock a time that can be pinned for a scope, which it stamps on new things.
namespace Qel::inline Base::Clock {

/// While it is open and no later one is, the clock shows its time. Overrides nest like scopes.
class [[nodiscard]] ClockOverride {
public:
    explicit ClockOverride(DateTime value);
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;
    ~ClockOverride();

    DateTime Value() const { return _value; }

    /// Closes the override before its scope ends. Out of order, it closes the top one instead and throws.
    void Dispose();

private:
    DateTime _value;
};

DateTime Now();
ClockOverride OverrideWith(DateTime time);

} // namespace Qel::inline Base::Clock

namespace Qel::Meta::Engine {

namespace Clock = Base::Clock;

/// Monotonic time since some instant.
class IStopwatch {
public:
    virtual ~IStopwatch() = default;
    virtual TimeSpan Elapsed() const = 0;
};

/// The UTC time of the server's services.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual DateTime Now() const = 0;
    /// Also gives a running stopwatch whose zero is the returned instant.
    virtual DateTime NowAndWatch(std::unique_ptr<IStopwatch>& stopwatch) const = 0;
};

/// Reads the process's clock, ignoring the overrides of `Clock`.
class DefaultTimeProvider final : public ITimeProvider {
public:
    static DefaultTimeProvider& Instance();
    DateTime Now() const override;
    DateTime NowAndWatch(std::unique_ptr<IStopwatch>& stopwatch) const override;
};

/// The age of a pending thing, such as an invitation.
class IWaitTimeResolver : public IStopwatch {
public:
    virtual void Reset() = 0;
};

/// Runs from its construction, on the process's clock.
class SystemStopwatch final : public IWaitTimeResolver {
public:
    TimeSpan Elapsed() const override { return _stopwatch.Elapsed(); }
    void Reset() override { _stopwatch.Restart(); }

private:
    Stopwatch _stopwatch = Stopwatch::StartNew();
};

using DefaultWaitTimeResolver = SystemStopwatch;

/// Makes running wait-time resolvers.
class IWaitTimeResolverFactory {
public:
    virtual ~IWaitTimeResolverFactory() = default;
    virtual std::unique_ptr<IWaitTimeResolver> CreateWaitTimeResolver() = 0;
};

/// Makes resolvers on the process's clock.
class DefaultWaitTimeResolverFactory final : public IWaitTimeResolverFactory {
public:
    static DefaultWaitTimeResolverFactory& Instance();
    std::unique_ptr<IWaitTimeResolver> CreateWaitTimeResolver() override;
};

/// How long to wait before a retry. Attempts count from 1.
class IStabilizationPeriodStrategy {
public:
    virtual ~IStabilizationPeriodStrategy() = default;
    virtual TimeSpan GetPeriodForAttempt(int retryAttemptNumber) const = 0;
};

/// Takes the periods from a list whose last entry repeats.
class StabilizationPeriodStrategy final : public IStabilizationPeriodStrategy {
public:
    explicit StabilizationPeriodStrategy(std::vector<TimeSpan> periods);
    TimeSpan GetPeriodForAttempt(int retryAttemptNumber) const override;

private:
    std::vector<TimeSpan> _periods;
};

/// Runs its action when invoked, but only a full period after the last run ended.
class PeriodicalAction {
public:
    PeriodicalAction(TimeSpan period, std::function<void()> action);
    void Invoke();

private:
    TimeSpan _period;
    std::function<void()> _action;
    Stopwatch _timeSinceLastAction = Stopwatch::StartNew();
};

namespace TimeCompanion {

TimeSpan Millis(int millis);
TimeSpan Seconds(int seconds);

} // namespace TimeCompanion

/// Whole milliseconds for a log line: "1500ms".
std::string PrettyElapsed(TimeSpan elapsed);

} // namespace Qel::Meta::Engine
