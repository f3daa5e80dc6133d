/*
 * Carries batches of events to the analytics service through files, using two threads that meet in
 * one folder. The storage's thread takes buffered events, serializes and compresses them, writes a
 * temporary file, renames it and notifies the sender. The sender's thread lists the finished
 * files, posts them one by one and deletes those that were accepted, so unsent batches outlast the
 * process. Paths, endpoint and callback are read without a lock, so set them before `Start`. The
 * callback is a plain pointer: its target has to live until the storage's thread has been joined.
 */
#include "client/analytics/analytics_engine_events.h"

#include <algorithm>
#include <bit>
#include <fstream>

#include <pthread.h>

#include "base/clock.h"
#include "base/files.h"
#include "base/overloaded.h"
#include "base/random.h"
#include "platform/services/deflate.h"
#include "platform/services/http_post.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/namespaces.h"

namespace Qel::Analytics::Client {
namespace {

/// The tags of the parameter kinds, as the service reads them.
enum class ParameterTag : std::uint8_t { Integer = 0, Boolean = 1, Double = 2, String = 3, DateTime = 4 };

// Appends values back to back, without padding or separators, so the order of the calls is the
// format.
class BatchWriter {
public:
    template <class T>
    void Integer(T value) {
        // The value's bytes are copied as they lie in memory, also for doubles and tags; on a
        // big-endian target that would swap them, so the build stops instead.
        static_assert(std::endian::native == std::endian::little);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        _bytes.insert(_bytes.end(), bytes, bytes + sizeof value);
    }

    void Text(std::string_view text) {
        // The high bit of a byte says that another group follows. A length of 300 gives 0xAC (the
        // low bits 0x2C with the high bit set), then 300 >> 7 = 2 as 0x02. An empty text is the
        // single byte 0.
        for (auto length = static_cast<std::uint32_t>(text.size());; length >>= 7) {
            const auto group = static_cast<std::uint8_t>(length & 0x7F);
            if (length < 0x80) {
                _bytes.push_back(group);
                break;
            }
            _bytes.push_back(group | 0x80);
        }
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }

    // Writes a one-byte tag and then the value, whose size follows from the tag: the int 5 becomes
    // 00 05 00 00 00, and true becomes 01 01.
    void Parameter(const AnalyticsEvent::Value& value) {
        std::visit(Overloaded{
                       [this](int number) { Tagged(ParameterTag::Integer, number); },
                       [this](bool flag) { Tagged(ParameterTag::Boolean, static_cast<std::uint8_t>(flag)); },
                       [this](double number) { Tagged(ParameterTag::Double, number); },
                       [this](const std::string& text) {
                           Integer(ParameterTag::String);
                           Text(text);
                       },
                       [this](DateTime time) { Tagged(ParameterTag::DateTime, time.Ticks()); },
                   },
                   value);
    }

    Bytes Take() { return std::move(_bytes); }

private:
    template <class T>
    void Tagged(ParameterTag tag, T value) {
        Integer(tag);
        Integer(value);
    }

    Bytes _bytes;
};

} // namespace

// Counts come before what they count, since nothing marks the end of an event or of its
// parameters. An empty list gives just a count of zero.
Bytes AnalyticsEventsSerializer::Serialize(const std::vector<AnalyticsEvent>& events) {
    BatchWriter writer;
    writer.Integer(static_cast<std::int32_t>(events.size()));
    for (const AnalyticsEvent& event : events) {
        writer.Text(event.Name);
        writer.Integer(event.CreatedAt.Ticks());
        writer.Integer(static_cast<std::int32_t>(event.Parameters.size()));
        for (const auto& [name, value] : event.Parameters) {
            writer.Text(name);
            writer.Parameter(value);
        }
    }
    return writer.Take();
}

} // namespace Qel::Analytics::Client

