/*
 * Reads the server's time once, after which Now() adds the time elapsed since that reading.
 */
#include "client/meta/date_time_provider.h"

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "shared/foundation/log.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.DateTimeProvider");

}

Routine DateTimeProvider::Initialize() {
    const Task<DateTime> reading = _client.Player.GetSystemDateTime();
    co_yield WaitWithRoutine(reading);
    _serverDateTimeOnStart = reading.Result();
    // Restarted when the answer is in, so the wait is not counted: 12:00:00 plus 5 s gives
    // 12:00:05.
    _sinceReading.Restart();
    Log.Debug("Initialize server time: {0}", _serverDateTimeOnStart);
}

} // namespace Qel::Lumo::Client
