#include "meta_engine/commons/time.h"

#include <algorithm>
#include <mutex>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/numbers.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::inline Base::Clock {
namespace {

struct OverrideStack {
    std::mutex mutex;
    std::vector<const ClockOverride*> open;
};

OverrideStack& Overrides() {
    static OverrideStack overrides;
    return overrides;
}

} // namespace

ClockOverride::ClockOverride(DateTime value) : _value(value) {
    const std::scoped_lock lock(Overrides().mutex);
    Overrides().open.push_back(this);
}

ClockOverride::~ClockOverride() {
    const std::scoped_lock lock(Overrides().mutex);
    std::erase(Overrides().open, this);
}

void ClockOverride::Dispose() {
    const std::scoped_lock lock(Overrides().mutex);
    auto& open = Overrides().open;
    Meta::Engine::Ensure::That(!open.empty(), "No clock override is open.");
    const ClockOverride* top = open.back();
    open.pop_back();
    if (top != this) {
        throw InvalidOperationException(Format("Unexpected closed clock period (expected={0:yyyy-MM-dd HH:mm:ss},"
                                               "found={1:yyyy-MM-dd HH:mm:ss})",
                                               _value, top->_value));
    }
}

DateTime Now() {
    const std::scoped_lock lock(Overrides().mutex);
    return Overrides().open.empty() ? Clock::UtcNow() : Overrides().open.back()->Value();
}

ClockOverride OverrideWith(DateTime time) {
    return ClockOverride(time);
}

} // namespace Qel::inline Base::Clock

namespace Qel::Meta::Engine {

DefaultTimeProvider& DefaultTimeProvider::Instance() {
    static DefaultTimeProvider instance;
    return instance;
}

DateTime DefaultTimeProvider::Now() const {
    return Clock::UtcNow();
}

DateTime DefaultTimeProvider::NowAndWatch(std::unique_ptr<IStopwatch>& stopwatch) const {
    stopwatch = std::make_unique<SystemStopwatch>();
    const DateTime now = Now();
    return now - stopwatch->Elapsed();
}

DefaultWaitTimeResolverFactory& DefaultWaitTimeResolverFactory::Instance() {
    static DefaultWaitTimeResolverFactory instance;
    return instance;
}

std::unique_ptr<IWaitTimeResolver> DefaultWaitTimeResolverFactory::CreateWaitTimeResolver() {
    return std::make_unique<DefaultWaitTimeResolver>();
}

StabilizationPeriodStrategy::StabilizationPeriodStrategy(std::vector<TimeSpan> periods)
    : _periods(std::move(periods)) {}

TimeSpan StabilizationPeriodStrategy::GetPeriodForAttempt(int retryAttemptNumber) const {
    if (retryAttemptNumber < 1 || _periods.empty()) {
        throw IndexOutOfRangeException(Format("There is no period for attempt {0}.", retryAttemptNumber));
    }
    return _periods[std::min<std::size_t>(retryAttemptNumber, _periods.size()) - 1];
}

PeriodicalAction::PeriodicalAction(TimeSpan period, std::function<void()> action)
    : _period(period), _action(std::move(action)) {}

void PeriodicalAction::Invoke() {
    if (_timeSinceLastAction.Elapsed() < _period) {
        return;
    }
    try {
        _action();
    } catch (...) {
        _timeSinceLastAction.Restart();
        throw;
    }
    _timeSinceLastAction.Restart();
}

TimeSpan TimeCompanion::Millis(int millis) {
    return TimeSpan::FromMilliseconds(millis);
}

TimeSpan TimeCompanion::Seconds(int seconds) {
    return TimeSpan::FromSeconds(seconds);
}

std::string PrettyElapsed(TimeSpan elapsed) {
    return Format("{0}ms", SaturatingCast<int>(elapsed.TotalMilliseconds()));
}

} // namespace Qel::Meta::Engine