namespace Qel::Lumo::Client {
namespace {

const Logger StorageLog("Qel.Lumo.Shared.AnalyticsEngineEventsStorage");
const Logger SenderLog("Qel.Lumo.Shared.AnalyticsEngineEventsSender");

// Has to differ from the sender's `TargetFileExtension`, which is what hides unfinished files from
// the sender.
constexpr const char* TempFileExtension = ".temp";
/// How long the sender waits for an answer before it counts the post as failed.
constexpr TimeSpan PostTimeout = TimeSpan::FromSeconds(30);
/// How often a pause of the sender looks at the process's clock, which tests move by hand.
constexpr auto ClockCheckPeriod = std::chrono::milliseconds(10);

/// As the system shows it: at most 15 characters.
void NameThisThread(std::string_view name) {
    constexpr std::size_t MaxLength = 15;
    // The call refuses longer names rather than cutting them, so "AnalyticsStoreEvents" is set as
    // "AnalyticsStoreE".
    pthread_setname_np(pthread_self(), std::string(name.substr(0, MaxLength)).c_str());
}

std::filesystem::path CheckedPath(const std::filesystem::path& path) {
    if (path.empty()) {
        throw InvalidOperationException("Persist data path is not set");
    }
    return path;
}

void WriteFile(const std::filesystem::path& path, ByteSpan bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer and may itself fail, so the state is tested afterwards; by then
    // it also covers a failed open or write, as the stream does not throw by itself.
    file.close();
    if (!file) {
        throw IOException(Format("Can't write {0}", path.string()));
    }
}

/// The names that the service gives its answers.
std::string StatusName(int status) {
    static const std::vector<std::pair<int, const char*>> Names = {
        {100, "Continue"},
        {101, "SwitchingProtocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "NonAuthoritativeInformation"},
        {204, "NoContent"},
        {205, "ResetContent"},
        {206, "PartialContent"},
        {300, "Ambiguous"},
        {301, "Moved"},
        {302, "Redirect"},
        {303, "RedirectMethod"},
        {304, "NotModified"},
        {307, "TemporaryRedirect"},
        {308, "PermanentRedirect"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {402, "PaymentRequired"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {406, "NotAcceptable"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "LengthRequired"},
        {413, "RequestEntityTooLarge"},
        {414, "RequestUriTooLong"},
        {415, "UnsupportedMediaType"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
        {505, "HttpVersionNotSupported"},
    };
    // A code outside the table is logged as its number, such as "418".
    const auto found = std::ranges::find(Names, status, &std::pair<int, const char*>::first);
    return found == Names.end() ? std::to_string(status) : found->second;
}

} // namespace

void AnalyticsEngineEventsStorage::SetPersistentDataPath(const std::string& persistentDataPath) {
    _persistPath = Ensure::NotBlank(persistentDataPath, "persistentDataPath");
}

void AnalyticsEngineEventsStorage::RemoveObsoleteTempFiles() const {
    const std::filesystem::path folder = CheckedPath(_persistPath);
    // The folder may not exist yet: `WriteBatch` creates it with the first batch.
    if (!is_directory(folder)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == TempFileExtension) {
            remove(entry.path());
        }
    }
}

void AnalyticsEngineEventsStorage::Start() {
    if (_isStarted) {
        throw InvalidOperationException("Analytics engine storage is already started");
    }
    CheckedPath(_persistPath);
    // `Stop` does not reset this, so a second `Start` throws even after a stop.
    _isStarted = true;
    _sendThread = std::jthread([this](const std::stop_token& stop) { WriteLoop(stop); });
}

void AnalyticsEngineEventsStorage::Stop() {
    // False before `Start` and after an earlier `Stop`, which lets the destructor call this again.
    if (_sendThread.joinable()) {
        _sendThread.request_stop();
        _sendThread.join();
    }
}

void AnalyticsEngineEventsStorage::Send(const std::vector<AnalyticsEvent>& events) {
    StorageLog.Debug("Schedule batch of {0} events.", events.size());
    if (events.empty()) {
        return;
    }
    {
        // The lock covers only the copying and is released before the notice, so the woken writer
        // does not run straight into it.
        const std::scoped_lock lock(_addLock);
        _backBuffer.insert(_backBuffer.end(), events.begin(), events.end());
    }
    _added.notify_one();
}

void AnalyticsEngineEventsStorage::WriteLoop(const std::stop_token& stop) {
    NameThisThread("AnalyticsStoreEvents");
    for (;;) {
        {
            std::unique_lock lock(_addLock);
            // The buffer is looked at again before each wait, so a batch never waits there for the next one; and a
            // stop still writes what was handed over before it.
            _added.wait(lock, stop, [this] { return !_backBuffer.empty(); });
            // Takes the whole buffer at once, so file work happens outside the lock and callers of
            // `Send` do not wait for it. Batches of 3 and 4 events handed over during a write end
            // up in one file of 7.
            _sendBuffer = std::exchange(_backBuffer, {});
        }
        if (!_sendBuffer.empty()) {
            WriteBatch();
        }
        // Events may have arrived during the last write, so the thread ends only when the buffer
        // is found empty under the lock; otherwise another round writes them.
        if (stop.stop_requested()) {
            const std::scoped_lock lock(_addLock);
            if (_backBuffer.empty()) {
                return;
            }
        }
    }
}

void AnalyticsEngineEventsStorage::WriteBatch() {
    const std::string batchId = Guid::NewGuid().ToString("N");
    const std::filesystem::path tempPath = _persistPath / (batchId + TempFileExtension);
    const std::filesystem::path filePath = _persistPath / (batchId + AnalyticsEngineEventsSender::TargetFileExtension);
    // An exception that left the thread's function would end the process, so a failed write is
    // logged here.
    try {
        create_directories(_persistPath);
        StorageLog.Debug("Start write events batch to temp file (batch_id={0},file_path={1},events_count={2})", batchId,
                         tempPath.string(), _sendBuffer.size());
        WriteFile(tempPath,
                  Platform::RawDeflate::Compress(Analytics::Client::AnalyticsEventsSerializer::Serialize(_sendBuffer)));
        StorageLog.Debug("Rename temp file (batch_id={0},temp_file_path={1},file_path={2})", batchId, tempPath.string(),
                         filePath.string());
        // Both names are in one folder, so the file appears under its final name in a single step
        // and already complete. The notice has to come after this, or the sender could list the
        // folder too early and miss the file.
        rename(tempPath, filePath);
        if (_sendCallback) {
            _sendCallback->Notify();
        }
    } catch (...) {
        StorageLog.Error(std::current_exception(), "Error on write events batch to file (batch_id={0},file_path={1})",
                         batchId, filePath.string());
    }
    // Reached after a failure too: a batch that could not be written is dropped, not tried again.
    _sendBuffer.clear();
}

void AnalyticsEngineEventsSender::SetEndPoint(const std::string& endPoint) {
    _endpoint = Ensure::NotBlank(endPoint, "endPoint");
}

void AnalyticsEngineEventsSender::SetPersistentDataPath(const std::string& persistentDataPath) {
    _persistPath = Ensure::NotBlank(persistentDataPath, "persistentDataPath");
}

void AnalyticsEngineEventsSender::Start() {
    if (_isStarted) {
        throw InvalidOperationException("Analytics engine sender is already started");
    }
    CheckedPath(_persistPath);
    if (_endpoint.empty()) {
        throw InvalidOperationException("Analytics service endpoint not set");
    }
    _isStarted = true;
    _sendThread = std::jthread([this](const std::stop_token& stop) { SendLoop(stop); });
}

void AnalyticsEngineEventsSender::Stop() {
    // The post has no stop token, so a stop waits for the one under way. Files not yet sent stay
    // in the folder for the next run.
    if (_sendThread.joinable()) {
        _sendThread.request_stop();
        _sendThread.join();
    }
}

void AnalyticsEngineEventsSender::Notify() {
    {
        const std::scoped_lock lock(_sendLock);
        // Several notices before the next listing merge into one, which loses nothing because a
        // listing reads the whole folder.
        _isNotified = true;
    }
    _notified.notify_one();
}

void AnalyticsEngineEventsSender::SendLoop(const std::stop_token& stop) {
    NameThisThread("AnalyticsSendEvents");
    while (!stop.stop_requested()) {
        try {
            SendFiles(stop);
        } catch (...) {
            SenderLog.Error(std::current_exception(), "Unexpected error in send loop");
            // A folder that cannot be read fails again at once: pausing keeps that from filling the log.
            _answeredAt = {};
            WaitStabPeriod(stop);
        }
    }
}

void AnalyticsEngineEventsSender::SendFiles(const std::stop_token& stop) {
    std::vector<std::filesystem::path> files;
    {
        // Listing and deciding to wait happen under one lock, which `Notify` takes too: no notice falls between them.
        std::unique_lock lock(_sendLock);
        // Reset before the listing. If a file is renamed just after it, `Notify` blocks on the
        // lock until the wait below releases it, then sets the flag and ends the wait.
        _isNotified = false;
        files = ListBatches();
        if (files.empty()) {
            _notified.wait(lock, stop, [this] { return _isNotified; });
            return;
        }
    }
    // The first failure ends the pass and leaves the later files for a fresh listing after the
    // pause, so an unreachable service costs one post per period, not one per file.
    for (const std::filesystem::path& file : files) {
        if (stop.stop_requested() || !SendFile(file)) {
            WaitStabPeriod(stop);
            return;
        }
    }
}

bool AnalyticsEngineEventsSender::SendFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    SenderLog.Debug("Try to send events batch (endpoint={0},file={1})", _endpoint, name);
    try {
        const Bytes body = Files::ReadBytes(file);
        // Cleared so that a post that throws is timed from its failure, not from the answer to an
        // earlier file.
        _answeredAt = {};
        // The id comes from the file name, so a batch that is posted again carries the same id.
        const int status = Platform::HttpPost(_endpoint + "?batch=" + file.stem().string(), body,
                                              "application/octet-stream", PostTimeout);
        _answeredAt = Clock::Uptime();
        // Other success codes, such as 204, also leave the file in place.
        if (status != 200) {
            SenderLog.Error("An error occurred on send events batch (batch={0},status_code={1})", name,
                            StatusName(status));
            return false;
        }
    } catch (...) {
        _answeredAt = _answeredAt.GetOrElse(Clock::Uptime());
        SenderLog.Error(std::current_exception(), "Error on sending events batch (batch={0})", name);
        return false;
    }
    SenderLog.Debug("Events batch was send successfully (endpoint={0},file={1})", _endpoint, name);
    // Deleted only after the answer: if the process ends in between, the batch is posted twice
    // rather than lost. An error here goes to `SendLoop`, which logs it and pauses.
    remove(file);
    SenderLog.Debug("Events batch file was removed (file={0})", name);
    return true;
}

std::vector<std::filesystem::path> AnalyticsEngineEventsSender::ListBatches() const {
    std::vector<std::filesystem::path> files;
    // Without a folder the list is empty, and `SendFiles` waits for a notice.
    if (is_directory(_persistPath)) {
        for (const auto& entry : std::filesystem::directory_iterator(_persistPath)) {
            if (entry.is_regular_file() && entry.path().extension() == TargetFileExtension) {
                files.push_back(entry.path());
            }
        }
    }
    // Oldest first, so that a backlog goes out in the order in which it was written.
    std::ranges::sort(files, {}, [](const std::filesystem::path& file) { return last_write_time(file); });
    return files;
}

// With a failure noted at 100 s of uptime, the pause ends at 130 s, however long the logging took.
// Without a noted time it counts from now.
void AnalyticsEngineEventsSender::WaitStabPeriod(const std::stop_token& stop) {
    // From the failure rather than from now: its log line comes first, and the clock may move meanwhile.
    const TimeSpan until = _answeredAt.GetOrElse(Clock::Uptime()) + NetworkStabPeriod;
    std::unique_lock lock(_sendLock);
    while (Clock::Uptime() < until && !stop.stop_requested()) {
        // The condition stays false so that a notice cannot cut the pause short; only the period
        // or a stop ends each wait. The lock is free meanwhile, so the writer's `Notify` is not
        // held up, and its file is found by the next listing.
        _notified.wait_for(lock, stop, ClockCheckPeriod, [] { return false; });
    }
}

} // namespace Qel::Lumo::Client
