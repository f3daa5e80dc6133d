#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace prometheus {
class Counter;
class Gauge;
class Histogram;
class Registry;
} // namespace prometheus

namespace Qel::Platform {

using MetricLabels = std::map<std::string, std::string>;

/// A total that only grows. Like the other metrics it is a cheap handle that any thread may update.
class MetricCounter {
public:
    explicit MetricCounter(prometheus::Counter& counter) : _counter(&counter) {}
    void Increment(double amount = 1.0) const;
    /// Catches up with a total kept elsewhere; a lower total changes nothing.
    void RaiseTo(double total) const;
    double Value() const;

private:
    prometheus::Counter* _counter;
};

/// A level that goes up and down.
class MetricGauge {
public:
    explicit MetricGauge(prometheus::Gauge& gauge) : _gauge(&gauge) {}
    void Increment(double amount = 1.0) const;
    void Decrement(double amount = 1.0) const;
    void Set(double value) const;
    double Value() const;

private:
    prometheus::Gauge* _gauge;
};

/// Counts observations into fixed buckets.
class MetricHistogram {
public:
    explicit MetricHistogram(prometheus::Histogram& histogram) : _histogram(&histogram) {}
    void Observe(double value) const;
    std::uint64_t Count() const;

private:
    prometheus::Histogram* _histogram;
};

/// A set of metrics. Asking again for the same name and labels gives the same series.
class MetricsRegistry {
public:
    MetricsRegistry();

    /// The registry that the whole process shares.
    static MetricsRegistry& Default();

    MetricCounter Counter(const std::string& name, const std::string& help, const MetricLabels& labels = {});
    MetricGauge Gauge(const std::string& name, const std::string& help, const MetricLabels& labels = {});
    MetricHistogram Histogram(const std::string& name, const std::string& help, const std::vector<double>& upperBounds,
                              const MetricLabels& labels = {});

    /// Every series in the text exposition format.
    std::string Text() const;

private:
    friend class MetricsPusher;

    std::shared_ptr<prometheus::Registry> _registry;
};

/// Where and how often metrics are pushed. An empty user name means no authentication.
struct MetricsPushOptions {
    std::string host;
    int port = 0;
    std::string job;
    std::string userName;
    std::string password;
    std::chrono::milliseconds interval{};
};

/// Sends a registry to a push gateway from a thread of its own: at once, then every interval until stopped. Each push
/// posts the registry's text to "/metrics/job/JOB", with basic authentication when there is a user name.
class MetricsPusher {
public:
    MetricsPusher(const MetricsRegistry& registry, const MetricsPushOptions& options);
    ~MetricsPusher();

    void Start();
    /// Pushes the values once more, unless it was never started.
    void Stop();

private:
    void Run(const std::stop_token& stop);
    void Push() const;

    std::shared_ptr<prometheus::Registry> _registry;
    MetricsPushOptions _options;
    std::jthread _thread;
};

} // namespace Qel::Platform
