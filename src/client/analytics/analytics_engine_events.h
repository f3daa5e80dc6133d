#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/maybe.h"
#include "client/analytics/analytics_client.h"

namespace Qel::Analytics::Client {

/// The bytes of a batch, before compression: little-endian integers, and texts as their UTF-8 length in groups of 7
/// bits, lowest first, then the bytes. The service that reads batches expects exactly this layout.
namespace AnalyticsEventsSerializer {
Bytes Serialize(const std::vector<AnalyticsEvent>& events);
} // namespace AnalyticsEventsSerializer

/// Takes batches of events for delivery. A caller only hands them over; the work happens elsewhere.
class IAnalyticsEventsSender {
public:
    virtual ~IAnalyticsEventsSender() = default;
    virtual void Send(const std::vector<AnalyticsEvent>& events) = 0;
};

} // namespace Qel::Analytics::Client

namespace Qel::Lumo::Client {

using Analytics::Client::AnalyticsEvent;

/// Told that a batch file is complete.
class IAnalyticsSendEventsCallback {
public:
    virtual ~IAnalyticsSendEventsCallback() = default;
    virtual void Notify() = 0;
};

/// Writes batches of events, compressed, to files of a folder, on a thread of its own ("AnalyticsStoreEvents"). A file
/// is "<batch id>.temp" while it is written and "<batch id>.events" once complete. Started once; `Stop` writes what is
/// still buffered and joins the thread.
class AnalyticsEngineEventsStorage final : public Analytics::Client::IAnalyticsEventsSender {
public:
    AnalyticsEngineEventsStorage() = default;
    AnalyticsEngineEventsStorage(const AnalyticsEngineEventsStorage&) = delete;
    AnalyticsEngineEventsStorage& operator=(const AnalyticsEngineEventsStorage&) = delete;
    ~AnalyticsEngineEventsStorage() override { Stop(); }

    void SetPersistentDataPath(const std::string& persistentDataPath);
    /// May be null. Called on the writer's thread once a file is complete.
    void SetSendEventsCallback(IAnalyticsSendEventsCallback* callback) { _sendCallback = callback; }
    /// Removes what an interrupted write left behind. Call it before `Start`.
    void RemoveObsoleteTempFiles() const;
    void Start();
    void Stop();

    /// Only appends to a list; any thread may call it.
    void Send(const std::vector<AnalyticsEvent>& events) override;

private:
    void WriteLoop(const std::stop_token& stop);
    void WriteBatch();

    std::mutex _addLock;
    std::condition_variable_any _added;
    std::vector<AnalyticsEvent> _backBuffer;
    /// Only the writer's thread touches it.
    std::vector<AnalyticsEvent> _sendBuffer;
    std::filesystem::path _persistPath;
    IAnalyticsSendEventsCallback* _sendCallback = nullptr;
    bool _isStarted = false;
    std::jthread _sendThread;
};

/// Posts each complete batch file of a folder to the analytics service, on a thread of its own ("AnalyticsSendEvents"),
/// and deletes it once the service has answered 200. On any other answer, or none, the file stays and is tried again
/// after 30 s of the process's clock. Files left by an earlier run are sent too.
class AnalyticsEngineEventsSender final : public IAnalyticsSendEventsCallback {
public:
    static constexpr const char* TargetFileExtension = ".events";
    static constexpr TimeSpan NetworkStabPeriod = TimeSpan::FromSeconds(30);

    AnalyticsEngineEventsSender() = default;
    AnalyticsEngineEventsSender(const AnalyticsEngineEventsSender&) = delete;
    AnalyticsEngineEventsSender& operator=(const AnalyticsEngineEventsSender&) = delete;
    ~AnalyticsEngineEventsSender() override { Stop(); }

    /// A URL without a query: "?batch=<batch id>" is appended.
    void SetEndPoint(const std::string& endPoint);
    void SetPersistentDataPath(const std::string& persistentDataPath);
    void Start();
    void Stop();

    void Notify() override;

private:
    void SendLoop(const std::stop_token& stop);
    void SendFiles(const std::stop_token& stop);
    /// False if the service has not taken it.
    bool SendFile(const std::filesystem::path& file);
    std::vector<std::filesystem::path> ListBatches() const;
    void WaitStabPeriod(const std::stop_token& stop);

    std::mutex _sendLock;
    std::condition_variable_any _notified;
    bool _isNotified = false;
    std::filesystem::path _persistPath;
    std::string _endpoint;
    /// When the last post was answered or failed, by the process's clock.
    Maybe<TimeSpan> _answeredAt;
    bool _isStarted = false;
    std::jthread _sendThread;
};

} // namespace Qel::Lumo::Client
