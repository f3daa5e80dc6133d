#include "platform/services/metrics.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <httplib.h>
#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

namespace Qel::Platform {
namespace {

/// The text exposition format, as the gateway expects it.
constexpr const char* PushContentType = "text/plain; version=0.0.4; charset=utf-8";
/// A gateway that does not answer within this holds up no stop for long.
constexpr time_t PushTimeoutSeconds = 5;

} // namespace

void MetricCounter::Increment(double amount) const {
    _counter->Increment(amount);
}

void MetricCounter::RaiseTo(double total) const {
    _counter->Increment(std::max(0.0, total - _counter->Value()));
}

double MetricCounter::Value() const {
    return _counter->Value();
}

void MetricGauge::Increment(double amount) const {
    _gauge->Increment(amount);
}

void MetricGauge::Decrement(double amount) const {
    _gauge->Decrement(amount);
}

void MetricGauge::Set(double value) const {
    _gauge->Set(value);
}

double MetricGauge::Value() const {
    return _gauge->Value();
}

void MetricHistogram::Observe(double value) const {
    _histogram->Observe(value);
}

std::uint64_t MetricHistogram::Count() const {
    return _histogram->Collect().histogram.sample_count;
}

MetricsRegistry::MetricsRegistry() : _registry(std::make_shared<prometheus::Registry>()) {}

MetricsRegistry& MetricsRegistry::Default() {
    static MetricsRegistry registry;
    return registry;
}

MetricCounter MetricsRegistry::Counter(const std::string& name, const std::string& help, const MetricLabels& labels) {
    return MetricCounter(prometheus::BuildCounter().Name(name).Help(help).Register(*_registry).Add(labels));
}

MetricGauge MetricsRegistry::Gauge(const std::string& name, const std::string& help, const MetricLabels& labels) {
    return MetricGauge(prometheus::BuildGauge().Name(name).Help(help).Register(*_registry).Add(labels));
}

MetricHistogram MetricsRegistry::Histogram(const std::string& name, const std::string& help,
                                           const std::vector<double>& upperBounds, const MetricLabels& labels) {
    auto& family = prometheus::BuildHistogram().Name(name).Help(help).Register(*_registry);
    return MetricHistogram(family.Add(labels, upperBounds));
}

std::string MetricsRegistry::Text() const {
    return prometheus::TextSerializer().Serialize(_registry->Collect());
}

MetricsPusher::MetricsPusher(const MetricsRegistry& registry, const MetricsPushOptions& options)
    : _registry(registry._registry), _options(options) {}

MetricsPusher::~MetricsPusher() = default;

void MetricsPusher::Start() {
    if (!_thread.joinable()) {
        _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
}

// The gateway keeps the last values it was given, so the values at the stop are pushed once more.
void MetricsPusher::Stop() {
    if (_thread.joinable()) {
        _thread = {};
        Push();
    }
}

void MetricsPusher::Run(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    do {
        Push();
        wakeUp.wait_for(lock, stop, _options.interval, [] { return false; });
    } while (!stop.stop_requested());
}

void MetricsPusher::Push() const {
    httplib::Client gateway(_options.host, _options.port);
    gateway.set_connection_timeout(PushTimeoutSeconds);
    gateway.set_read_timeout(PushTimeoutSeconds);
    gateway.set_write_timeout(PushTimeoutSeconds);
    if (!_options.userName.empty()) {
        gateway.set_basic_auth(_options.userName, _options.password);
    }
    // A failed push needs no handling: the next one carries the same totals.
    gateway.Post("/metrics/job/" + _options.job, prometheus::TextSerializer().Serialize(_registry->Collect()),
                 PushContentType);
}

} // namespace Qel::Platform
